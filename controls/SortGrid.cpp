#include "controls/SortGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

TSortGrid::TSortGrid(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    FColor = palette().color(QPalette::Base);
    FFixedColor = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeCells(FColCount, FRowCount);
    FColWidths.assign(FColCount, FDefaultColWidth);
    FRowHeights.assign(FRowCount, FDefaultRowHeight);
    // Without proportional thumbs the page step is 0, so paging through the trough is ours.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (bar->pageStep() != 0)
                return;
            const int page = bar == verticalScrollBar() ? std::max(1, VisibleRowCount()) : std::max(1, VisibleColCount());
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
    FOrderList.clear();
    SizeChanged(FColCount, oldRows);
}

void TSortGrid::SetFixedCols(int Value)
{
    if (Value < 0 || Value >= FColCount || Value == FFixedCols)
        return;
    FFixedCols = Value;
    FLeftCol = std::max(FLeftCol, FFixedCols);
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

int TSortGrid::ColWidths(int Col) const
{
    return Col >= 0 && Col < FColCount ? FColWidths[Col] : 0;
}

void TSortGrid::SetColWidths(int Col, int Value)
{
    if (Col < 0 || Col >= FColCount || Value < 0 || FColWidths[Col] == Value)
        return;
    FColWidths[Col] = Value;
    LayoutChanged();
    if (OnColumnWidthsChanged)
        OnColumnWidthsChanged(this);
}

int TSortGrid::RowHeights(int Row) const
{
    return Row >= 0 && Row < FRowCount ? FRowHeights[Row] : 0;
}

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

// ---------------------------------------------------------------- geometry

int TSortGrid::LineWidthV() const
{
    return FOptions & (goVertLine | goFixedVertLine) ? FGridLineWidth : 0;
}

int TSortGrid::LineWidthH() const
{
    return FOptions & (goHorzLine | goFixedHorzLine) ? FGridLineWidth : 0;
}

int TSortGrid::FixedHeight() const
{
    int h = 0;
    for (int r = 0; r < FFixedRows; ++r)
        h += FRowHeights[r] + LineWidthH();
    return h;
}

int TSortGrid::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < FFixedCols; ++c)
        w += FColWidths[c] + LineWidthV();
    return w;
}

int TSortGrid::RowTop(int Row) const
{
    if (Row < 0 || Row >= FRowCount)
        return -1;
    const int height = viewport()->height();
    int y = 0;
    int r = 0;
    if (Row >= FFixedRows) {
        if (Row < FTopRow)
            return -1;
        y = FixedHeight();
        r = FTopRow;
    }
    for (; r < Row; ++r) {
        y += FRowHeights[r] + LineWidthH();
        if (y >= height)
            return -1;
    }
    return y < height ? y : -1;
}

int TSortGrid::ColLeft(int Col) const
{
    if (Col < 0 || Col >= FColCount)
        return -1;
    const int width = viewport()->width();
    int x = 0;
    int c = 0;
    if (Col >= FFixedCols) {
        if (Col < FLeftCol)
            return -1;
        x = FixedWidth();
        c = FLeftCol;
    }
    for (; c < Col; ++c) {
        x += FColWidths[c] + LineWidthV();
        if (x >= width)
            return -1;
    }
    return x < width ? x : -1;
}

int TSortGrid::LastVisibleRow() const
{
    const int height = viewport()->height();
    int y = FixedHeight();
    int r = FTopRow;
    while (r < FRowCount - 1 && y + FRowHeights[r] + LineWidthH() < height)
        y += FRowHeights[r++] + LineWidthH();
    return r;
}

int TSortGrid::LastVisibleCol() const
{
    const int width = viewport()->width();
    int x = FixedWidth();
    int c = FLeftCol;
    while (c < FColCount - 1 && x + FColWidths[c] + LineWidthV() < width)
        x += FColWidths[c++] + LineWidthV();
    return c;
}

