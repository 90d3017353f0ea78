#pragma once
// The debugger listing on the main window's Debugger tab: one grid row per
// line of the assembled program, with the placed word's address, its
// instruction text, the passes and cycles of its cell, gutter marks for
// breakpoints and the current instruction, and colours that repeat them.
// The rows are data (TListingModel); the grid paints them. Cell changes
// reach it only from a refresh (the memory window relays what the change
// journal recorded), so a step or a run shows its changes once, at its end.
// One class in two sources: DebugListing.cpp (building, refreshing, memory
// changes, commands) and DebugListingGrid.cpp (cell format, marks, mouse).
#include "controls/SortGrid.h"
#include "shell/ListingModel.h"
#include <QFont>
#include <QIcon>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QMouseEvent;
class QPainter;
class TMEditor;
class TMIXAssembler;
class TMIXDebugger;
class TMIXInstruction;
class TMIXMachine;

class TDebugListing : public QObject {
    Q_OBJECT
public:
    // The grid is configured here and stays owned by its parent widget; the
    // machine, the assembler and the editor belong to the main window.
    TDebugListing(
        TSortGrid* Grid, TMIXMachine& Machine, TMIXAssembler& Assembler, TMEditor* Editor, QObject* Owner = nullptr);

    TSortGrid* Grid() const { return FGrid; }
    // The debugger whose line entries the breakpoints are (Toggle Breakpoint,
    // Clear All Breakpoints); not owned. Unset, they are the cells' own flags.
    void SetDebugger(TMIXDebugger* Debugger) { FDebugger = Debugger; }
    // Row of the instruction at the location counter; -1 when there is none.
    int CurrentRow() const { return FCurrentRow; }
    // The cell last selected, clicked or right-clicked; ClickRow is where
    // Toggle Breakpoint acts.
    int ClickCol() const { return FClickCol; }
    int ClickRow() const { return FClickRow; }
    bool GridLeftDown() const { return FGridLeftDown; }

    // What the listing shows, row by row.
    const TListingModel& Model() const { return FModel; }
    // The row that shows the word placed at Address, or -1; read from the
    // model built with the listing, so it always names a row of the grid.
    int RowOfAddress(int Address) const { return FModel.RowOfAddress(Address); }
    // The memory address a row shows, or -1 when it shows none.
    int AddressOfRow(int Row) const { return FModel.AddressOfRow(Row); }

    // The window's own font, for the header row and the two fixed columns.
    QFont WindowFont() const { return FWindowFont; }
    void SetWindowFont(const QFont& Font);

    // The state of a reset window: no current row, no click, no drag.
    void ResetState();
    // Fills the grid from the assembler's program image and the machine's
    // memory, then asks for a refresh of every view.
    void BuildListing();
    // The listing's part of RefreshViews, after the changes were relayed:
    // moves the current-line mark and the cycle bars.
    void RefreshListing();
    // The memory window's relayed change of a cell with a source line
    // (Address 0..3999, ChangeKind of TMIXChangeKind), shown at once; or of
    // the location counter (Address -1), which the refresh that relays it
    // shows next.
    void MemoryChanged(void* Sender, int Address, std::uint8_t ChangeKind);
    // The program image follows the memory cell's word; the row shows it
    // with "Mod" in the gutter and in italics.
    void ShowModifiedWord(int Address, int Row);
    // After going back in a run: a row whose cell holds again the word
    // loaded there (Loaded(Address), as bits) is no longer "Mod".
    void UnmarkRestoredWords(const std::function<std::uint32_t(int Address)>& Loaded);
    // Between the two, the columns are sized once at the end instead of for
    // every modified word or count shown; calls nest.
    void BeginUpdate() { ++FUpdateDepth; }
    void EndUpdate();
    // The source line of the word that the current row's instruction
    // addresses; -1 when there is no such placed word.
    int ReferencedLine() const;

