#pragma once
// The drawing kit every glyph and picture is painted with: one palette, one stroke weight and the shapes
// that recur (sheets of paper, outlined paths, thick arrows). Glyphs are drawn in a 16 x 16 design space;
// outlines are one unit wide on half-unit coordinates, so they land on whole pixels at 16, 32, 48 px...

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <initializer_list>

namespace ArtKit {

// A material: the top and bottom of its fill and the colour of its outline.
struct Tone {
    QColor light;
    QColor dark;
    QColor line;
};

extern const Tone Paper, Blue, Green, Red, Yellow, Brown, Metal, Chip, Card, Wood, Bulb;
extern const QColor Ink;      // darkest outline and marks
extern const QColor TextLine; // the grey lines of text on a sheet
extern const QColor Sand;

QPainterPath Polygon(std::initializer_list<QPointF> points);
QPainterPath RoundRect(const QRectF& r, qreal radius);
// An octagon in r with its corners cut by `cut` along both axes.
QPainterPath Octagon(const QRectF& r, qreal cut);
// The area covered by a line of the given width along `centre` (flat caps), for arrows that get an outline.
QPainterPath ThickLine(const QPainterPath& centre, qreal width);

// Fills with the tone's vertical gradient over the path's height and outlines it one unit wide.
void Fill(QPainter& p, const QPainterPath& path, const Tone& tone, qreal lineWidth = 1.0);
void Fill(QPainter& p, const QRectF& r, const Tone& tone, qreal radius = 0);
// A soft white gleam along the top inside edge, the light that gives every glyph the same top-left source.
void Gleam(QPainter& p, const QPainterPath& path, qreal depth = 0.5);
// Horizontal one-unit lines of text from x0 to x1 starting at row y, every `step` units.
void TextLines(QPainter& p, qreal x0, qreal x1, qreal y, int count, qreal step = 2, QColor c = TextLine);
// A sheet of paper whose outline runs along r, with a folded top-right corner of size `fold` (0: none).
QPainterPath Sheet(const QRectF& r, qreal fold);
void DrawSheet(QPainter& p, const QRectF& r, qreal fold);
// A pencil writing at `tip`, its body running from there at `angle` degrees (negative: up and to the right).
void Pencil(QPainter& p, QPointF tip, qreal angle, qreal length);

} // namespace ArtKit
