/*
 * Holds the grid's texts, sizes, current cell and selection and keeps them in step as they change.
 * The count setters lower the fixed count if needed, resize the stored lists and call SizeChanged,
 * which pulls the current cell and anchor back into range, lays out again and reports the new
 * size. The selection is not stored; Selection works it out from the anchor and the current cell.
 * SetCol, SetRow, GoToCell and the key and mouse handlers go through MoveCurrent, which clamps,
 * may ask OnSelectCell and repaints what changed. These setters keep each fixed count below its
 * total.
 */
#include "controls/SortGrid.h"

#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

TSortGrid::TSortGrid(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    FColor = palette().color(QPalette::Base);
    FFixedColor = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    // Move events are needed with no button held, so that mouseMoveEvent can show the sizing
    // cursor over a column line.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeCells(FColCount, FRowCount);
    FColWidths.assign(FColCount, FDefaultColWidth);
    FRowHeights.assign(FRowCount, FDefaultRowHeight);
    // Without proportional thumbs the page step is 0, so paging through the trough is ours.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // actionTriggered comes after the slider position is set but before the value follows, so
        // a position set here takes effect. With 10 visible rows the slider moves by 10; the
        // minimum of 1 keeps paging alive when no row fits completely.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (bar->pageStep() != 0)
                return;
            const int page =
                bar == verticalScrollBar() ? std::max(1, VisibleRowCount()) : std::max(1, VisibleColCount());
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(bar->sliderPosition() + page);
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(bar->sliderPosition() - page);
        });
    }
    SetOptions(FOptions);
    LayoutChanged();
}

TSortGrid::~TSortGrid() = default;

// ---------------------------------------------------------------- size and contents

void TSortGrid::ResizeCells(int Cols, int Rows)
{
    FCells.resize(Rows);
    for (auto& row : FCells)
        row.resize(Cols);
}

