// TDebugListing: building the listing, the refresh, memory changes and the
// commands that act on the listing.
#include "shell/DebugListing.h"
#include "shell/Fonts.h"
#include "assembler/MIXAssembler.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "controls/MEditor.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "model/Globals.h"
#include "model/MIXProgram.h"
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

namespace {

// The least height of a row in pixels; eventFilter raises it for a taller font.
constexpr int ListingRowHeight = 21;
using enum TListingModel::TColumn;

} // namespace

// Sets up seven columns, two of them fixed, and routes the grid's events to this object's
// handlers. The lambdas hold this, so the listing has to live as long as the grid can still call
// them.
TDebugListing::TDebugListing(
    TSortGrid* Grid, TMIXMachine& Machine, TMIXAssembler& Assembler, TMEditor* Editor, QObject* Owner)
    : QObject(Owner), FGrid(Grid), FMachine(Machine), FAssembler(Assembler), FEditor(Editor)
{
    SetWindowFont(QApplication::font());
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->SetColCount(7);
    FGrid->SetRowCount(2);
    FGrid->SetFixedCols(2);
    FGrid->SetFixedRows(1);
    FGrid->SetDefaultRowHeight(ListingRowHeight);
    const int widths[] = {49, 27, 76, 94, 64, 64, 64};
    for (int c = 0; c < 7; ++c)
        FGrid->SetColWidths(c, widths[c]);
    FGrid->setFont(DefaultFixedFont());
    FGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing |
        goThumbTracking);
    FGrid->SetAlignmentHorz(taCenter);
    FGrid->SetAlignmentVert(taMiddle);
    FGrid->SetClickSorting(false);
    FGrid->SetProportionalScrollBars(false);
    // The bars part the seven header texts; the second is empty because the gutter has no title.
    FGrid->SetItems({QStringLiteral("Line #||Address|Assembly|Source Code|Passes|Cycles")});
    FGrid->SetRowCount(2);

    // Brings the grid's Show and FontChange events to eventFilter, which does the delayed scroll
    // and the refitting.
    FGrid->installEventFilter(this);
    FGrid->OnGetCellFormat = [this](TSortGrid*, int Col, int Row, TGridDrawState State, TFormatOptions& Format) {
        GridGetCellFormat(Col, Row, State, Format);
    };
    FGrid->OnDrawCell = [this](TSortGrid*, QPainter& Canvas, int Col, int Row, const QRect& Rect,
                            TGridDrawState State) { GridDrawCell(Canvas, Col, Row, Rect, State); };
    FGrid->OnMouseDown = [this](TSortGrid*, QMouseEvent* Event) { GridMouseDown(Event); };
    FGrid->OnMouseUp = [this](TSortGrid*, QMouseEvent* Event) { GridMouseUp(Event); };
    FGrid->OnSelectCell = [this](TSortGrid*, int Col, int Row, bool&) { GridSelectCell(Col, Row); };
    FGrid->OnCellHint = [this](TSortGrid*, int Col, int Row, const QPoint& At) { return GridHint(Col, Row, At.x()); };
}

void TDebugListing::SetWindowFont(const QFont& Font)
{
    // Every property counts as set: a painter would otherwise fill the
    // unset ones from the grid's own font.
    FWindowFont = Font;
    FWindowFont.setResolveMask(QFont::AllPropertiesResolved);
    FGrid->viewport()->update();
}

void TDebugListing::ResetState()
{
    FCurrentRow = -1;
    FGridLeftDown = false;
    FClickCol = 0;
    // Row 0 is the header, so CanToggleBreakpoint says no until a row has been chosen.
    FClickRow = 0;
}

void TDebugListing::ShowRow(int Row)
{
    // Clearing the grid left its two fixed columns as they were; of the
    // others only the cells that show something are written.
    FGrid->SetCells(colLine, Row, FModel.CellText(colLine, Row));
    FGrid->SetCells(colGutter, Row, FModel.CellText(colGutter, Row));
    // Skipping empty texts works only on cleared cells; on a filled row the old text would stay.
    for (int c = colAddress; c <= colCycles; ++c)
        if (QString text = FModel.CellText(c, Row); !text.isEmpty())
            FGrid->SetCells(c, Row, text);
}