int TSortGrid::VisibleRowCount() const
{
    const int room = viewport()->height() - FixedHeight();
    int n = 0, used = 0;
    for (int r = FTopRow; r < FRowCount; ++r) {
        used += FRowHeights[r] + LineWidthH();
        if (used > room + LineWidthH())
            break;
        ++n;
    }
    return n;
}

int TSortGrid::VisibleColCount() const
{
    const int room = viewport()->width() - FixedWidth();
    int n = 0, used = 0;
    for (int c = FLeftCol; c < FColCount; ++c) {
        used += FColWidths[c] + LineWidthV();
        if (used > room + LineWidthV())
            break;
        ++n;
    }
    return n;
}

int TSortGrid::MaxTopRow() const
{
    const int room = viewport()->height() - FixedHeight();
    int used = 0;
    int r = FRowCount;
    while (r > FFixedRows) {
        const int h = FRowHeights[r - 1] + LineWidthH();
        if (used + h > room + LineWidthH())
            break;
        used += h;
        --r;
    }
    return std::clamp(r, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
}

int TSortGrid::MaxLeftCol() const
{
    const int room = viewport()->width() - FixedWidth();
    int used = 0;
    int c = FColCount;
    while (c > FFixedCols) {
        const int w = FColWidths[c - 1] + LineWidthV();
        if (used + w > room + LineWidthV())
            break;
        used += w;
        --c;
    }
    return std::clamp(c, std::min(FFixedCols, FColCount - 1), FColCount - 1);
}

QRect TSortGrid::CellRect(int Col, int Row) const
{
    const int x = ColLeft(Col);
    const int y = RowTop(Row);
    if (x < 0 || y < 0)
        return QRect();
    return QRect(x, y, FColWidths[Col], FRowHeights[Row]);
}

bool TSortGrid::MouseToCell(int X, int Y, int& Col, int& Row) const
{
    Col = Row = -1;
    if (X < 0 || Y < 0 || X >= viewport()->width() || Y >= viewport()->height())
        return false;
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
    FTopRow = std::clamp(FTopRow, std::min(FFixedRows, FRowCount - 1), MaxTopRow());
    FLeftCol = std::clamp(FLeftCol, std::min(FFixedCols, FColCount - 1), MaxLeftCol());
}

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
    FSettingScroll = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(std::min(FFixedRows, FRowCount - 1), MaxTopRow());
    v->setValue(FTopRow);
    v->setSingleStep(1);
    v->setPageStep(FProportionalScrollBars ? ProportionalPage(VisibleRowCount(), FFixedRows, FRowCount, v->minimum(), v->maximum()) : 0);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(std::min(FFixedCols, FColCount - 1), MaxLeftCol());
    h->setValue(FLeftCol);
    h->setSingleStep(1);
    h->setPageStep(FProportionalScrollBars ? ProportionalPage(VisibleColCount(), FFixedCols, FColCount, h->minimum(), h->maximum()) : 0);
    FSettingScroll = false;
}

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