void TSortGrid::SizeChanged(int OldCols, int OldRows)
{
    // std::clamp needs a lower bound not above the upper one, hence the inner min. After shrinking
    // from 5 columns to 3, a current column 4 becomes 2.
    FCurrentCol = std::clamp(FCurrentCol, std::min(FFixedCols, FColCount - 1), FColCount - 1);
    FCurrentRow = std::clamp(FCurrentRow, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
    FAnchorCol = std::clamp(FAnchorCol, std::min(FFixedCols, FColCount - 1), FColCount - 1);
    FAnchorRow = std::clamp(FAnchorRow, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
    LayoutChanged();
    if (OldCols != FColCount || OldRows != FRowCount) {
        if (OnSizeChanged)
            OnSizeChanged(this, OldCols, OldRows);
    }
}

void TSortGrid::SetColCount(int Value)
{
    Value = std::max(1, Value);
    if (Value == FColCount)
        return;
    const int oldCols = FColCount;
    // At least one column stays unfixed: going down to 2 columns with 2 fixed leaves 1 fixed, and
    // going down to 1 leaves none.
    if (FFixedCols >= Value)
        FFixedCols = Value - 1;
    FColCount = Value;
    ResizeCells(FColCount, FRowCount);
    FColWidths.resize(Value, FDefaultColWidth);
    SizeChanged(oldCols, FRowCount);
}

void TSortGrid::SetRowCount(int Value)
{
    Value = std::max(1, Value);
    if (Value == FRowCount)
        return;
    const int oldRows = FRowCount;
    if (FFixedRows >= Value)
        FFixedRows = Value - 1;
    FRowCount = Value;
    ResizeCells(FColCount, FRowCount);
    FRowHeights.resize(Value, FDefaultRowHeight);
    // The stored order describes the former number of rows, so it cannot be applied to the new
    // ones.
    FOrderList.clear();
    SizeChanged(FColCount, oldRows);
}

void TSortGrid::SetFixedCols(int Value)
{
    if (Value < 0 || Value >= FColCount || Value == FFixedCols)
        return;
    FFixedCols = Value;
    FLeftCol = std::max(FLeftCol, FFixedCols);
    // OnSelectCell is not asked, because the current cell has to leave the fixed area whatever the
    // answer. The selection shrinks to that cell.
    MoveCurrent(std::max(FCurrentCol, FFixedCols), FCurrentRow, true, false, false);
    SizeChanged(FColCount, FRowCount);
}

void TSortGrid::SetFixedRows(int Value)
{
    if (Value < 0 || Value >= FRowCount || Value == FFixedRows)
        return;
    FFixedRows = Value;
    FTopRow = std::max(FTopRow, FFixedRows);
    MoveCurrent(FCurrentCol, std::max(FCurrentRow, FFixedRows), true, false, false);
    SizeChanged(FColCount, FRowCount);
}

void TSortGrid::SetDefaultColWidth(int Value)
{
    FDefaultColWidth = std::max(0, Value);
    FColWidths.assign(FColCount, FDefaultColWidth);
    LayoutChanged();
    if (OnColumnWidthsChanged)
        OnColumnWidthsChanged(this);
}

void TSortGrid::SetDefaultRowHeight(int Value)
{
    FDefaultRowHeight = std::max(0, Value);
    FRowHeights.assign(FRowCount, FDefaultRowHeight);
    LayoutChanged();
    if (OnRowHeightsChanged)
        OnRowHeightsChanged(this);
}

int TSortGrid::ColWidths(int Col) const { return Col >= 0 && Col < FColCount ? FColWidths[Col] : 0; }

void TSortGrid::SetColWidths(int Col, int Value)
{
    if (Col < 0 || Col >= FColCount || Value < 0 || FColWidths[Col] == Value)
        return;
    FColWidths[Col] = Value;
    LayoutChanged();
    if (OnColumnWidthsChanged)
        OnColumnWidthsChanged(this);
}

int TSortGrid::RowHeights(int Row) const { return Row >= 0 && Row < FRowCount ? FRowHeights[Row] : 0; }

void TSortGrid::SetRowHeights(int Row, int Value)
{
    if (Row < 0 || Row >= FRowCount || Value < 0 || FRowHeights[Row] == Value)
        return;
    FRowHeights[Row] = Value;
    LayoutChanged();
    if (OnRowHeightsChanged)
        OnRowHeightsChanged(this);
}

void TSortGrid::SetGridLineWidth(int Value)
{
    FGridLineWidth = std::max(0, Value);
    LayoutChanged();
}

QString TSortGrid::Cells(int Col, int Row) const
{
    if (Col < 0 || Col >= FColCount || Row < 0 || Row >= FRowCount)
        return QString();
    return FCells[Row][Col];
}

void TSortGrid::SetCells(int Col, int Row, const QString& Text)
{
    if (Col < 0 || Col >= FColCount || Row < 0 || Row >= FRowCount)
        return;
    QString& cell = FCells[Row][Col];
    if (cell == Text)
        return;
    cell = Text;
    InvalidateCell(Col, Row);
    // Text set by code must reach an open editor too, or the next keystroke would write the
    // editor's old text back over it. Equal text is left alone, as setText would move the text
    // cursor.
    if (FEditorShown && Col == FCurrentCol && Row == FCurrentRow && FEditor->text() != Text)
        FEditor->setText(Text);
}

void TSortGrid::SetOptions(TGridOptions Value)
{
    FOptions = Value;
    verticalScrollBar()->setTracking(FOptions & goThumbTracking);
    horizontalScrollBar()->setTracking(FOptions & goThumbTracking);
    if (!(FOptions & goEditing))
        HideEditor();
    // Moving to the same cell applies the new options: goRowSelect takes the current column to the
    // first unfixed one, and a range shrinks to the current cell.
    MoveCurrent(FCurrentCol, FCurrentRow, true, false, false);
    LayoutChanged();
    if ((FOptions & goEditing) && (FOptions & goAlwaysShowEditor))
        ShowEditor();
}

void TSortGrid::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    UpdateScrollBars();
}

void TSortGrid::SetItems(const QStringList& Value)
{
    FItems = Value;
    if (!FItems.isEmpty())
        LoadFromStrings(FItems, FItemDelimiter);
}
// ---------------------------------------------------------------- current cell and selection

TGridRect TSortGrid::Selection() const
{
    // The anchor may lie on either side of the current cell: anchor column 3, row 5 and current
    // column 1, row 2 give columns 1 to 3 and rows 2 to 5.
    TGridRect r{std::min(FAnchorCol, FCurrentCol), std::min(FAnchorRow, FCurrentRow), std::max(FAnchorCol, FCurrentCol),
        std::max(FAnchorRow, FCurrentRow)};
    if (FOptions & goRowSelect) {
        r.Left = std::min(FFixedCols, FColCount - 1);
        r.Right = FColCount - 1;
    }
    return r;
}

bool TSortGrid::SelectCell(int Col, int Row)
{
    if (Col < FFixedCols || Row < FFixedRows || Col >= FColCount || Row >= FRowCount)
        return false;
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, Col, Row, can);
    return can;
}