// Fills the model first and the grid from it, since ShowRow takes its texts from the model: one
// row per source line, then the assembled words laid over these rows. Selection and column widths
// follow once the rows exist, and OnRefreshViews comes last, when model and grid agree.
void TDebugListing::BuildListing()
{
    const TMIXProgram& program = FAssembler.Program();
    const TMIXInstructionList& words = program.Instructions();
    const TMIXLineList& source = program.Lines();
    const int lines = source.Count();
    FModel.Reset(lines);
    for (int line = 0; line < lines; ++line)
        FModel.Row(line + 1).Text = ToQString(ListingText(source.Line(line)));
    // Words come in assembly order, which is the order of their lines, at
    // most one per line; the lines between them are text-only rows.
    int previous = -1;
    for (int i = 0; i < words.Count(); ++i) {
        const TMIXInstruction& word = *words.Items(i);
        const int line = word.SourceLine();
        if (line <= previous || line >= lines)
            continue; // not a line of this image: nothing to show it on
        previous = line;
        const int row = line + 1;
        FModel.Place(row, word.Address());
        TListingRow& placed = FModel.Row(row);
        placed.Word = ToQString(InstructionText(word.Word()));
        if (placed.Counted) {
            const TMIXMemoryCell& cell = FMachine.Memory().Cell(placed.Address);
            placed.Passes = cell.PassCount();
            placed.Cycles = cell.Cycles();
        }
    }

    FGrid->Clear(false);
    FGrid->SetRowCount(FModel.RowCount());
    for (int r = 1; r < FModel.RowCount(); ++r)
        ShowRow(r);
    SelectFirstAddress();
    // AutoSize measures again only when the row count or a font differs, so a new program with as
    // many rows as the old one would otherwise keep the old widths.
    FTextWidths.clear(); // measured afresh
    AutoSize();
    if (OnRefreshViews)
        OnRefreshViews();
}

void TDebugListing::SelectFirstAddress()
{
    // The first row with an address, not the empty cell of a comment above it;
    // chosen without a select-cell event, so Toggle Breakpoint still waits
    // for the person to choose a row.
    int row = FGrid->FixedRows();
    // When no row has an address, the first row below the header stays the choice.
    for (int r = row; r < FGrid->RowCount(); ++r)
        if (AddressOfRow(r) != -1) {
            row = r;
            break;
        }
    FGrid->SetSelection(TGridRect{colAddress, row, colAddress, row});
}

// Moves the current-line mark by repainting the row it leaves and the row it reaches. Going from
// row 5 to row 8 invalidates just these two; a location counter on a cell without a row leaves no
// current row and scrolls nothing.
void TDebugListing::RefreshListing()
{
    if (FCurrentRow != -1)
        FGrid->InvalidateRow(FCurrentRow);
    FCurrentRow = RowOfAddress(FMachine.CPU().LC().Value());
    if (FCurrentRow != -1) {
        FGrid->InvalidateRow(FCurrentRow);
        if (FGrid->isVisible())
            ScrollToCurrent();
        else
            FScrollPending = true;
    }
    RefreshCycleBars();
}

void TDebugListing::EndUpdate()
{
    // The depth drops before AutoSize runs, which would otherwise just note the request again.
    // Only the outermost call sizes the columns, and only if something asked for it meanwhile; a
    // surplus call leaves the depth at 0.
    if (FUpdateDepth > 0 && --FUpdateDepth == 0 && FSizePending)
        AutoSize();
}

