/*
 * Paints the device and button glyphs by stacking shapes from back to front, so a later shape
 * hides the ends and edges of an earlier one. Outlined shapes sit on half units and are filled
 * through ArtKit, while small marks are plain rectangles on whole units. The painter must already
 * be scaled so that 16 units span the glyph. Pen and brush are changed and not restored, so code
 * that draws directly sets both first.
 */
#include "art/DeviceGlyphs.h"

#include <QPen>

#include "art/ArtKit.h"

using namespace ArtKit;

namespace DeviceGlyphs {

namespace {

// A punched card along r (its top-left corner cut off, as cards are), with a few holes when it is in front.
void PunchedCard(QPainter& p, const QRectF& r, bool holes)
{
    const QPainterPath card =
        Polygon({{r.left() + 2, r.top()}, r.topRight(), r.bottomRight(), r.bottomLeft(), {r.left(), r.top() + 2}});
    Fill(p, card, Card);
    if (!holes)
        return;
    // A column of holes every second unit, two holes to a column as a character takes, rows varying.
    const int x0 = int(r.left() + 2.5), y0 = int(r.top() + 2), rows = int(r.bottom() - 1) - y0;
    // For the card at (0.5, 5.5), 11 by 8, x0 is 3, y0 is 7 and rows is 5. The card must be high
    // enough to leave at least one row, since the next line takes a remainder by rows.
    for (int x = x0, k = 0; x < r.right() - 1; x += 2, ++k) {
        const int a = (k * 5 + 1) % rows, b = (k * 3 + rows / 2) % rows;
        p.fillRect(QRectF(x, y0 + a, 1, 1), Card.line);
        // Both formulas can give the same row: with five rows, column 3 gets row 1 twice and shows
        // one hole.
        if (b != a)
            p.fillRect(QRectF(x, y0 + b, 1, 1), Card.line);
    }
}

} // namespace

void CardReader(QPainter& p)
{
    // A deck waiting in the hopper.
    PunchedCard(p, QRectF(4.5, 1.5, 11, 8), false);
    // Each card is 2 units left of and below the one before, so only a strip of those behind stays
    // visible.
    PunchedCard(p, QRectF(2.5, 3.5, 11, 8), false);
    PunchedCard(p, QRectF(0.5, 5.5, 11, 8), true);
}

void CardPunch(QPainter& p)
{
    // The card is painted before the pin, whose point at y = 10.5 then lies over it, 3 units below
    // the card's top edge.
    PunchedCard(p, QRectF(0.5, 7.5, 15, 8), true);
    // The punch coming down on the card.
    Fill(p, QRectF(4.5, 0.5, 8, 3), Metal, 0.5);
    const QPainterPath pin = Polygon({{7.5, 3.5}, {9.5, 3.5}, {9.5, 9}, {8.5, 10.5}, {7.5, 9}});
    Fill(p, pin, Chip);
}

void LinePrinter(QPainter& p)
{
    // Fan-fold paper with its guide holes and green bars coming out of the printer.
    const QRectF paper(2.5, 0.5, 11, 9);
    // The paper ends at y = 9.5 and the body starts at 8.5, so the body, painted later, hides the
    // paper's lower edge.
    Fill(p, paper, Paper);
    p.fillRect(QRectF(3, 2, 10, 2), QColor(196, 234, 190));
    p.fillRect(QRectF(3, 6, 10, 2), QColor(196, 234, 190));
    for (int y = 2; y <= 8; y += 2) {
        p.fillRect(QRectF(3, y, 1, 1), TextLine);
        p.fillRect(QRectF(12, y, 1, 1), TextLine);
    }
    TextLines(p, 5, 11, 3, 3, 2, Ink);
    const QPainterPath body = RoundRect(QRectF(0.5, 8.5, 15, 6), 1.5);
    Fill(p, body, Metal);
    Gleam(p, body);
    p.fillRect(QRectF(2, 10, 12, 1), Ink);
    p.fillRect(QRectF(12, 12, 2, 1), Green.dark);
}

void Typewriter(QPainter& p)
{
    DrawSheet(p, QRectF(4.5, 0.5, 7, 6), 0);
    TextLines(p, 6, 10, 2, 2, 2, Ink);
    const QPainterPath body = Polygon({{2.5, 7.5}, {13.5, 7.5}, {15.5, 14.5}, {0.5, 14.5}});
    Fill(p, body, Chip);
    Gleam(p, body);
    // The roller covers the bottom of the sheet, which ends at 6.5, and meets the body at 7.5.
    Fill(p, RoundRect(QRectF(1.5, 5.5, 13, 2), 1), Chip);
    const QColor key(214, 218, 224);
    // Four keys from x = 4, then five from x = 3, so the rows are staggered by one unit as on a
    // keyboard.
    for (int x = 4; x <= 11; x += 2)
        p.fillRect(QRectF(x, 9, 1, 1), key);
    for (int x = 3; x <= 12; x += 2)
        p.fillRect(QRectF(x, 11, 1, 1), key);
    p.fillRect(QRectF(5, 13, 6, 1), key);
}

void PaperTape(QPainter& p)
{
    // Tape running off its reel, with the small feed holes down the middle and characters punched across.
    const QPainterPath tape =
        Polygon({{4.5, 7.5}, {15.5, 7.5}, {14.5, 9.5}, {15.5, 11.5}, {14.5, 13.5}, {15.5, 14.5}, {4.5, 14.5}});
    Fill(p, tape, Card);
    // Each inner group is one column across the tape. Its four flags go to the y values in rows,
    // which skip 11 because the feed holes run there.
    const int punched[][4] = {{1, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 1}};
    const int rows[] = {9, 10, 12, 13};
    for (int c = 0; c < 5; ++c) {
        const int x = 6 + 2 * c;
        p.fillRect(QRectF(x, 11, 1, 1), QColor(Card.line.red(), Card.line.green(), Card.line.blue(), 150));
        for (int r = 0; r < 4; ++r)
            if (punched[c][r])
                p.fillRect(QRectF(x, rows[r], 1, 1), Ink);
    }
    // The reel comes after the tape and its holes, and hides those that fall under it, such as the
    // one at (6, 9).
    QPainterPath reel;
    reel.addEllipse(QPointF(5.5, 6.5), 5, 5);
    Fill(p, reel, Card);
    Gleam(p, reel);
    // Without clearing the brush, this inner ring would be filled and not just drawn as a circle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Card.line, 0.7));
    p.drawEllipse(QPointF(5.5, 6.5), 3.2, 3.2);
    p.setPen(QPen(Card.line, 1));
    p.setBrush(Chip.dark);
    p.drawEllipse(QPointF(5.5, 6.5), 1.5, 1.5);
}

void Busy(QPainter& p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(8, 8), 7, 7);
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 4.6, 4.6);
    // The white goes under the sign, so the gaps on both sides of the slash are opaque on any
    // background.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(hole);
    QPainterPath slash(QPointF(3.5, 3.5));
    slash.lineTo(12.5, 12.5);
    // Ring and slash are united into one path before filling; filled apart, each would show its
    // outline where they meet.
    const QPainterPath sign = disc.subtracted(hole).united(ThickLine(slash, 2.6).intersected(disc));
    Fill(p, sign, Red);
    Gleam(p, disc.subtracted(hole), 0.4);
}