void TSortGrid::ClampInView(int Col, int Row)
{
    if (Row >= FFixedRows) {
        if (Row < FTopRow) {
            SetTopRow(Row);
        } else if (Row > FTopRow + VisibleRowCount() - 1) {
            // Scroll just far enough for the row to be the last one fully in view.
            const int room = viewport()->height() - FixedHeight() + LineWidthH();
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

void TSortGrid::InvalidateGridRect(const TGridRect& R)
{
    if (!isVisible())
        return;
    const int top = std::max(R.Top, FTopRow);
    const int bottom = std::min(R.Bottom, LastVisibleRow());
    for (int r = top; r <= bottom; ++r)
        InvalidateRow(r);
}

// ---------------------------------------------------------------- current cell and selection

TGridRect TSortGrid::Selection() const
{
    TGridRect r{std::min(FAnchorCol, FCurrentCol), std::min(FAnchorRow, FCurrentRow),
                std::max(FAnchorCol, FCurrentCol), std::max(FAnchorRow, FCurrentRow)};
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
    if (Ask && !SelectCell(Col, Row))
        return;
    const TGridRect old = Selection();
    const bool moved = Col != FCurrentCol || Row != FCurrentRow;
    if (moved && !(FOptions & goAlwaysShowEditor))
        HideEditor();
    FCurrentCol = Col;
    FCurrentRow = Row;
    if (MoveAnchor || !(FOptions & goRangeSelect)) {
        FAnchorCol = Col;
        FAnchorRow = Row;
    }
    if (Show)
        ClampInView(Col, Row);
    SelectionChanged(old);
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

void TSortGrid::GoToCell(int Col, int Row)
{
    Col = std::max(Col, FFixedCols);
    Row = std::max(Row, FFixedRows);
    if (Col < FColCount && Row < FRowCount && SelectCell(Col, Row))
        MoveCurrent(Col, Row, true, true, false);
}

// ---------------------------------------------------------------- painting

TGridDrawState TSortGrid::CellState(int Col, int Row) const
{
    if (Col < FFixedCols || Row < FFixedRows)
        return gdFixed;
    TGridDrawState state = 0;
    if (FInside && Col == FCurrentCol && Row == FCurrentRow)
        state |= gdFocused;
    if (Selection().Contains(Col, Row))
        state |= gdSelected;
    return state;
}

void TSortGrid::GetCellFormat(int Col, int Row, TGridDrawState State, TFormatOptions& Format)
{
    const QPalette& pal = palette();
    Format.Font = font();
    if (State & gdFixed) {
        Format.Brush = QBrush(FFixedColor);
        Format.FontColor = pal.color(QPalette::ButtonText);
    } else if ((State & gdSelected) && (!(State & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)))) {
        Format.Brush = QBrush(pal.color(QPalette::Highlight));
        Format.FontColor = pal.color(QPalette::HighlightedText);
    } else {
        Format.Brush = QBrush(FColor);
        Format.FontColor = pal.color(QPalette::Text);
    }
    Format.AlignmentHorz = FAlignmentHorz;
    Format.AlignmentVert = FAlignmentVert;
    Format.Bevel = FBevelStyle;
    switch (FBevelStyle) {
    case cbRaised:
        Format.HilightColor = pal.color(QPalette::Light);
        Format.ShadowColor = pal.color(QPalette::Dark);
        break;
    case cbLowered:
        Format.HilightColor = pal.color(QPalette::Dark);
        Format.ShadowColor = pal.color(QPalette::Light);
        break;
    default:
        Format.HilightColor = Format.ShadowColor = pal.color(QPalette::Base);
    }
    Format.HideText = false;
    if (OnGetCellFormat)
        OnGetCellFormat(this, Col, Row, State, Format);
}

void TSortGrid::DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, TGridDrawState State)
{
    TFormatOptions fmt;
    GetCellFormat(Col, Row, State, fmt);
    if (!FDefaultDrawing) {
        if (OnDrawCell)
            OnDrawCell(this, Canvas, Col, Row, Rect, State);
        return;
    }
    Canvas.fillRect(Rect, fmt.Brush);
    Canvas.setFont(fmt.Font);
    const QString& text = FCells[Row][Col];
    if (!fmt.HideText && !text.isEmpty()) {
        const QFontMetrics fm = Canvas.fontMetrics();
        const int dx = HorzTextOffset(fmt.AlignmentHorz, Rect.width(), fm.horizontalAdvance(text));
        const int dy = VertTextOffset(fmt.AlignmentVert, Rect.height(), fm.height());
        Canvas.save();
        Canvas.setClipRect(Rect);
        Canvas.setPen(fmt.FontColor);
        Canvas.drawText(Rect.left() + dx, Rect.top() + dy + fm.ascent(), text);
        Canvas.restore();
    }
    Canvas.setPen(fmt.FontColor);
    Canvas.setBrush(fmt.Brush);
    if (OnDrawCell)
        OnDrawCell(this, Canvas, Col, Row, Rect, State);
    if (fmt.Bevel != cbNone && !(State & gdFixed)) {
        const int l = Rect.left(), t = Rect.top(), r = Rect.right(), b = Rect.bottom();
        if (FOptions & goFixedVertLine)
            Canvas.fillRect(QRect(r, t, 1, Rect.height()), fmt.ShadowColor);
        if (FOptions & goFixedHorzLine)
            Canvas.fillRect(QRect(l, b, Rect.width(), 1), fmt.ShadowColor);
        if (FOptions & goFixedVertLine)
            Canvas.fillRect(QRect(l, t, 1, Rect.height()), fmt.HilightColor);
        if (FOptions & goFixedHorzLine)
            Canvas.fillRect(QRect(l, t, Rect.width(), 1), fmt.HilightColor);
    }
}

void TSortGrid::paintEvent(QPaintEvent* Event)
{
    QPainter p(viewport());
    const QRect clip = Event->rect();
    const int width = viewport()->width(), height = viewport()->height();
    const int lineV = LineWidthV(), lineH = LineWidthH();
    const QColor fixedLine = palette().color(QPalette::Shadow);
    const QColor normalLine = palette().color(QPalette::Midlight).darker(110);
    int right = 0;
    for (int c = 0; c < FColCount && right < width; ++c) {
        if (c == FFixedCols)
            c = FLeftCol;
        right += FColWidths[c] + lineV;
    }
    int y = 0;
    for (int r = 0; r < FRowCount && y < height; ++r) {
        if (r == FFixedRows)
            r = FTopRow;
        const int h = FRowHeights[r];
        const int rowBottom = y + h + lineH;
        if (rowBottom > clip.top() && y <= clip.bottom()) {
            int x = 0;
            for (int c = 0; c < FColCount && x < width; ++c) {
                if (c == FFixedCols)
                    c = FLeftCol;
                const int w = FColWidths[c];
                if (x + w + lineV > clip.left() && x <= clip.right()) {
                    const QRect cell(x, y, w, h);
                    const TGridDrawState state = CellState(c, r);
                    DrawCell(p, c, r, cell, state);
                    const bool fixed = state & gdFixed;
                    if (fixed && FDefaultDrawing) {
                        p.fillRect(QRect(x, y, w, 1), palette().color(QPalette::Light));
                        p.fillRect(QRect(x, y, 1, h), palette().color(QPalette::Light));
                        p.fillRect(QRect(x + w - 1, y, 1, h), palette().color(QPalette::Mid));
                        p.fillRect(QRect(x, y + h - 1, w, 1), palette().color(QPalette::Mid));
                    }
                    if ((state & gdFocused) && FDefaultDrawing && !(FOptions & goRowSelect) && !FEditorShown) {
                        QPen pen(palette().color(QPalette::Text));
                        pen.setStyle(Qt::DotLine);
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(cell.adjusted(0, 0, -1, -1));
                    }
                    const bool vLine = fixed ? FOptions & goFixedVertLine : FOptions & goVertLine;
                    const bool hLine = fixed ? FOptions & goFixedHorzLine : FOptions & goHorzLine;
                    const QColor& line = fixed ? fixedLine : normalLine;
                    if (lineV)
                        p.fillRect(QRect(x + w, y, lineV, h + lineH), vLine ? line : FColor);
                    if (lineH)
                        p.fillRect(QRect(x, y + h, w + lineV, lineH), hLine ? line : FColor);
                }
                x += w + lineV;
            }
        }
        y = rowBottom;
    }
    const int bottom = y;
    // The area beyond the last column and row shows the grid's colour.
    if (right < width)
        p.fillRect(QRect(right, 0, width - right, height).intersected(clip), FColor);
    if (bottom < height)
        p.fillRect(QRect(0, bottom, width, height - bottom).intersected(clip), FColor);
}
