#pragma once
// TSortGrid: the text grid of every table in Vortik (listing, registers, memory, the value
// editor's word). A scroll area that paints only the visible cells itself: fixed rows and
// columns stay in view, and a per-cell format callback decides colours, font, alignment and
// bevel just before each cell is drawn. Rows and columns count from 0 and include the fixed ones.
// One class in five sources: SortGrid.cpp (contents, current cell, selection), SortGridView.cpp
// (geometry, scrolling, invalidation), SortGridPaint.cpp, SortGridInput.cpp (keys, mouse, focus,
// in-place editor) and SortGridRows.cpp (whole-grid operations).
#include "controls/SortGridLogic.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

class QLineEdit;
class QPainter;

enum TCellBevelStyle { cbNone, cbRaised, cbLowered };

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = int;

enum TGridOption {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goDrawFocusSelected = 1 << 5,
    goRowSizing = 1 << 6,
    goColSizing = 1 << 7,
    goRowMoving = 1 << 8,
    goColMoving = 1 << 9,
    goEditing = 1 << 10,
    goTabs = 1 << 11,
    goRowSelect = 1 << 12,
    goAlwaysShowEditor = 1 << 13,
    goThumbTracking = 1 << 14,
};
using TGridOptions = int;
constexpr TGridOptions DefaultGridOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int Col, int Row) const { return Col >= Left && Col <= Right && Row >= Top && Row <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

// Filled with the cell's defaults before each call of OnGetCellFormat; a handler changes
// the drawing by changing these.
struct TFormatOptions {
    QBrush Brush; // Brush.color() is the cell background
    QFont Font;
    QColor FontColor; // colour of the text
    TAlignment AlignmentHorz = taLeftJustify;
    TVertAlignment AlignmentVert = taTopJustify;
    TCellBevelStyle Bevel = cbNone;
    QColor HilightColor; // top and left bevel lines
    QColor ShadowColor;  // bottom and right bevel lines
    bool HideText = false;
};

class TSortGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSortGrid(QWidget* Parent = nullptr);
    ~TSortGrid() override;

    // --- size and contents
    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value); // ignored unless below ColCount
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value); // ignored unless below RowCount
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value); // also resets every column width
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value); // also resets every row height
    int ColWidths(int Col) const;
    void SetColWidths(int Col, int Value);
    int RowHeights(int Row) const;
    void SetRowHeights(int Row, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Out-of-range cells read as empty and ignore writes.
    QString Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const QString& Text);

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value)
    {
        FDefaultDrawing = Value;
        viewport()->update();
    }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value)
    {
        FColor = Value;
        viewport()->update();
    }
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& Value)
    {
        FFixedColor = Value;
        viewport()->update();
    }

    // --- the grid's own properties
    TAlignment AlignmentHorz() const { return FAlignmentHorz; }
    void SetAlignmentHorz(TAlignment Value)
    {
        FAlignmentHorz = Value;
        viewport()->update();
    }
    TVertAlignment AlignmentVert() const { return FAlignmentVert; }
    void SetAlignmentVert(TVertAlignment Value)
    {
        FAlignmentVert = Value;
        viewport()->update();
    }
    bool ClickSorting() const { return FClickSorting; }
    void SetClickSorting(bool Value) { FClickSorting = Value; }
    TCellBevelStyle BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TCellBevelStyle Value)
    {
        FBevelStyle = Value;
        viewport()->update();
    }
    bool ProportionalScrollBars() const { return FProportionalScrollBars; }
    void SetProportionalScrollBars(bool Value)
    {
        FProportionalScrollBars = Value;
        UpdateScrollBars();
    }
    bool ExtendedKeys() const { return FExtendedKeys; }
    void SetExtendedKeys(bool Value) { FExtendedKeys = Value; }
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value); // loads the lines when not empty
    QChar ItemDelimiter() const { return FItemDelimiter; }
    void SetItemDelimiter(QChar Value) { FItemDelimiter = Value; }

    // --- current cell, selection, scrolling
    int Col() const { return FCurrentCol; }
    void SetCol(int Value);
    int Row() const { return FCurrentRow; }
    void SetRow(int Value);
    // The selection always holds the current cell (a whole row with goRowSelect).
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value); // makes its bottom right cell current, no OnSelectCell
    void SelectCells(int Left, int Top, int Right, int Bottom);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int Value);
    int VisibleRowCount() const; // fully visible non-fixed rows
    int VisibleColCount() const;
    // Rectangle of a cell in viewport coordinates; empty when the cell is not in view.
    QRect CellRect(int Col, int Row) const;
    // The cell under a viewport point; false (and -1, -1) when there is none.
    bool MouseToCell(int X, int Y, int& Col, int& Row) const;
    // The index of the character of a cell's text drawn at viewport x, in the
    // font and alignment the format callback gives; -1 when x is off the text.
    int TextIndexAt(int Col, int Row, int X);
    bool EditorMode() const;
    void SetEditorMode(bool Value);

    // --- operations
    void InvalidateCell(int Col, int Row);
    void InvalidateRow(int Row);
    void InvalidateCol(int Col);
    virtual void DeleteColumn(int Col);
    virtual void DeleteRow(int Row);
    virtual void SortColumn(int Col, TSortOptions& SortOptions);
    virtual TSortStyle DetectSortStyle(int Col);
    virtual void UpdateScrollBars();
    virtual void RememberCell();
    virtual void GoToCell(int Col, int Row);
    virtual void Clear(bool IncludeFixed);
    virtual void InsertRow(int Row);
    virtual void InsertColumn(int Col);
    virtual void MoveRow(int FromIndex, int ToIndex);
    virtual void MoveColumn(int FromIndex, int ToIndex);
    virtual void SwapRows(int A, int B);
    virtual void SwapColumns(int A, int B);
    virtual void AutoSizeCol(int Col);
    virtual void AutoSizeColumns(bool IncludeFixed, int Extra);
    virtual void SortByColumn(int Col, TSortOptions SortOptions);
    virtual bool FindText(const QString& Text, int& Col, int& Row) const;
    virtual void LoadFromStrings(const QStringList& Lines, QChar Delimiter);
    virtual void SaveToStrings(QStringList& Lines, QChar Delimiter) const;
    // Plain 8-bit text, one row a line, cells split at ItemDelimiter. False (grid or file
    // untouched) when the file cannot be read or written.
    virtual bool LoadFromFile(const QString& FileName);
    virtual bool SaveToFile(const QString& FileName) const;
    virtual bool OrderListValid() const;
    virtual void RestoreOrder();
    virtual void ValidateCell();

    // --- events (the grid is always the first argument)
    std::function<void(TSortGrid*, int Col, int Row, TGridDrawState, TFormatOptions&)> OnGetCellFormat;
    // After a cell's background and text are drawn; Canvas is set up for the cell.
    std::function<void(TSortGrid*, QPainter& Canvas, int Col, int Row, const QRect&, TGridDrawState)> OnDrawCell;
    std::function<void(TSortGrid*, int Col, int Row, bool& CanSelect)> OnSelectCell;
    std::function<void(TSortGrid*, int Col, int Row, TSortOptions&)> OnClickSort;
    std::function<void(TSortGrid*, int Index)> OnRowInsert, OnRowDelete, OnColumnInsert, OnColumnDelete;
    std::function<void(TSortGrid*)> OnColumnWidthsChanged, OnRowHeightsChanged;
    std::function<void(TSortGrid*, int OldColCount, int OldRowCount)> OnSizeChanged;
    std::function<void(TSortGrid*, int Col, TSortOptions&)> OnBeginSort;
    std::function<void(TSortGrid*, int Col)> OnEndSort;
    std::function<void(TSortGrid*, int Col, int Row, QString& Value, bool& Valid)> OnCellValidate;
    std::function<void(TSortGrid*)> OnClick, OnDblClick;
    // Typed characters; setting Key to 0 swallows it.
    std::function<void(TSortGrid*, QChar& Key)> OnKeyPress;
    // Positions in viewport coordinates, as CellRect and MouseToCell use them.
    std::function<void(TSortGrid*, QMouseEvent*)> OnMouseDown, OnMouseUp;
    // The tooltip of the cell under the mouse at viewport point At; an empty
    // text shows none.
    std::function<QString(TSortGrid*, int Col, int Row, const QPoint& At)> OnCellHint;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

    // Whether a cell may become current: never a fixed one; asks OnSelectCell.
    virtual bool SelectCell(int Col, int Row);
    // Paints one cell: format callback, background, text, draw-cell event, bevel.
    virtual void DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, TGridDrawState State);
    // The draw state of a cell as painting and auto-sizing see it.
    TGridDrawState CellState(int Col, int Row) const;
    // Defaults of the format record for a cell in that state, then the callback.
    void GetCellFormat(int Col, int Row, TGridDrawState State, TFormatOptions& Format);

