// TDebugListing: how the grid paints the listing and how the mouse acts on it.
#include "art/Icons.h"
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "mixwidgets/ValueTips.h"
#include "shell/DebugListing.h"
#include "shell/WordRow.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The row colours run from ColAddress to ColLast. ColLast is the cycles column, so a column added
// after it stays uncoloured until ColLast moves too.
constexpr int ColGutter = 1, ColAddress = 2, ColSource = 4, ColCycles = 6, ColLast = 6;
constexpr int GlyphSize = 16;

} // namespace

// Font and alignment are set first, for selected cells too, and the background last. What no
// branch touches stays as the caller passed it.
void TDebugListing::GridGetCellFormat(int Col, int Row, TGridDrawState State, TFormatOptions& Format)
{
    if (Row < FGrid->FixedRows() || Col < FGrid->FixedCols())
        Format.Font = FWindowFont;
    else if (Row < FModel.RowCount() && FModel.Row(Row).Modified)
        Format.Font.setItalic(true); // the whole row of a modified word

    if (Row == 0)
        Format.AlignmentHorz = taCenter;
    else if (Col == ColSource)
        Format.AlignmentHorz = taLeftJustify;
    else if (Col >= ColAddress)
        Format.AlignmentHorz = taRightJustify;

    // A selected cell keeps the brush it came with, so the row colours below do not cover the
    // selection.
    if (State & gdSelected)
        return;
    const bool data = Row >= 1 && Col >= ColAddress && Col <= ColLast;
    if (Row >= 1 && Col == ColSource)
        Format.Brush.setColor(ToQColor(LockedCellColor));
    // Later colours overwrite earlier ones: on a current row with a breakpoint the current
    // location's colour wins, and in the source column either one replaces the locked colour.
    if (data && HasBreakpoint(Row))
        Format.Brush.setColor(ToQColor(BreakpointColor));
    if (data && Row == FCurrentRow)
        Format.Brush.setColor(ToQColor(CurrentLocationColor));
}

void TDebugListing::GridDrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, TGridDrawState)
{
    if (Col == ColCycles && Row >= 1 && FShowCycleBars)
        DrawCycleBar(Canvas, Row, Rect);
    if (Col != ColGutter || Row < 1)
        return;
    if (HasBreakpoint(Row))
        DrawMark(Canvas, Rect, VortikIcons::mgBreakpointMark);
    // Drawn second, so on a row with both marks this one lies over the breakpoint mark.
    if (Row == FCurrentRow)
        DrawMark(Canvas, Rect, VortikIcons::mgCurrentLineMark);
}

void TDebugListing::DrawMark(QPainter& Canvas, const QRect& Cell, int Image)
{
    // These two icons are made at the first call and kept for later repaints; another image is
    // made anew at each call.
    static const QIcon marks[] = {
        VortikIcons::MainGlyph(VortikIcons::mgBreakpointMark), VortikIcons::MainGlyph(VortikIcons::mgCurrentLineMark)};
    const QIcon icon = Image == VortikIcons::mgBreakpointMark ? marks[0]
        : Image == VortikIcons::mgCurrentLineMark             ? marks[1]
                                                              : VortikIcons::MainGlyph(Image);
    // Centres the glyph: a cell 24 pixels wide has 8 to spare, so the glyph starts 4 pixels in.
    const int x = Cell.left() + (Cell.width() - GlyphSize) / 2;
    const int y = Cell.top() + (Cell.height() - GlyphSize) / 2;
    icon.paint(&Canvas, QRect(x, y, GlyphSize, GlyphSize));
}

// The second press of a double click comes as a different event type, so it records its cell but
// does not arm FGridLeftDown.
void TDebugListing::GridMouseDown(QMouseEvent* Event)
{
    const QPoint point = Event->position().toPoint();
    FGrid->MouseToCell(point.x(), point.y(), FClickCol, FClickRow);
    const bool plain = Event->modifiers() == Qt::NoModifier && Event->type() == QEvent::MouseButtonPress;
    if (plain && Event->button() == Qt::RightButton && Event->buttons() == Qt::RightButton) {
        // The pop-up menu that follows acts on the right-clicked row.
        FClickCol = std::max(FClickCol, ColAddress);
        // Both limits keep the selection off the headers: a right click on the gutter of row 0
        // selects column 2 of row 1.
        FClickRow = std::max(FClickRow, 1);
        FGrid->SetSelection({FClickCol, FClickRow, FClickCol, FClickRow});
    } else if (plain && Event->button() == Qt::LeftButton && Event->buttons() == Qt::LeftButton) {
        FGridLeftDown = true;
    }
}

void TDebugListing::GridMouseUp(QMouseEvent* Event)
{
    // Only a press and a release on the same gutter cell toggle its row's
    // breakpoint; a drag from another row does nothing.
    if (Event->button() == Qt::LeftButton && Event->buttons() == Qt::NoButton && Event->modifiers() == Qt::NoModifier &&
        FGridLeftDown) {
        const QPoint point = Event->position().toPoint();
        int col, row;
        if (FGrid->MouseToCell(point.x(), point.y(), col, row) && col == ColGutter && col == FClickCol &&
            row == FClickRow && FGrid->CellRect(col, row).contains(point) && OnGutterClick)
            OnGutterClick();
    }
    // Cleared at the release of any button, so one press toggles at most once.
    FGridLeftDown = false;
}

// Keeps the click cell in step with the selection; GridMouseUp compares its cell with these same
// fields.
void TDebugListing::GridSelectCell(int Col, int Row)
{
    FClickCol = Col;
    FClickRow = Row;
}

QString TDebugListing::GridHint(int Col, int Row, int X) const
{
    if (Col != ColSource || Row < FGrid->FixedRows())
        return {};
    // X picks the character under the mouse, and the symbol around it is looked up; where there is
    // none, the hint stays empty.
    const QString symbol = SymbolAt(FGrid->Cells(Col, Row), FGrid->TextIndexAt(Col, Row, X));
    return symbol.isEmpty() ? QString() : SymbolTip(FAssembler.Lexicon(), FMachine.Memory(), symbol);
}
