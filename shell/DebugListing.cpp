// TDebugListing: building the listing, the refresh, memory changes and the
// commands that act on the listing.
#include "shell/DebugListing.h"
#include "shell/Fonts.h"
#include "assembler/MIXAssembler.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "controls/MEditor.h"
#include "machine/MIXMachine.h"
#include "model/Globals.h"
#include "model/MIXProgram.h"
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int ListingRowHeight = 21;
constexpr int ColLine = 0, ColGutter = 1, ColAddress = 2, ColAssembly = 3, ColSource = 4, ColPasses = 5, ColCycles = 6;

QString Number(std::int64_t n) { return QString::number(n); }

} // namespace

TDebugListing::TDebugListing(
    TSortGrid* Grid, TMIXMachine& Machine, TMIXAssembler& Assembler, TMEditor* Editor, QObject* Owner)
    : QObject(Owner), FGrid(Grid), FMachine(Machine), FAssembler(Assembler), FEditor(Editor)
{
    SetWindowFont(QApplication::font());
    FRowOfAddress.fill(-1);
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
    FGrid->SetItems({QStringLiteral("Line #||Address|Assembly|Source Code|Passes|Cycles")});
    FGrid->SetRowCount(2);
    FPendingRows.assign(2, 0);
    FAddressOfRow.assign(2, -1);

    FGrid->installEventFilter(this);
    FGrid->OnGetCellFormat = [this](TSortGrid*, int Col, int Row, TGridDrawState State, TFormatOptions& Format) {
        GridGetCellFormat(Col, Row, State, Format);
    };
    FGrid->OnDrawCell = [this](TSortGrid*, QPainter& Canvas, int Col, int Row, const QRect& Rect,
                            TGridDrawState State) { GridDrawCell(Canvas, Col, Row, Rect, State); };
    FGrid->OnMouseDown = [this](TSortGrid*, QMouseEvent* Event) { GridMouseDown(Event); };
    FGrid->OnMouseUp = [this](TSortGrid*, QMouseEvent* Event) { GridMouseUp(Event); };
    FGrid->OnSelectCell = [this](TSortGrid*, int Col, int Row, bool&) { GridSelectCell(Col, Row); };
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
    FClickRow = 0;
}

void TDebugListing::TextRow(int Row, int Line)
{
    FGrid->SetCells(ColLine, Row, Number(Line + 1));
    FGrid->SetCells(ColGutter, Row, QString());
    FGrid->SetCells(ColSource, Row, ToQString(ListingText(FAssembler.Program().Lines().Line(Line))));
}

void TDebugListing::BuildListing()
{
    const TMIXProgram& program = FAssembler.Program();
    const TMIXInstructionList& words = program.Instructions();
    const int lines = program.Lines().Count();
    FGrid->Clear(false);
    FGrid->SetRowCount(1 + std::max(lines, 1));
    if (lines == 0) {
        FGrid->SetCells(ColLine, 1, QString());
        FGrid->SetCells(ColGutter, 1, QString());
    }
    FRowOfAddress.fill(-1);
    FAddressOfRow.assign(static_cast<size_t>(FGrid->RowCount()), -1);

    // Words come in assembly order, which is the order of their lines, at
    // most one per line; the lines between them are text-only rows.
    int previous = -1;
    for (int i = 0; i < words.Count(); ++i) {
        const TMIXInstruction& word = *words.Items(i);
        const int line = word.SourceLine();
        if (line <= previous || line >= lines)
            continue; // not a line of this image: nothing to show it on
        for (int j = previous + 1; j < line; ++j)
            TextRow(j + 1, j);
        previous = line;
        const int row = line + 1;
        const int address = word.Address();
        TextRow(row, line);
        FGrid->SetCells(ColAddress, row, Number(address));
        FGrid->SetCells(ColAssembly, row, ToQString(InstructionText(word.Word())));
        if (address >= 0 && address < AddressCount) {
            TMIXMemoryCell& cell = FMachine.Memory().Cell(address);
            FGrid->SetCells(ColPasses, row, Number(cell.PassCount()));
            FGrid->SetCells(ColCycles, row, Number(cell.Cycles()));
            FRowOfAddress[static_cast<size_t>(address)] = row;
            FAddressOfRow[static_cast<size_t>(row)] = address;
        }
    }
    for (int j = previous + 1; j < lines; ++j)
        TextRow(j + 1, j);
    SelectFirstAddress();

    FPendingRows.assign(static_cast<size_t>(FGrid->RowCount()), 0);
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
    for (int r = row; r < FGrid->RowCount(); ++r)
        if (AddressOfRow(r) != -1) {
            row = r;
            break;
        }
    FGrid->SetSelection(TGridRect{ColAddress, row, ColAddress, row});
}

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
    BeginUpdate();
    for (size_t i = 0; i < FPendingRows.size(); ++i) {
        if (std::uint8_t bits = FPendingRows[i]) {
            FPendingRows[i] = 0;
            ApplyPending(static_cast<int>(i), bits);
        }
    }
    EndUpdate();
}

