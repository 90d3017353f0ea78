#include "art/Lettering.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include "art/ArtKit.h"

namespace Lettering {

namespace {

QPainterPath Rect(qreal x0, qreal y0, qreal x1, qreal y1)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return path;
}

QPainterPath Union(std::initializer_list<QPainterPath> parts)
{
    QPainterPath all;
    for (const QPainterPath& part : parts)
        all = all.united(part);
    return all.simplified();
}

// Each letter is built from strokes and slab serifs, the thick stroke falling from the top left as in
// old type; x is the letter's own left edge.
QPainterPath LetterM(qreal x)
{
    return Union({Rect(x + 8, 0, x + 24, 100), Rect(x + 84, 0, x + 104, 100),
        ArtKit::Polygon({{x + 10, 0}, {x + 34, 0}, {x + 64, 100}, {x + 44, 100}}),
        ArtKit::Polygon({{x + 84, 0}, {x + 96, 0}, {x + 56, 100}, {x + 46, 100}}), Rect(x + 0, 0, x + 30, 12),
        Rect(x + 0, 88, x + 34, 100), Rect(x + 82, 0, x + 112, 12), Rect(x + 76, 88, x + 112, 100)});
}

QPainterPath LetterI(qreal x)
{
    return Union({Rect(x + 8, 0, x + 30, 100), Rect(x + 0, 0, x + 38, 12), Rect(x + 0, 88, x + 38, 100)});
}

QPainterPath LetterX(qreal x)
{
    return Union({ArtKit::Polygon({{x + 8, 0}, {x + 34, 0}, {x + 96, 100}, {x + 70, 100}}),
        ArtKit::Polygon({{x + 72, 0}, {x + 88, 0}, {x + 30, 100}, {x + 14, 100}}), Rect(x + 0, 0, x + 38, 12),
        Rect(x + 64, 0, x + 100, 12), Rect(x + 0, 88, x + 40, 100), Rect(x + 62, 88, x + 104, 100)});
}

} // namespace

QPainterPath MixWord()
{
    static const QPainterPath word = LetterM(0).united(LetterI(126)).united(LetterX(178)).simplified();
    return word;
}

void AppIconArt(QPainter& p, int pixels)
{
    const bool small = pixels < 24;
    // Designed on a 32 grid, halved into the glyphs' 16 x 16 space.
    p.save();
    p.scale(0.5, 0.5);
    const ArtKit::Tone tile{QColor(74, 122, 214), QColor(20, 44, 118), QColor(10, 24, 66)};
    const QPainterPath body = ArtKit::RoundRect(small ? QRectF(1, 1, 30, 30) : QRectF(1.5, 1.5, 29, 29), 6);
    ArtKit::Fill(p, body, tile, small ? 2 : 1);
    ArtKit::Gleam(p, body, 0.5);

    // A row of console lamps above the name, two of them lit.
    const int lamps = small ? 3 : 5;
    const qreal pitch = small ? 8 : 5, left = 16 - pitch * (lamps - 1) / 2, y = small ? 8 : 8.5;
    for (int i = 0; i < lamps; ++i) {
        const bool lit = i % 2 == 0;
        QRadialGradient g(QPointF(left + i * pitch - 0.5, y - 0.5), small ? 2.6 : 1.9);
        g.setColorAt(0, lit ? QColor(255, 240, 170) : QColor(120, 140, 180));
        g.setColorAt(1, lit ? QColor(240, 150, 30) : QColor(50, 70, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(left + i * pitch, y), small ? 2.4 : 1.7, small ? 2.4 : 1.7);
    }

    // Below 24 pixels the three letters would blur into each other: the small icon shows the M alone.
    const QPainterPath word = small ? LetterM(0) : MixWord();
    const qreal width = small ? 20 : 25;
    const qreal scale = width / (small ? 112 : MixWordWidth);
    p.translate(16 - width / 2, small ? 13 : 14.5);
    p.scale(scale, small ? 0.15 : scale * 1.25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 20, 110));
    p.drawPath(word.translated(6, 8));
    p.setBrush(Qt::white);
    p.drawPath(word);
    p.restore();
}

} // namespace Lettering