void TSortGrid::MoveCurrent(int Col, int Row, bool MoveAnchor, bool Show, bool Ask)
{
    Col = std::clamp(Col, std::min(FFixedCols, FColCount - 1), FColCount - 1);
    Row = std::clamp(Row, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
    if (FOptions & goRowSelect)
        Col = std::min(FFixedCols, FColCount - 1);
    // A refusal returns before the state changes, so current cell, anchor and editor stay as they
    // were.
    if (Ask && !SelectCell(Col, Row))
        return;
    const TGridRect old = Selection();
    const bool moved = Col != FCurrentCol || Row != FCurrentRow;
    // Done while the old cell is still current, since HideEditor repaints the current cell.
    if (moved && !(FOptions & goAlwaysShowEditor))
        HideEditor();
    FCurrentCol = Col;
    FCurrentRow = Row;
    // A stretched selection leaves the anchor behind. Without goRangeSelect the anchor follows,
    // which keeps the selection to one cell or row.
    if (MoveAnchor || !(FOptions & goRangeSelect)) {
        FAnchorCol = Col;
        FAnchorRow = Row;
    }
    if (Show)
        ClampInView(Col, Row);
    SelectionChanged(old);
    // An editor still shown here is a permanent one; it is loaded with the new cell's text and
    // moved there.
    if (moved && FEditorShown)
        ShowEditor();
}

void TSortGrid::SelectionChanged(const TGridRect& Old)
{
    const TGridRect now = Selection();
    if (Old == now)
        return;
    InvalidateGridRect(Old);
    InvalidateGridRect(now);
}

void TSortGrid::SetCol(int Value)
{
    if (Value >= 0 && Value < FColCount && Value != FCurrentCol)
        MoveCurrent(Value, FCurrentRow, true, true);
}

void TSortGrid::SetRow(int Value)
{
    if (Value >= 0 && Value < FRowCount && Value != FCurrentRow)
        MoveCurrent(FCurrentCol, Value, true, true);
}

// Does not scroll to the new cell. The corners may come in either order, since Selection sorts
// them.
void TSortGrid::SetSelection(const TGridRect& Value)
{
    const TGridRect old = Selection();
    const int minCol = std::min(FFixedCols, FColCount - 1), minRow = std::min(FFixedRows, FRowCount - 1);
    FAnchorCol = std::clamp(Value.Left, minCol, FColCount - 1);
    FAnchorRow = std::clamp(Value.Top, minRow, FRowCount - 1);
    FCurrentCol = std::clamp(Value.Right, minCol, FColCount - 1);
    FCurrentRow = std::clamp(Value.Bottom, minRow, FRowCount - 1);
    if (FOptions & goRowSelect)
        FCurrentCol = minCol;
    if (!(FOptions & goAlwaysShowEditor))
        HideEditor();
    SelectionChanged(old);
}

void TSortGrid::SelectCells(int Left, int Top, int Right, int Bottom)
{
    SetSelection(TGridRect{Left, Top, Right, Bottom});
}

// Fixed positions are raised to the first unfixed one, while positions past the end are ignored,
// not clamped. SelectCell is asked here, so MoveCurrent is told not to ask a second time.
void TSortGrid::GoToCell(int Col, int Row)
{
    Col = std::max(Col, FFixedCols);
    Row = std::max(Row, FFixedRows);
    if (Col < FColCount && Row < FRowCount && SelectCell(Col, Row))
        MoveCurrent(Col, Row, true, true, false);
}