void TDebugListing::EndUpdate()
{
    if (FUpdateDepth > 0 && --FUpdateDepth == 0 && FSizePending)
        AutoSize();
}

void TDebugListing::ScrollToCurrent()
{
    FScrollPending = false;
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
        FGrid->SetDefaultRowHeight(std::max(ListingRowHeight, QFontMetrics(FGrid->font()).height() + 2));
        AutoSize();
    }
    return QObject::eventFilter(Watched, Event);
}

void TDebugListing::ApplyPending(int Row, std::uint8_t Bits)
{
    const int address = AddressOfRow(Row);
    if (address == -1)
        return;
    TMIXMemoryCell& cell = FMachine.Memory().Cell(address);
    if (Bits & pbPassCount)
        SetCount(ColPasses, Row, cell.PassCount());
    if (Bits & pbCycles)
        SetCount(ColCycles, Row, cell.Cycles());
    if (Bits & pbBreakpoint)
        FGrid->InvalidateRow(Row);
    if (Bits & pbWord)
        ShowModifiedWord(address, Row);
}

void TDebugListing::MemoryChanged(void*, int Address, std::uint8_t ChangeKind)
{
    // Changes during a step come from the instruction in the middle of its
    // work; the step's own refresh shows them.
    const bool executing = FMachine.State() == msExecuting;
    if (Address == -1) {
        if (!executing && OnRefreshViews)
            OnRefreshViews();
        return;
    }
    const int row = RowOfAddress(Address);
    if (row == -1)
        return;
    if (executing) {
        DeferRowUpdate(row, ChangeKind);
        return;
    }
    switch (ChangeKind) {
    case ckPassCount: SetCount(ColPasses, row, FMachine.Memory().Cell(Address).PassCount()); break;
    case ckCycles: SetCount(ColCycles, row, FMachine.Memory().Cell(Address).Cycles()); break;
    case ckBreakpoint: FGrid->InvalidateRow(row); break;
    case ckValue: ShowModifiedWord(Address, row); break;
    default: break;
    }
}

void TDebugListing::DeferRowUpdate(int Row, std::uint8_t ChangeKind)
{
    if (Row < 0 || Row >= static_cast<int>(FPendingRows.size()))
        return;
    std::uint8_t bit = 0;
    switch (ChangeKind) {
    case ckPassCount: bit = pbPassCount; break;
    case ckCycles: bit = pbCycles; break;
    case ckBreakpoint: bit = pbBreakpoint; break;
    case ckValue: bit = pbWord; break;
    default: break;
    }
    FPendingRows[static_cast<size_t>(Row)] |= bit;
}