void TDebugListing::ScrollToCurrent()
{
    FScrollPending = false;
    // A row already in view stays where it is: with top row 10 and 20 visible rows, row 29 doesn't
    // scroll and row 30 becomes the top row. The test for -1 matters to a delayed scroll, as the
    // current row may be gone by the time the grid is shown.
    if (FCurrentRow != -1 &&
        (FCurrentRow >= FGrid->TopRow() + FGrid->VisibleRowCount() || FCurrentRow < FGrid->TopRow()))
        FGrid->SetTopRow(FCurrentRow);
}

bool TDebugListing::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FGrid && Event->type() == QEvent::Show && FScrollPending)
        ScrollToCurrent();
    // A new font (the Options dialog's) needs columns fitted to it, and rows
    // taller than the usual 21 pixels when its lines are.
    if (Watched == FGrid && Event->type() == QEvent::FontChange) {
        // A font 24 pixels high gives rows of 26, one of 15 keeps the 21. AutoSize then finds the
        // font changed and measures the rows again.
        FGrid->SetDefaultRowHeight(std::max(ListingRowHeight, QFontMetrics(FGrid->font()).height() + 2));
        AutoSize();
    }
    // The events are only watched: QObject's own filter returns false, so the grid still handles
    // them.
    return QObject::eventFilter(Watched, Event);
}

void TDebugListing::MemoryChanged(void*, int Address, std::uint8_t ChangeKind)
{
    const int row = RowOfAddress(Address);
    if (row == -1)
        return; // the location counter, or a cell no row shows
    // Counts and words go through the model to the grid. A breakpoint change just repaints the
    // row, as HasBreakpoint reads the flag from the cell itself. Kinds without a case, such as
    // ckLock, change nothing here.
    switch (ChangeKind) {
    case ckPassCount: SetCount(colPasses, row, FMachine.Memory().Cell(Address).PassCount()); break;
    case ckCycles: SetCount(colCycles, row, FMachine.Memory().Cell(Address).Cycles()); break;
    case ckBreakpoint: FGrid->InvalidateRow(row); break;
    case ckValue: ShowModifiedWord(Address, row); break;
    default: break;
    }
}

void TDebugListing::ShowModifiedWord(int Address, int Row)
{
    TMIXInstruction* placed = RowOfAddress(Address) == -1 ? nullptr : WordOfRow(RowOfAddress(Address));
    if (!placed)
        return;
    // The program image is updated first, then the model row, then the grid. Without this step
    // ReferencedLine, which reads the image through WordOfRow, would still follow the word as
    // assembled.
    placed->Word().Assign(FMachine.Memory().Peek(Address));
    TListingRow& row = FModel.Row(Row);
    row.Word = ToQString(InstructionText(placed->Word()));
    row.Modified = true;
    FGrid->SetCells(colAssembly, Row, row.Word);
    FGrid->SetCells(colGutter, Row, FModel.CellText(colGutter, Row));
    // Every data cell of the row turns italic, not only those whose text changed.
    FGrid->InvalidateRow(Row);
    // The widths can be missing, for instance when BuildListing ran inside BeginUpdate and its
    // AutoSize was put off. Nothing needs correcting then, since the next AutoSize to run measures
    // every row.
    if (Row < static_cast<int>(FTextWidths.size()))
        MeasureRow(Row);
    AutoSize();
}

