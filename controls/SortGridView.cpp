// TSortGrid: where cells lie in the viewport, scrolling, and which parts to repaint.
#include "controls/SortGrid.h"

#include <QScrollBar>
#include <algorithm>

// ---------------------------------------------------------------- geometry

int TSortGrid::LineWidthV() const { return FOptions & (goVertLine | goFixedVertLine) ? FGridLineWidth : 0; }

// Either option alone reserves the width below every row, fixed or scrolling, so all rows share
// one spacing.
int TSortGrid::LineWidthH() const { return FOptions & (goHorzLine | goFixedHorzLine) ? FGridLineWidth : 0; }

// Built anew from the present fields on each call, so a change of heights, top row or viewport
// size shows in the next query without any cache to refresh.
TGridAxis TSortGrid::RowAxis() const { return {FRowHeights, FFixedRows, FTopRow, LineWidthH(), viewport()->height()}; }

TGridAxis TSortGrid::ColAxis() const { return {FColWidths, FFixedCols, FLeftCol, LineWidthV(), viewport()->width()}; }

int TSortGrid::FixedHeight() const { return RowAxis().FixedExtent(); }
int TSortGrid::FixedWidth() const { return ColAxis().FixedExtent(); }
int TSortGrid::RowTop(int Row) const { return RowAxis().Start(Row); }
int TSortGrid::ColLeft(int Col) const { return ColAxis().Start(Col); }
int TSortGrid::LastVisibleRow() const { return RowAxis().LastVisible(); }
int TSortGrid::LastVisibleCol() const { return ColAxis().LastVisible(); }
int TSortGrid::VisibleRowCount() const { return RowAxis().VisibleCount(); }
int TSortGrid::VisibleColCount() const { return ColAxis().VisibleCount(); }
int TSortGrid::MaxTopRow() const { return RowAxis().MaxFirst(); }
int TSortGrid::MaxLeftCol() const { return ColAxis().MaxFirst(); }

// The rectangle leaves out the grid lines; InvalidateCell adds them. A negative start on either
// axis means the cell has no place in the viewport, and the result is then a null rectangle.
QRect TSortGrid::CellRect(int Col, int Row) const
{
    const int x = ColLeft(Col);
    const int y = RowTop(Row);
    if (x < 0 || y < 0)
        return QRect();
    return QRect(x, y, FColWidths[Col], FRowHeights[Row]);
}

// Col and Row are both -1 whenever this returns false, even if one of the two axes did find a
// match.
bool TSortGrid::MouseToCell(int X, int Y, int& Col, int& Row) const
{
    Col = Row = -1;
    if (X < 0 || Y < 0 || X >= viewport()->width() || Y >= viewport()->height())
        return false;
    // Walks the fixed cells, then jumps to the first scrolled one, adding up extents until pos
    // falls inside. With one fixed row, first 5, heights of 20 and a line of 1, pos 20 gives row 0
    // (its line belongs to it) and pos 21 gives row 5.
    auto find = [](int pos, int fixed, int first, int count, const std::vector<int>& sizes, int line) {
        int at = 0;
        for (int i = 0; i < count; ++i) {
            if (i == fixed)
                i = std::max(first, fixed);
            if (i >= count)
                break;
            at += sizes[i] + line;
            if (pos < at)
                return i;
        }
        return -1;
    };
    const int c = find(X, FFixedCols, FLeftCol, FColCount, FColWidths, LineWidthV());
    const int r = find(Y, FFixedRows, FTopRow, FRowCount, FRowHeights, LineWidthH());
    if (c < 0 || r < 0)
        return false;
    Col = c;
    Row = r;
    return true;
}

// ---------------------------------------------------------------- scrolling

void TSortGrid::ClampScroll()
{
    // The lower bound is the first scrolling row, or the last row when all are fixed: 3 rows with
    // 3 fixed give 2. std::clamp requires MaxTopRow() to be no lower than that.
    FTopRow = std::clamp(FTopRow, std::min(FFixedRows, FRowCount - 1), MaxTopRow());
    FLeftCol = std::clamp(FLeftCol, std::min(FFixedCols, FColCount - 1), MaxLeftCol());
}

// To be called after any change of sizes or counts. Clamping comes first because the scroll bars
// and the editor are then placed from FTopRow and FLeftCol.
void TSortGrid::LayoutChanged()
{
    ClampScroll();
    UpdateScrollBars();
    viewport()->update();
    PlaceEditor();
}