void EditWord(QPainter& p)
{
    // A word's fields under a magnifying glass.
    Fill(p, QRectF(0.5, 2.5, 12, 7), Paper);
    p.fillRect(QRectF(3, 3, 1, 6), Paper.line);
    p.fillRect(QRectF(8, 3, 1, 6), Paper.line);
    p.fillRect(QRectF(1, 5, 2, 1), Blue.dark);
    TextLines(p, 5, 7, 5, 2, 2, Blue.dark);
    TextLines(p, 10, 12, 5, 2, 2, Blue.dark);
    QPainterPath handle(QPointF(12.6, 12.6));
    handle.lineTo(15, 15);
    // The handle starts just outside the lens radius of 3.6. The lens follows with a rim 1.4 wide
    // that covers the joint.
    Fill(p, ThickLine(handle, 2.6), Chip);
    QPainterPath lens;
    lens.addEllipse(QPointF(10, 10), 3.6, 3.6);
    // The alpha of 210 lets the word's fields show faintly through the glass.
    const Tone glass{QColor(236, 246, 255, 210), QColor(170, 204, 236, 210), Chip.line};
    Fill(p, lens, glass, 1.4);
    Gleam(p, lens, 0.5);
}

void CountsInfo(QPainter& p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(8, 8), 7, 7);
    Fill(p, disc, Blue);
    Gleam(p, disc, 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.3, 1.3);
    p.drawRect(QRectF(7, 7, 2, 5));
    p.drawRect(QRectF(6, 7, 1, 1));
    // Stem, left serif and foot overlap or touch in the same white with no pen, so they read as
    // one letter.
    p.drawRect(QRectF(6, 11, 4, 1));
}

} // namespace DeviceGlyphs
