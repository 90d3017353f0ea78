/*
 * Builds and paints the shared parts of small pictures. The path functions only make outlines;
 * Fill and Gleam paint them with a gradient that runs down the outline's bounding box, and
 * DrawSheet and Pencil combine both into finished shapes. Sizes are in the painter's own
 * coordinates, so its scale applies. Functions that change the pen, brush, clip or transform save
 * the painter first and restore it, so the caller's settings survive.
 */
#include "art/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QPen>

namespace ArtKit {

// The colours of each tone run from brightest to darkest; Fill reads them as light, dark and line.
const Tone Paper{QColor(255, 255, 255), QColor(226, 229, 233), QColor(118, 124, 132)};
const Tone Blue{QColor(118, 168, 236), QColor(42, 98, 184), QColor(24, 58, 120)};
const Tone Green{QColor(140, 214, 82), QColor(62, 150, 28), QColor(34, 92, 14)};
const Tone Red{QColor(244, 92, 82), QColor(196, 24, 24), QColor(122, 10, 10)};
const Tone Yellow{QColor(252, 226, 128), QColor(228, 170, 52), QColor(140, 96, 16)};
const Tone Brown{QColor(204, 150, 92), QColor(140, 90, 44), QColor(84, 52, 22)};
const Tone Metal{QColor(236, 238, 240), QColor(168, 174, 180), QColor(84, 90, 96)};
const Tone Chip{QColor(92, 98, 106), QColor(44, 48, 54), QColor(20, 22, 26)};
const Tone Card{QColor(252, 240, 196), QColor(232, 210, 148), QColor(140, 116, 52)};
const Tone Wood{QColor(196, 132, 72), QColor(122, 72, 30), QColor(72, 40, 14)};
// Alpha 200 of 255 lets about a fifth of what lies beneath show through; the outline is opaque.
const Tone Bulb{QColor(232, 244, 252, 200), QColor(196, 220, 238, 200), QColor(74, 98, 120)};
const QColor Ink(36, 40, 46);
const QColor TextLine(150, 156, 164);
const QColor Sand(226, 178, 84);

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        // A path that began with lineTo would start from the origin instead of the first point.
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath RoundRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPainterPath Octagon(const QRectF& r, qreal cut)
{
    // In a width of 10, a cut of 3 leaves a top edge from 3 to 7; a cut beyond half the shorter
    // side makes edges cross.
    return Polygon({{r.left() + cut, r.top()}, {r.right() - cut, r.top()}, {r.right(), r.top() + cut},
        {r.right(), r.bottom() - cut}, {r.right() - cut, r.bottom()}, {r.left() + cut, r.bottom()},
        {r.left(), r.bottom() - cut}, {r.left(), r.top() + cut}});
}

QPainterPath ThickLine(const QPainterPath& centre, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroke becomes an area that Fill can shade and edge; merging its overlaps keeps inner
    // lines from showing at bends.
    return stroker.createStroke(centre).simplified();
}

void Fill(QPainter& p, const QPainterPath& path, const Tone& tone, qreal lineWidth)
{
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, tone.light);
    g.setColorAt(1, tone.dark);
    p.save();
    p.setBrush(g);
    // A QPen of width 0 would still draw a one-pixel line, so drawing none takes NoPen.
    if (lineWidth > 0)
        p.setPen(QPen(tone.line, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

// The last number here is a corner radius, not a line width as in the overload for paths.
void Fill(QPainter& p, const QRectF& r, const Tone& tone, qreal radius) { Fill(p, RoundRect(r, radius), tone); }

void Gleam(QPainter& p, const QPainterPath& path, qreal depth)
{
    const QRectF b = path.boundingRect();
    // With a height of 20 and a depth of 0.5 the white has faded out 10 below the top, and nothing
    // is lightened further down.
    QLinearGradient g(b.topLeft(), QPointF(b.left(), b.top() + b.height() * depth));
    g.setColorAt(0, QColor(255, 255, 255, 150));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The inset of one at the left, top and right spares a straight outline there.
    p.drawRect(b.adjusted(1, 1, -1, 0));
    p.restore();
}

void TextLines(QPainter& p, qreal x0, qreal x1, qreal y, int count, qreal step, QColor c)
{
    for (int i = 0; i < count; ++i)
        p.fillRect(QRectF(x0, y + i * step, x1 - x0, 1), c);
}

QPainterPath Sheet(const QRectF& r, qreal fold)
{
    if (fold <= 0)
        return RoundRect(r, 0);
    return Polygon(
        {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()});
}

void DrawSheet(QPainter& p, const QRectF& r, qreal fold)
{
    const QPainterPath sheet = Sheet(r, fold);
    Fill(p, sheet, Paper);
    if (fold <= 0)
        return;
    // The turned-down corner: a small triangle a shade darker than the sheet.
    const QPainterPath corner =
        Polygon({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
    p.save();
    p.setPen(QPen(Paper.line, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(214, 218, 224));
    p.drawPath(corner);
    p.restore();
}

void Pencil(QPainter& p, QPointF tip, qreal angle, qreal length)
{
    const Tone eraser{QColor(246, 156, 160), QColor(214, 96, 108), Red.line};
    p.save();
    // Moving before turning makes the tip the pivot; the pencil then lies along the x axis from 0
    // to length.
    p.translate(tip);
    p.rotate(angle);
    Fill(p, Polygon({{0, 0}, {3, -1.7}, {3, 1.7}}), Card, 0.8);
    Fill(p, Polygon({{0, 0}, {1.2, -0.7}, {1.2, 0.7}}), Chip, 0);
    // The body fills what the point's 3 and the eraser's 2.2 leave: a length of 16 gives 10.8. The
    // length must therefore exceed 5.2.
    Fill(p, RoundRect(QRectF(3, -1.7, length - 5.2, 3.4), 0), Yellow, 0.8);
    Fill(p, RoundRect(QRectF(length - 2.2, -1.7, 2.2, 3.4), 0.6), eraser, 0.8);
    p.restore();
}

} // namespace ArtKit
