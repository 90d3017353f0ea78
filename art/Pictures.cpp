#include "art/Pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <cmath>

#include "art/ArtKit.h"
#include "art/CircuitArt.h"
#include "art/Lettering.h"

namespace VortikIcons {

namespace {

// Ratios beyond any screen's would only ask for gigapixel pictures.
constexpr qreal MaxRatio = 16;

bool SaneRatio(qreal dpr) { return dpr > 0 && dpr <= MaxRatio; }

QPixmap Canvas(QSize size, qreal dpr)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

qreal Area(const QPainterPath& path)
{
    qreal total = 0;
    for (const QPolygonF& poly : path.toFillPolygons()) {
        qreal a = 0;
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF& p = poly[i];
            const QPointF& q = poly[(i + 1) % poly.size()];
            a += p.x() * q.y() - q.x() * p.y();
        }
        total += std::abs(a) / 2;
    }
    return total;
}

// The part of `vessel` that sand of the given area fills when it settles under gravity (down the page).
QPainterPath Settle(const QPainterPath& vessel, qreal area)
{
    const QRectF b = vessel.boundingRect();
    if (area <= 0)
        return QPainterPath();
    qreal lo = b.top(), hi = b.bottom(); // the surface lies between these
    QPainterPath below;
    for (int i = 0; i < 24; ++i) {
        const qreal level = (lo + hi) / 2;
        QPainterPath ground;
        ground.addRect(QRectF(b.left() - 1, level, b.width() + 2, b.bottom() - level + 1));
        below = vessel.intersected(ground);
        if (Area(below) > area)
            lo = level;
        else
            hi = level;
    }
    return below;
}

// The glass of the hourglass, upright around (16, 16) in a 32 x 32 space, and its two halves.
QPainterPath Glass()
{
    QPainterPath glass(QPointF(11, 6.5));
    glass.cubicTo(8.2, 10.5, 11.5, 14, 15.1, 16);
    glass.cubicTo(11.5, 18, 8.2, 21.5, 11, 25.5);
    glass.lineTo(21, 25.5);
    glass.cubicTo(23.8, 21.5, 20.5, 18, 16.9, 16);
    glass.cubicTo(20.5, 14, 23.8, 10.5, 21, 6.5);
    glass.closeSubpath();
    return glass;
}

QPainterPath Half(const QPainterPath& glass, bool top)
{
    QPainterPath half;
    half.addRect(top ? QRectF(0, 0, 32, 16) : QRectF(0, 16, 32, 16));
    return glass.intersected(half);
}

void PaintHourglass(QPainter& p, int index)
{
    const bool turning = index >= 12;
    const qreal angle = turning ? 45.0 * (index - 11) : 0;
    QTransform turn;
    turn.translate(16, 16);
    turn.rotate(angle);
    turn.translate(-16, -16);

    const QPainterPath glass = Glass();
    const qreal bulbArea = Area(Half(glass, true));
    const qreal sand = bulbArea * 0.7;
    // Share of the sand still in the top bulb: all of it at frame 0, a little less every frame until 11.
    const qreal above = index <= 10 ? 1.0 - index / 11.0 : 0.0;

    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.setTransform(turn, true);
    ArtKit::Fill(p, glass, ArtKit::Bulb, 0);
    p.restore();

    // The sand settles in world space, whichever way the glass is turned.
    const QPainterPath topBulb = turn.map(Half(glass, true));
    const QPainterPath bottomBulb = turn.map(Half(glass, false));
    const QPainterPath upper = Settle(topBulb, sand * above);
    const QPainterPath lower = Settle(bottomBulb, sand * (1 - above));
    QLinearGradient grain(0, 6, 0, 26);
    grain.setColorAt(0, QColor(244, 206, 120));
    grain.setColorAt(1, QColor(206, 150, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(grain);
    p.drawPath(upper);
    p.drawPath(lower);
    if (index <= 10) {
        // The falling thread of sand and the little heap it builds.
        const qreal surface = lower.isEmpty() ? 25.5 : lower.boundingRect().top();
        p.fillRect(QRectF(15.6, 16, 0.8, surface - 16 + 0.5), QColor(214, 160, 70));
        if (!lower.isEmpty()) {
            p.setClipPath(bottomBulb);
            p.drawPolygon(QPolygonF({{12, surface + 0.2}, {16, surface - 1.4}, {20, surface + 0.2}}));
            p.setClipping(false);
        }
    }

    p.setTransform(turn, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ArtKit::Bulb.line, 1));
    p.drawPath(glass);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.2, 8.5), QPointF(12.4, 11));
    p.drawLine(QPointF(12.2, 23.5), QPointF(12.4, 21));
    for (const qreal x : {8.0, 23.0})
        p.fillRect(QRectF(x, 6.5, 1, 19), ArtKit::Wood.dark);
    const QPainterPath lid = ArtKit::RoundRect(QRectF(7.5, 3.5, 17, 3), 1);
    const QPainterPath base = ArtKit::RoundRect(QRectF(7.5, 25.5, 17, 3), 1);
    ArtKit::Fill(p, lid, ArtKit::Wood);
    ArtKit::Gleam(p, lid);
    ArtKit::Fill(p, base, ArtKit::Wood);
    ArtKit::Gleam(p, base);
}

} // namespace