void TDebugListing::ShowModifiedWord(int Address, int Row)
{
    TMIXInstruction* placed = RowOfAddress(Address) == -1 ? nullptr : WordOfRow(RowOfAddress(Address));
    if (!placed)
        return;
    placed->Word().Assign(FMachine.Memory().Peek(Address));
    FGrid->SetCells(ColAssembly, Row, ToQString(InstructionText(placed->Word())));
    FGrid->SetCells(ColGutter, Row, QStringLiteral("Mod"));
    // Every data cell of the row turns italic, not only those whose text changed.
    FGrid->InvalidateRow(Row);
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
    if (static_cast<int>(FTextWidths.size()) != rows || FMeasuredFont != FGrid->font() ||
        FMeasuredWindowFont != FWindowFont) {
        FMeasuredFont = FGrid->font();
        FMeasuredWindowFont = FWindowFont;
        FTextWidths.assign(static_cast<size_t>(rows), {});
        for (int r = 0; r < rows; ++r)
            MeasureRow(r);
    }
    const int x = QFontMetrics(FGrid->font()).horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < 3; ++c) {
        int widest = 0;
        for (const auto& widths : FTextWidths)
            widest = std::max(widest, widths[static_cast<size_t>(c)]);
        FGrid->SetColWidths(ColAddress + c, widest + x + 5);
    }
    for (int c = ColPasses; c <= ColCycles; ++c) {
        int longest = 0; // the row of the longest count; the header when there is none
        qsizetype chars = 0;
        for (int r = 1; r < rows; ++r)
            if (const qsizetype n = FGrid->Cells(c, r).size(); n > chars) {
                chars = n;
                longest = r;
            }
        int widest = QFontMetrics(FWindowFont).horizontalAdvance(FGrid->Cells(c, 0));
        if (longest > 0) {
            QFont font = FGrid->font();
            font.setItalic(FGrid->Cells(ColGutter, longest) == QLatin1String("Mod"));
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(FGrid->Cells(c, longest)));
        }
        FCountChars[static_cast<size_t>(c - ColPasses)] = chars;
        FGrid->SetColWidths(c, c == ColCycles ? CyclesColumnWidth(widest + x + 5) : widest + x + 5);
    }
}

void TDebugListing::MeasureRow(int Row)
{
    QFont font = Row < FGrid->FixedRows() ? FWindowFont : FGrid->font();
    if (Row >= FGrid->FixedRows() && FGrid->Cells(ColGutter, Row) == QLatin1String("Mod"))
        font.setItalic(true);
    const QFontMetrics metrics(font);
    auto& widths = FTextWidths[static_cast<size_t>(Row)];
    for (int c = 0; c < 3; ++c) {
        const QString text = FGrid->Cells(ColAddress + c, Row);
        widths[static_cast<size_t>(c)] = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    }
}

void TDebugListing::SetCount(int Col, int Row, std::int64_t Value)
{
    const QString text = Number(Value);
    FGrid->SetCells(Col, Row, text);
    if (text.size() > FCountChars[static_cast<size_t>(Col - ColPasses)])
        AutoSize();
}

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
    const int row = RowOfAddress(word->Word().GetField(0, 2));
    return row == -1 ? -1 : row - 1;
}

bool TDebugListing::CanToggleBreakpoint() const { return FClickRow >= 1 && AddressOfRow(FClickRow) != -1; }

void TDebugListing::ToggleBreakpoint()
{
    const int address = AddressOfRow(FClickRow);
    if (FClickRow < 1 || address == -1)
        return;
    TMIXMemoryCell& cell = FMachine.Memory().Cell(address);
    cell.SetBreakpoint(!cell.Breakpoint());
    FGrid->InvalidateRow(FClickRow);
}

void TDebugListing::GotoInstrAddr()
{
    const int line = ReferencedLine();
    if (line == -1)
        return;
    FGrid->SetRow(line + 1);
    FGrid->SetCol(ColAddress);
}

bool TDebugListing::CanGotoSourceLine() const { return FEditor && FGrid->Row() - 1 < FEditor->Lines().Count(); }

void TDebugListing::GotoSourceLine()
{
    if (!CanGotoSourceLine())
        return;
    if (OnShowEditor)
        OnShowEditor();
    FEditor->GoToLine(FGrid->Row() - 1, false);
}

QString TDebugListing::CurrentCellText() const { return FGrid->Cells(FGrid->Col(), FGrid->Row()); }