void TDebugListing::AutoSize()
{
    if (FUpdateDepth > 0) {
        FSizePending = true;
        return;
    }
    FSizePending = false;
    const int rows = FGrid->RowCount();
    // Measuring is the costly part, so the stored widths are used again while the row count and
    // both fonts are the same. A row whose text or slant changes in between has to be passed to
    // MeasureRow by the code that changes it.
    if (static_cast<int>(FTextWidths.size()) != rows || FMeasuredFont != FGrid->font() ||
        FMeasuredWindowFont != FWindowFont) {
        FMeasuredFont = FGrid->font();
        FMeasuredWindowFont = FWindowFont;
        FTextWidths.assign(static_cast<size_t>(rows), {});
        for (int r = 0; r < rows; ++r)
            MeasureRow(r);
    }
    const int x = QFontMetrics(FGrid->font()).horizontalAdvance(QLatin1Char('x'));
    // Columns colAddress to colAddress + 2, header included, as row 0 has its widths stored too. A
    // widest text of 80 pixels and an "x" of 8 make a column of 93.
    for (int c = 0; c < 3; ++c) {
        int widest = 0;
        for (const auto& widths : FTextWidths)
            widest = std::max(widest, widths[static_cast<size_t>(c)]);
        FGrid->SetColWidths(colAddress + c, widest + x + 5);
    }
    for (const TListingModel::TColumn c : {colPasses, colCycles}) {
        int longest = 0; // the row of the longest count; the header when there is none
        const int chars = FModel.LongestCount(c, longest);
        int widest = QFontMetrics(FWindowFont).horizontalAdvance(FModel.CellText(c, 0));
        if (longest > 0) {
            QFont font = FGrid->font();
            font.setItalic(FModel.Row(longest).Modified);
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(FModel.CellText(c, longest)));
        }
        // SetCount compares new texts with this length: in a column fitted to four characters a
        // fifth one calls for a resize, another text of four doesn't.
        FCountChars[static_cast<size_t>(c - colPasses)] = chars;
        FGrid->SetColWidths(c, c == colCycles ? CyclesColumnWidth(widest + x + 5) : widest + x + 5);
    }
}

void TDebugListing::UnmarkRestoredWords(const std::function<std::uint32_t(int Address)>& Loaded)
{
    bool unmarked = false;
    for (int r = FGrid->FixedRows(); r < FModel.RowCount(); ++r) {
        TListingRow& row = FModel.Row(r);
        // Placed is tested before the address is used. The comparison is by bits, sign included,
        // so +0 and -0 count as different words.
        if (!row.Modified || !row.Placed || FMachine.Memory().Peek(row.Address).Bits() != Loaded(row.Address))
            continue;
        row.Modified = false;
        FGrid->SetCells(colGutter, r, FModel.CellText(colGutter, r));
        FGrid->InvalidateRow(r);
        // The row goes from italic back to upright, which can change the width of its texts.
        if (r < static_cast<int>(FTextWidths.size()))
            MeasureRow(r);
        unmarked = true;
    }
    if (unmarked)
        AutoSize();
}

// Stores the widths of the row's three text columns in the font that fits the row: the window's
// for the header, the grid's for the rest, in italics for a modified word. FTextWidths must
// already have an entry for Row; AutoSize creates the entries and the other callers check for
// them.
void TDebugListing::MeasureRow(int Row)
{
    QFont font = Row < FGrid->FixedRows() ? FWindowFont : FGrid->font();
    if (Row >= FGrid->FixedRows() && FModel.Row(Row).Modified)
        font.setItalic(true);
    const QFontMetrics metrics(font);
    auto& widths = FTextWidths[static_cast<size_t>(Row)];
    for (int c = 0; c < 3; ++c) {
        const QString text = FModel.CellText(colAddress + c, Row);
        widths[static_cast<size_t>(c)] = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    }
}

void TDebugListing::SetCount(TListingModel::TColumn Col, int Row, std::int64_t Value)
{
    TListingRow& row = FModel.Row(Row);
    (Col == colPasses ? row.Passes : row.Cycles) = Value;
    // Read after the model has the new value, because CellText makes its text from the model. The
    // grid gets it even when it is empty, unlike in ShowRow, so an old number can't stay.
    const QString text = FModel.CellText(Col, Row);
    FGrid->SetCells(Col, Row, text);
    if (text.size() > FCountChars[static_cast<size_t>(Col - colPasses)])
        AutoSize();
}

// Goes from the row to its address and from there to the assembler's program. The pointer leads
// into the program image and is no copy: ShowModifiedWord writes through it.
TMIXInstruction* TDebugListing::WordOfRow(int Row) const
{
    const int address = AddressOfRow(Row);
    return address == -1 ? nullptr : FAssembler.Program().Instructions().AtAddress(address);
}