private:
    // geometry
    int LineWidthV() const; // width of the vertical grid lines
    int LineWidthH() const;
    // The rows and the columns as the layout arithmetic sees them.
    TGridAxis RowAxis() const;
    TGridAxis ColAxis() const;
    int LastVisibleRow() const; // last row at least partly in view
    int LastVisibleCol() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    int RowTop(int Row) const; // viewport y of a row in view, -1 when out of view
    int ColLeft(int Col) const;
    int FixedHeight() const;
    int FixedWidth() const;
    void LayoutChanged(); // sizes, counts or scroll position changed
    void ClampScroll();

    // current cell and selection
    void MoveCurrent(int Col, int Row, bool MoveAnchor, bool Show, bool Ask = true);
    void SetCurrentRaw(int Col, int Row);
    void ClampInView(int Col, int Row);
    void SelectionChanged(const TGridRect& Old);
    void InvalidateGridRect(const TGridRect& R);
    void ResizeCells(int Cols, int Rows);
    void SizeChanged(int OldCols, int OldRows);

    // in-place editing
    void ShowEditor(const QString* Initial = nullptr);
    void HideEditor();
    void PlaceEditor();
    void EditorTextEdited(const QString& Text);
    void Entering();
    void Exiting();
    // While rows or columns are rearranged the editor is not kept shown; Resume restores it.
    bool PauseEditor();
    void ResumeEditor(bool Paused);
    void DoClick(); // validation, then OnClick

    int ColumnBorderAt(int X, int Y) const; // column whose right line lies under the point, or -1
    bool ClickSortAt(QMouseEvent* Event);

    std::vector<std::vector<QString>> FCells; // [row][col]
    std::vector<int> FColWidths, FRowHeights;
    int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
    int FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
    TGridOptions FOptions = DefaultGridOptions;
    TScrollStyle FScrollBars = ssBoth;
    bool FDefaultDrawing = true;
    QColor FColor, FFixedColor;

    TAlignment FAlignmentHorz = taLeftJustify;
    TVertAlignment FAlignmentVert = taTopJustify;
    bool FClickSorting = true;
    TCellBevelStyle FBevelStyle = cbNone;
    bool FProportionalScrollBars = true;
    bool FExtendedKeys = false;
    QStringList FItems;
    QChar FItemDelimiter = QLatin1Char('|');

    int FCurrentCol = 1, FCurrentRow = 1, FAnchorCol = 1, FAnchorRow = 1;
    int FTopRow = 1, FLeftCol = 1;
    bool FSettingScroll = false;
    bool FSelecting = false; // left button held over the cells
    int FSizingCol = -1, FSizingStart = 0, FSizingWidth = 0;

    std::vector<TSortEntry> FOrderList; // the last sort, for RestoreOrder

    QLineEdit* FEditor = nullptr;
    bool FEditorShown = false;
    bool FInside = false; // the grid or its editor holds the focus
    int FRememberedCol = -1, FRememberedRow = -1;
    QString FRememberedText;
    bool FEditChanged = false, FRememberedEditChanged = false;
};
