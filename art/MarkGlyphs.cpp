#include "art/MarkGlyphs.h"

#include <QPainterPath>

#include "art/ArtKit.h"

using namespace ArtKit;

namespace MarkGlyphs {

void ErrorMark(QPainter& p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(8, 8), 7, 7);
    Fill(p, disc, Red);
    Gleam(p, disc, 0.45);
    // Broad strokes: the cross must still read when the mark is one text line high.
    QPainterPath cross(QPointF(5, 5));
    cross.lineTo(11, 11);
    cross.moveTo(11, 5);
    cross.lineTo(5, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(ThickLine(cross, 2.4));
}

void WarningMark(QPainter& p)
{
    const QPainterPath sign = Polygon({{8, 0.8}, {15.4, 14.5}, {0.6, 14.5}});
    Fill(p, sign, Yellow);
    Gleam(p, sign, 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPath(RoundRect(QRectF(7, 4.6, 2, 5.6), 0.8));
    p.drawEllipse(QPointF(8, 12.2), 1.15, 1.15);
}

} // namespace MarkGlyphs