bool TDebugListing::HasBreakpoint(int Row) const
{
    const int address = AddressOfRow(Row);
    return address != -1 && FMachine.Memory().Cell(address).Breakpoint();
}

int TDebugListing::ReferencedLine() const
{
    const TMIXInstruction* word = WordOfRow(FGrid->Row());
    if (!word)
        return -1;
    // Field (0:2) is the sign and the first two bytes, the address part of a MIX instruction. No
    // index register is added: LDA 100,1 leads to the row of cell 100.
    const int row = RowOfAddress(word->Word().GetField(0, 2));
    return row == -1 ? -1 : row - 1;
}

bool TDebugListing::CanToggleBreakpoint() const { return FClickRow >= 1 && AddressOfRow(FClickRow) != -1; }

void TDebugListing::ToggleBreakpoint()
{
    const int address = AddressOfRow(FClickRow);
    if (FClickRow < 1 || address == -1)
        return;
    TMIXMemory& memory = FMachine.Memory();
    // The cell's flag decides the direction; on is the state wanted afterwards, which the last
    // test of this method enforces.
    const bool on = !memory.Breakpoint(address);
    // The debugger's line numbers start at 1, the memory's at 0. A source line of -1 becomes 0 and
    // leaves the debugger out.
    const int line = memory.SourceLine(address) + 1;
    if (FDebugger && line > 0) {
        if (on) {
            // Noted so that a breakpoint the line already had isn't removed below when the cell's
            // flag stays off.
            const int before = FDebugger->LineBreakpoint(line);
            const int id = FDebugger->AddLineBreakpoint(line);
            // The id may belong to an earlier breakpoint that was switched off, so it is enabled
            // explicitly.
            FDebugger->SetEnabled(id, true);
            if (!memory.Breakpoint(address) && id != before)
                FDebugger->Remove(id); // a line past the source's: the cell's flag below
        } else {
            // Ids are gathered first and removed afterwards, since Remove could change the list
            // being walked. A line breakpoint goes whether enabled or not, a disabled condition
            // stays.
            std::vector<int> gone;
            for (const TMIXStopCondition& stop : FDebugger->Stops())
                if (stop.Line == line && (stop.Kind == skLine || (stop.Kind == skCondition && stop.Enabled)))
                    gone.push_back(stop.Id);
            for (int id : gone)
                FDebugger->Remove(id);
        }
    }
    // Writes the flag only if the debugger hasn't already brought it to the wanted state. This
    // also serves a cell without a line and a listing without a debugger.
    if (memory.Breakpoint(address) != on)
        memory.SetBreakpoint(address, on);
    FGrid->InvalidateRow(FClickRow);
}

void TDebugListing::ClearBreakpoints()
{
    if (FDebugger) {
        std::vector<int> gone;
        // Disabled conditions on a line go as well here, which ToggleBreakpoint would leave.
        for (const TMIXStopCondition& stop : FDebugger->Stops())
            if (stop.Line > 0 && (stop.Kind == skLine || stop.Kind == skCondition))
                gone.push_back(stop.Id);
        for (int id : gone)
            FDebugger->Remove(id);
    }
    FMachine.Memory().ClearBreakpoints();
}

void TDebugListing::GotoInstrAddr()
{
    const int line = ReferencedLine();
    if (line == -1)
        return;
    // Selecting the row makes it the current one, so calling this again follows the instruction
    // found there.
    FGrid->SetRow(line + 1);
    FGrid->SetCol(colAddress);
}

// The editor's text may have become shorter than the program that was assembled, so the row's line
// has to be checked against it.
bool TDebugListing::CanGotoSourceLine() const { return FEditor && FGrid->Row() - 1 < FEditor->Lines().Count(); }

void TDebugListing::GotoSourceLine()
{
    if (!CanGotoSourceLine())
        return;
    if (OnShowEditor)
        OnShowEditor();
    FEditor->GoToLine(FGrid->Row() - 1, false);
}

QString TDebugListing::CurrentCellText() const { return FModel.CellText(FGrid->Col(), FGrid->Row()); }
