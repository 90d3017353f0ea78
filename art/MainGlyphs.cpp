/*
 * Paints the main window's glyphs from back to front in a 16 x 16 space that the caller has
 * scaled, so the order of calls in a function decides what covers what. Outlined shapes lie on
 * half units, and most flat marks are rectangles on whole units. Cog, PointerArrow and CellGrid
 * hold the parts that are more involved or shared between glyphs. Pen and brush are left changed,
 * so direct drawing sets its own first. Copy, Cut, Paste, Open, Save and Undo also serve the
 * devices window, where a change to them shows too.
 */
#include "art/MainGlyphs.h"

#include <QPen>
#include <QTransform>
#include <QtMath>

#include "art/ArtKit.h"

using namespace ArtKit;

namespace MainGlyphs {

namespace {

// Shared by the cell grid and the source line glyph, so that both go-to commands mark their target
// alike.
const QColor SelectedRow(255, 226, 120);

// A cog of six teeth around c, with a hole in the middle: few and broad, so they still show at 16 px.
QPainterPath Cog(QPointF c, qreal tip, qreal root, qreal hole)
{
    QPainterPath path;
    for (int k = 0; k < 6; ++k) {
        // Teeth are centred at 30, 90, 150 degrees and so on, which puts one straight up and one
        // straight down. Each is 40 degrees wide at the root and 22 at the tip, leaving 20 degrees
        // of gap.
        const qreal a = k * 60.0 + 30;
        const qreal angles[] = {a - 20, a - 11, a + 11, a + 20};
        const qreal radii[] = {root, tip, tip, root};
        for (int i = 0; i < 4; ++i) {
            // The sine is subtracted because y grows downward on the painter.
            const QPointF pt(c.x() + radii[i] * qCos(qDegreesToRadians(angles[i])),
                c.y() - radii[i] * qSin(qDegreesToRadians(angles[i])));
            if (k == 0 && i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
    }
    path.closeSubpath();
    // QPainterPath fills by the odd-even rule unless told otherwise, so a second closed shape
    // inside the first becomes a hole.
    path.addEllipse(c, hole, hole);
    return path;
}

// The blue arrow of the two go-to commands, pointing right at the middle row (y = 8).
void PointerArrow(QPainter& p)
{
    const QPainterPath arrow =
        Polygon({{0.5, 6.5}, {4.5, 6.5}, {4.5, 3.5}, {9, 8}, {4.5, 12.5}, {4.5, 9.5}, {0.5, 9.5}});
    Fill(p, arrow, Blue);
    Gleam(p, arrow);
}

// A grid of memory cells: an address column and a value column, three rows, the middle one selected.
void CellGrid(QPainter& p, const QRectF& r, int rows, int selected)
{
    Fill(p, r, Paper);
    // The inside of the outline, on whole units: a grid at (1.5, 0.5), 13 by 15, runs from x = 2
    // to 14 and starts at y = 1.
    const int x0 = int(r.left() + 0.5), x1 = int(r.right() - 0.5);
    const int y0 = int(r.top() + 0.5);
    // Whole-number division, so the height should be a multiple of rows: 15 gives 3 for five rows
    // and 5 for three. A remainder would be left as a taller last row.
    const int pitch = int(r.height()) / rows;
    for (int i = 0; i < rows; ++i) {
        const int top = y0 + i * pitch;
        // The band is one unit short of the pitch, leaving room for the rule above the next row.
        // selected counts from 0, and a value outside the rows marks none.
        if (i == selected)
            p.fillRect(QRectF(x0, top, x1 - x0, pitch - 1), SelectedRow);
        if (i > 0)
            p.fillRect(QRectF(x0, top - 1, x1 - x0, 1), Paper.line);
    }
    // Black at alpha 28 only darkens the address column, so the selected band still shows through
    // it.
    p.fillRect(QRectF(x0, y0, 3, r.height() - 1), QColor(0, 0, 0, 28));
    p.fillRect(QRectF(x0 + 3, y0, 1, r.height() - 1), Paper.line);
}

} // namespace

void Copy(QPainter& p)
{
    DrawSheet(p, QRectF(1.5, 0.5, 8, 11), 0);
    TextLines(p, 3, 8, 3, 3);
    // The front sheet covers the lower right of the back one, including the ends of its second and
    // third lines of text.
    DrawSheet(p, QRectF(5.5, 4.5, 9, 11), 3);
    TextLines(p, 7, 13, 9, 3);
}

void Cut(QPainter& p)
{
    // Two blades crossing at the pivot, each running down into the finger ring on the other side.
    const QPainterPath blade = Polygon({{3.5, 0.5}, {9.6, 7}, {11.2, 10}, {10, 11}, {7, 8.6}});
    // Sends x to 16 - x, so the blade's point at 3.5 lands on 12.5 and both halves stay
    // symmetrical.
    QTransform mirror(-1, 0, 0, 1, 16, 0);
    Fill(p, blade, Metal);
    Fill(p, mirror.map(blade), Metal);
    for (const QPointF c : {QPointF(4.5, 12.5), QPointF(11.5, 12.5)}) {
        QPainterPath ring;
        // Two circles in one path make a ring with a real hole. The rings are filled after the
        // blades and cover their lower ends.
        ring.addEllipse(c, 2.9, 2.9);
        ring.addEllipse(c, 1.7, 1.7);
        Fill(p, ring, Red);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(8, 7.6), 1, 1);
}

void Paste(QPainter& p)
{
    Fill(p, QRectF(1.5, 1.5, 10, 13), Brown, 1);
    Fill(p, QRectF(4.5, 0.5, 4, 3), Metal, 0.5);
    DrawSheet(p, QRectF(6.5, 5.5, 8, 10), 3);
    TextLines(p, 8, 13, 10, 3);
}

void New(QPainter& p)
{
    DrawSheet(p, QRectF(2.5, 1.5, 10, 14), 0);
    const QPointF c(11.5, 4.5);
    // Eight points, alternately 4 units out and 1.2 along both axes. The centre at (11.5, 4.5)
    // puts the top at y = 0.5 and the right at x = 15.5, so the outline just fits.
    const QPainterPath star =
        Polygon({{c.x(), c.y() - 4}, {c.x() + 1.2, c.y() - 1.2}, {c.x() + 4, c.y()}, {c.x() + 1.2, c.y() + 1.2},
            {c.x(), c.y() + 4}, {c.x() - 1.2, c.y() + 1.2}, {c.x() - 4, c.y()}, {c.x() - 1.2, c.y() - 1.2}});
    Fill(p, star, Yellow);
}

void Open(QPainter& p)
{
    const Tone back{QColor(236, 190, 84), QColor(196, 140, 36), Yellow.line};
    Fill(p, Polygon({{0.5, 2.5}, {5.5, 2.5}, {6.5, 3.5}, {13.5, 3.5}, {13.5, 13.5}, {0.5, 13.5}}), back);
    // The sheet goes between the folder's back and its flap, which hides everything below y = 7.5
    // and leaves the top of the paper showing.
    DrawSheet(p, QRectF(2.5, 5.5, 10, 6), 0);
    const QPainterPath flap = Polygon({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {0.5, 13.5}});
    Fill(p, flap, Yellow);
    Gleam(p, flap);
}

void Save(QPainter& p)
{
    const QPainterPath body = Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    Fill(p, body, Blue);
    Fill(p, QRectF(4.5, 1.5, 7, 5), Metal);
    p.fillRect(QRectF(9, 3, 1, 3), Blue.line);
    Fill(p, QRectF(3.5, 8.5, 9, 6), Paper);
    TextLines(p, 5, 11, 10, 2);
}

void Undo(QPainter& p)
{
    QPainterPath centre(QPointF(5, 5.5));
    centre.lineTo(9.5, 5.5);
    // A half circle of radius 4.25 around (9.5, 9.75). It starts at the top, where the line before
    // it ends, and the negative sweep goes clockwise through the right side to (9.5, 14).
    centre.arcTo(QRectF(5.25, 5.5, 8.5, 8.5), 90, -180);
    centre.lineTo(6, 14);
    const QPainterPath head = Polygon({{0.5, 5.5}, {5.5, 1.5}, {5.5, 9.5}});
    // The shaft starts half a unit inside the head, so the union has no seam and gets one outline.
    const QPainterPath arrow = ThickLine(centre, 2.5).united(head);
    Fill(p, arrow, Blue);
    Gleam(p, arrow, 0.3);
}

void Assemble(QPainter& p)
{
    DrawSheet(p, QRectF(0.5, 0.5, 10, 12), 3);
    // The first line stops at 7 because the fold begins at 7.5; the lines below it can run on to
    // 9.
    TextLines(p, 2, 7, 3, 1);
    TextLines(p, 2, 9, 5, 3);
    const QPainterPath cog = Cog(QPointF(11, 11), 5, 3.6, 1.5);
    Fill(p, cog, Blue);
    Gleam(p, cog);
}

void Run(QPainter& p)
{
    const QPainterPath play = Polygon({{3.5, 1.5}, {14.5, 8}, {3.5, 14.5}});
    Fill(p, play, Green);
    Gleam(p, play);
}

void Step(QPainter& p)
{
    const QPainterPath play = Polygon({{1.5, 2.5}, {10.5, 8}, {1.5, 13.5}});
    // A radius of 0 gives a plain rectangle, but as the path that Gleam needs.
    const QPainterPath bar = RoundRect(QRectF(11.5, 2.5, 3, 11), 0);
    Fill(p, play, Green);
    Gleam(p, play);
    Fill(p, bar, Green);
    Gleam(p, bar);
}

void ToggleBreakpoint(QPainter& p)
{
    DrawSheet(p, QRectF(0.5, 0.5, 10, 13), 0);
    TextLines(p, 2, 9, 3, 5);
    const QPainterPath stop = Octagon(QRectF(6.5, 6.5, 9, 9), 2.5);
    Fill(p, stop, Red);
    Gleam(p, stop);
}

void Cpu(QPainter& p)
{
    const QColor pin(128, 134, 140);
    // One loop serves all four sides by using x as a row as well. The pins at 5, 7, 9 and 11 reach
    // under the body, which is painted next and hides their inner ends.
    for (int x = 5; x <= 11; x += 2) {
        p.fillRect(QRectF(x, 1, 1, 3), pin);
        p.fillRect(QRectF(x, 12, 1, 3), pin);
        p.fillRect(QRectF(1, x, 3, 1), pin);
        p.fillRect(QRectF(12, x, 3, 1), pin);
    }
    const QPainterPath body = RoundRect(QRectF(3.5, 3.5, 9, 9), 1);
    Fill(p, body, Chip);
    Gleam(p, body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 176, 184));
    p.drawEllipse(QPointF(6, 6), 0.9, 0.9);
}

void Devices(QPainter& p)
{
    // A printer fed with a punched card: the peripherals at large.
    Fill(p, QRectF(3.5, 0.5, 9, 6), Card);
    for (const QPointF h : {QPointF(5, 2), QPointF(7, 3), QPointF(9, 2), QPointF(10, 4)})
        p.fillRect(QRectF(h, QSizeF(1, 1)), Card.line);
    const QPainterPath body = RoundRect(QRectF(0.5, 5.5, 15, 7), 1.5);
    Fill(p, body, Metal);
    Gleam(p, body);
    p.fillRect(QRectF(12, 7, 2, 1), Green.dark);
    p.fillRect(QRectF(3, 9, 10, 1), Ink);
    DrawSheet(p, QRectF(3.5, 10.5, 9, 5), 0);
    TextLines(p, 5, 11, 12, 2);
}

void Memory(QPainter& p)
{
    CellGrid(p, QRectF(1.5, 0.5, 13, 15), 5, 2);
    const int lengths[] = {6, 4, 7, 3, 5};
    // The grid's row pitch is 3, and the lengths must match its five rows. Values start at 7, past
    // the divider at 5, and the longest, 7 units, ends at 14 where the inside of the grid ends.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(7, 1.5 + i * 3, lengths[i], 1), Blue.dark);
}

void EditorTab(QPainter& p)
{
    DrawSheet(p, QRectF(0.5, 0.5, 11, 15), 3);
    TextLines(p, 2, 7, 3, 1);
    TextLines(p, 2, 10, 5, 4);
    Pencil(p, QPointF(5.5, 14.5), -45, 13);
}

void DebuggerTab(QPainter& p)
{
    p.setPen(QPen(Ink, 1, Qt::SolidLine, Qt::RoundCap));
    // Three legs and a feeler for the left side, each running from the body outward. They are
    // drawn first so that head and body cover their inner ends.
    const QLineF legs[] = {{5, 8, 2, 6.5}, {4.5, 10.5, 1.5, 10.5}, {5, 13, 2, 14.5}, {7.3, 2.6, 5.5, 0.5}};
    for (const QLineF& leg : legs) {
        p.drawLine(leg);
        // The right side is the same line mirrored about x = 8: a leg from 5 to 2 becomes one from
        // 11 to 14.
        p.drawLine(QLineF(16 - leg.x1(), leg.y1(), 16 - leg.x2(), leg.y2()));
    }
    Fill(p, RoundRect(QRectF(5.5, 2, 5, 4), 2), Chip);
    QPainterPath body;
    body.addEllipse(QRectF(3.5, 4.5, 9, 11));
    Fill(p, body, Brown);
    Gleam(p, body, 0.4);
    p.fillRect(QRectF(7.5, 5, 1, 10), Brown.line);
}

void Errors(QPainter& p)
{
    Fill(p, QRectF(0.5, 1.5, 13, 12), Paper);
    TextLines(p, 2, 12, 4, 4);
    QPainterPath badge;
    badge.addEllipse(QPointF(11.5, 11.5), 4.5, 4.5);
    // The badge hides the right ends of the lower lines of the list, so it must follow them.
    Fill(p, badge, Red);
    Gleam(p, badge, 0.4);
    // An exclamation mark rather than a cross: upright strokes stay sharp at 16 pixels.
    p.fillRect(QRectF(11, 8, 1, 4), Qt::white);
    p.fillRect(QRectF(11, 13, 1, 1.5), Qt::white);
}

void StopSign(QPainter& p)
{
    const QPainterPath sign = Octagon(QRectF(1.5, 1.5, 13, 13), 4);
    Fill(p, sign, Red);
    Gleam(p, sign, 0.45);
    // The white rim just inside the edge that makes an octagon a stop sign.
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The rim is inset one unit with its cut reduced from 4 to 3.5. That keeps it about one unit
    // from the slanted edges too; an unchanged cut would leave 1.4.
    p.drawPath(Octagon(QRectF(2.5, 2.5, 11, 11), 3.5));
}

void CurrentLineArrow(QPainter& p)
{
    const QPainterPath arrow =
        Polygon({{1.5, 5.5}, {8.5, 5.5}, {8.5, 1.5}, {14.5, 8}, {8.5, 14.5}, {8.5, 10.5}, {1.5, 10.5}});
    Fill(p, arrow, Green);
    Gleam(p, arrow);
}

void GoToAddress(QPainter& p)
{
    // Row 1 of three covers y = 6 to 10, centred on the arrow's row at 8. The arrow comes last
    // because its tip at x = 9 reaches into the grid.
    CellGrid(p, QRectF(7.5, 0.5, 8, 15), 3, 1);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(12, 2.5 + i * 5, 2, 1), Blue.dark);
    PointerArrow(p);
}

void GoToSourceLine(QPainter& p)
{
    DrawSheet(p, QRectF(6.5, 0.5, 9, 15), 3);
    // The band lies over the sheet but under the text, so the lines at 7 and 9 remain readable on
    // it.
    p.fillRect(QRectF(7, 6, 8, 4), SelectedRow);
    TextLines(p, 8, 12, 3, 1);
    TextLines(p, 8, 14, 5, 5);
    PointerArrow(p);
}

void StepBack(QPainter& p)
{
    // Step seen in a mirror, in the blue of Undo: one instruction taken back.
    const QPainterPath play = Polygon({{14.5, 2.5}, {5.5, 8}, {14.5, 13.5}});
    const QPainterPath bar = RoundRect(QRectF(1.5, 2.5, 3, 11), 0);
    for (const QPainterPath& part : {play, bar}) {
        Fill(p, part, Blue);
        Gleam(p, part);
    }
}

void RunBackward(QPainter& p)
{
    // Two triangles pointing back: a run rewound.
    for (const qreal x : {0.5, 7.5}) {
        // The second triangle starts at 7.5 while the first ends at 8.5, so it overlaps it by one
        // unit and lies on top.
        const QPainterPath play = Polygon({{x + 8, 2.5}, {x, 8}, {x + 8, 13.5}});
        Fill(p, play, Blue);
        Gleam(p, play);
    }
}

void Breakpoints(QPainter& p)
{
    // A list of stops: rows, each with a small stop sign before its line.
    Fill(p, QRectF(1.5, 0.5, 13, 15), Paper);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 2 + i * 4.5;
        const QPainterPath stop = Octagon(QRectF(3, y, 3.5, 3.5), 1);
        p.setPen(Qt::NoPen);
        // The middle row differs in colour and has a shorter line, 4 units where the others have
        // 5.
        p.setBrush(i == 1 ? Blue.dark : Red.dark);
        p.drawPath(stop);
        // An offset of 1.25 centres the one-unit line on a stop 3.5 units high.
        p.fillRect(QRectF(8, y + 1.25, i == 1 ? 4 : 5, 1), TextLine);
    }
}

} // namespace MainGlyphs