void TSortGrid::UpdateScrollBars()
{
    const bool vert = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool horz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const Qt::ScrollBarPolicy vPolicy = vert ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy hPolicy = horz ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != vPolicy) // setting a policy lays the area out again
        setVerticalScrollBarPolicy(vPolicy);
    if (horizontalScrollBarPolicy() != hPolicy)
        setHorizontalScrollBarPolicy(hPolicy);
    // Changing a bar's range or value can call scrollContentsBy, which reads both bars. Without
    // the flag it could copy the horizontal bar's old value into FLeftCol before that bar is set
    // below.
    FSettingScroll = true;
    QScrollBar* v = verticalScrollBar();
    // The range is in row indexes, not pixels, so the bar's value can be used as FTopRow
    // unchanged.
    v->setRange(std::min(FFixedRows, FRowCount - 1), MaxTopRow());
    v->setValue(FTopRow);
    v->setSingleStep(1);
    // Qt sizes the thumb from the page step; 0 leaves it at its smallest.
    v->setPageStep(FProportionalScrollBars
            ? ProportionalPage(VisibleRowCount(), FFixedRows, FRowCount, v->minimum(), v->maximum())
            : 0);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(std::min(FFixedCols, FColCount - 1), MaxLeftCol());
    h->setValue(FLeftCol);
    h->setSingleStep(1);
    h->setPageStep(FProportionalScrollBars
            ? ProportionalPage(VisibleColCount(), FFixedCols, FColCount, h->minimum(), h->maximum())
            : 0);
    FSettingScroll = false;
}

// The pixel deltas are ignored: the bars count rows and columns of differing sizes, so the new
// position is read from the bars and the whole viewport is repainted.
void TSortGrid::scrollContentsBy(int, int)
{
    if (FSettingScroll)
        return;
    FTopRow = verticalScrollBar()->value();
    FLeftCol = horizontalScrollBar()->value();
    viewport()->update();
    PlaceEditor();
}

void TSortGrid::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    LayoutChanged();
}

void TSortGrid::SetTopRow(int Value)
{
    Value = std::clamp(Value, std::min(FFixedRows, FRowCount - 1), MaxTopRow());
    if (Value == FTopRow)
        return;
    FTopRow = Value;
    // Keeps setValue from coming back through scrollContentsBy. The bar also limits the value to
    // the range it was last given, so a change of layout has to reach UpdateScrollBars before
    // this.
    FSettingScroll = true;
    verticalScrollBar()->setValue(FTopRow);
    FSettingScroll = false;
    viewport()->update();
    PlaceEditor();
}

void TSortGrid::SetLeftCol(int Value)
{
    Value = std::clamp(Value, std::min(FFixedCols, FColCount - 1), MaxLeftCol());
    if (Value == FLeftCol)
        return;
    FLeftCol = Value;
    FSettingScroll = true;
    horizontalScrollBar()->setValue(FLeftCol);
    FSettingScroll = false;
    viewport()->update();
    PlaceEditor();
}

// Scrolls as little as needed on each axis. A fixed row or column causes no scrolling on its axis,
// since it is always in place.
void TSortGrid::ClampInView(int Col, int Row)
{
    if (Row >= FFixedRows) {
        if (Row < FTopRow) {
            SetTopRow(Row);
        } else if (Row > FTopRow + VisibleRowCount() - 1) {
            // Scroll just far enough for the row to be the last one fully in view.
            const int room = viewport()->height() - FixedHeight() + LineWidthH();
            // Walks upward from Row while whole rows still fit. With rows of 20, a line of 1 and
            // room for 80, three rows use 63 and a fourth would need 84, so Row 10 gives top 8. A
            // row taller than the room becomes the top row itself.
            int top = Row, used = FRowHeights[Row] + LineWidthH();
            while (top > FFixedRows && used + FRowHeights[top - 1] + LineWidthH() <= room)
                used += FRowHeights[--top] + LineWidthH();
            SetTopRow(top);
        }
    }
    if (Col >= FFixedCols) {
        if (Col < FLeftCol) {
            SetLeftCol(Col);
        } else if (Col > FLeftCol + VisibleColCount() - 1) {
            // The added line width lets the last column count as fully in view when only its
            // right-hand line falls outside the viewport.
            const int room = viewport()->width() - FixedWidth() + LineWidthV();
            int left = Col, used = FColWidths[Col] + LineWidthV();
            while (left > FFixedCols && used + FColWidths[left - 1] + LineWidthV() <= room)
                used += FColWidths[--left] + LineWidthV();
            SetLeftCol(left);
        }
    }
}

// ---------------------------------------------------------------- invalidation

void TSortGrid::InvalidateCell(int Col, int Row)
{
    if (!isVisible())
        return;
    const QRect r = CellRect(Col, Row);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(0, 0, LineWidthV(), LineWidthH()));
}

void TSortGrid::InvalidateRow(int Row)
{
    if (!isVisible())
        return;
    const int y = RowTop(Row);
    if (y >= 0)
        viewport()->update(QRect(0, y, viewport()->width(), FRowHeights[Row] + LineWidthH()));
}

void TSortGrid::InvalidateCol(int Col)
{
    if (!isVisible())
        return;
    const int x = ColLeft(Col);
    if (x >= 0)
        viewport()->update(QRect(x, 0, FColWidths[Col] + LineWidthV(), viewport()->height()));
}

// The column bounds are not used: each row is repainted across the full width. Limiting the loop
// to the rows in view keeps a selection of thousands of rows cheap.
void TSortGrid::InvalidateGridRect(const TGridRect& R)
{
    if (!isVisible())
        return;
    const int top = std::max(R.Top, FTopRow);
    const int bottom = std::min(R.Bottom, LastVisibleRow());
    for (int r = top; r <= bottom; ++r)
        InvalidateRow(r);
}