    // The commands that act on the listing; each Can... is the enabling
    // rule apart from the Debugger tab being active.
    bool CanToggleBreakpoint() const;
    // A row with a stop sign loses it, with the debugger's line breakpoint
    // and the conditions on its line; a row without one gets a line
    // breakpoint. A cell the debugger places no line on (an assembler's
    // generated word) keeps a flag of its own.
    void ToggleBreakpoint();
    // Every line breakpoint and every condition on a line go, and every
    // cell's own flag; watchpoints and conditions checked at every step stay.
    void ClearBreakpoints();
    bool CanGotoInstrAddr() const { return ReferencedLine() != -1; }
    void GotoInstrAddr();
    bool CanGotoSourceLine() const;
    void GotoSourceLine();
    // The text of the grid's current cell (for Copy).
    QString CurrentCellText() const;

    // Each row's share of all cycles as a bar under the number in the Cycles
    // column (DebugListingBars.cpp); off at start.
    bool ShowCycleBars() const { return FShowCycleBars; }
    void SetShowCycleBars(bool On);
    // The bar's width in a Cycles cell of the given width: in proportion to
    // the share, at least a pixel for a line that cost anything.
    static int CycleBarWidth(std::int64_t Cycles, std::int64_t TotalCycles, int CellWidth);

    // Brings every view up to date: the main window's RefreshViews.
    std::function<void()> OnRefreshViews;
    // A click on the gutter: executes the main window's Toggle Breakpoint.
    std::function<void()> OnGutterClick;
    // Makes the Editor tab active (Go to Source Line).
    std::function<void()> OnShowEditor;

    // Draws a glyph of the main window's image list centred in a cell.
    static void DrawMark(QPainter& Canvas, const QRect& Cell, int Image);

    // The grid's handlers.
    void GridGetCellFormat(int Col, int Row, TGridDrawState State, TFormatOptions& Format);
    void GridDrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, TGridDrawState State);
    void GridMouseDown(QMouseEvent* Event);
    void GridMouseUp(QMouseEvent* Event);
    void GridSelectCell(int Col, int Row);
    // The tooltip over the source column: the value of the symbol at viewport
    // x and the word it addresses; empty elsewhere.
    QString GridHint(int Col, int Row, int X) const;

    static constexpr int AddressCount = TListingModel::AddressCount;

protected:
    // A grid on a hidden tab has no size of its own yet: the scroll to the
    // current row waits until it is shown.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ScrollToCurrent();
    // Makes the Address cell of the first row with an address the current cell.
    void SelectFirstAddress();
    // Writes a model row into the grid.
    void ShowRow(int Row);
    // The placed word whose row is Row; nullptr for text-only rows.
    TMIXInstruction* WordOfRow(int Row) const;
    bool HasBreakpoint(int Row) const;
    // Each data column fits its widest text plus an "x" and 5 pixels, as the
    // grid's AutoSizeColumns(false, 5) fits them, but cheaply: the address,
    // assembly and source columns from the widths noted per row (a refresh
    // that changed every row measures only those rows), the passes and
    // cycles from their longest number, the widest in any usual font.
    void AutoSize();
    void MeasureRow(int Row);
    // A count of a row's passes or cycles; its column widens when the number
    // has more digits than any before, so no count is ever cut off.
    void SetCount(TListingModel::TColumn Col, int Row, std::int64_t Value);
    void DrawCycleBar(QPainter& Canvas, int Row, const QRect& Rect);
    // The Cycles column's width for its numbers, widened while the bars show
    // so that they have room to differ.
    int CyclesColumnWidth(int NumbersWidth) const;
    // Every bar changes with the total: they are repainted when it does.
    void RefreshCycleBars();

    TSortGrid* FGrid;
    TMIXMachine& FMachine;
    TMIXAssembler& FAssembler;
    TMIXDebugger* FDebugger = nullptr;
    TMEditor* FEditor;
    QFont FWindowFont;

    int FCurrentRow = -1;
    int FClickCol = 0;
    int FClickRow = 0;
    bool FGridLeftDown = false;
    TListingModel FModel;
    bool FScrollPending = false;
    int FUpdateDepth = 0;
    bool FSizePending = false;
    // The widths of each row's texts in columns 2 to 4, in the font the row
    // is drawn in; measured in these two fonts.
    std::vector<std::array<int, 3>> FTextWidths;
    QFont FMeasuredFont, FMeasuredWindowFont;
    // The longest count the passes and cycles columns were fitted to.
    std::array<qsizetype, 2> FCountChars{};
    bool FShowCycleBars = false;
    // The machine's cycles as of the last refresh, like the numbers shown.
    std::int64_t FBarTotal = 0;
};