QPixmap HourglassFrame(int index, qreal dpr)
{
    if (index < 0 || index >= HourglassFrameCount || !SaneRatio(dpr))
        return QPixmap();
    QPixmap pm = Canvas(HourglassSize, dpr);
    QPainter p(&pm);
    PaintHourglass(p, index);
    return pm;
}

QPixmap SplashBanner(qreal dpr)
{
    if (!SaneRatio(dpr))
        return QPixmap();
    QPixmap pm = Canvas(SplashBannerSize, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Cover every real pixel: at a fractional ratio the last row and column reach past the logical size.
    CircuitArt::PaintBoard(p, QRectF(QPointF(0, 0), QSizeF(pm.size()) / dpr), dpr);

    // MIX in white slab letters with a drop shadow, a dark rim and an engraved line inside the rim.
    const QPainterPath word = Lettering::MixWord();
    const qreal scale = 0.8;
    const QPointF at((SplashBannerSize.width() - Lettering::MixWordWidth * scale) / 2,
        (SplashBannerSize.height() - Lettering::MixWordHeight * scale) / 2);
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    for (int k = 1; k <= 6; ++k) {
        p.setBrush(QColor(0, 0, 0, 34));
        p.drawPath(word.translated(k * 1.2, k * 1.2));
    }
    QLinearGradient face(0, 0, 0, Lettering::MixWordHeight);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(0.55, QColor(246, 247, 248));
    face.setColorAt(1, QColor(206, 210, 214));
    p.setBrush(face);
    p.setPen(QPen(QColor(24, 26, 30), 3.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(word);
    p.save();
    p.setClipPath(word);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 126, 134), 13, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(word);
    p.setPen(QPen(QBrush(face), 10.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(word);
    p.setPen(QPen(QColor(24, 26, 30), 3.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(word);
    p.restore();
    return pm;
}

QPixmap ProductName(qreal dpr)
{
    if (!SaneRatio(dpr))
        return QPixmap();
    QPixmap pm = Canvas(ProductNameSize, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Serif"), 100, QFont::Bold);
    font.setStyleHint(QFont::Serif);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    QPainterPath name;
    name.addText(0, 0, font, QStringLiteral("Vortik"));
    // Fit the lettering to the picture whatever font the system supplies.
    const QRectF b = name.boundingRect();
    if (b.isEmpty())
        return pm; // no font at all on this system: leave the picture clear
    const QRectF box(4, 3, ProductNameSize.width() - 8, ProductNameSize.height() - 6);
    const qreal scale = std::min(box.width() / b.width(), box.height() / b.height());
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-b.center());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(name);
    return pm;
}

} // namespace VortikIcons
