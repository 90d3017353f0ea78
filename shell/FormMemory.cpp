/*
 * Shows the machine's memory as a grid with one row per address, and lets the person find, inspect
 * and edit a word. Row number and address are the same number throughout. Changes arrive in two
 * steps: the journal's entries first mark rows, and UpdateView later rewrites the marked ones,
 * comparing each word with the value its row last showed. While marking, changes can also be
 * relayed through OnMemoryChange. Row colours and hints are not stored but read from the attached
 * memory when asked for, so memory and location counter must be attached before rows are coloured.
 */
#include "shell/FormMemory.h"

#include "app/FormSave.h"
#include "art/Icons.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXIndex.h"
#include "session/MIXChangeJournal.h"
#include "shell/FormValueEdit.h"
#include "mixwidgets/ValueTips.h"
#include "shell/WordRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The column after the sign and the five bytes.
constexpr int DecimalCol = 7;

// The button takes no keyboard focus, so clicking it leaves the focus in the grid or the address
// box. Parent owns it.
QToolButton* FlatButton(const QIcon& Icon, const QString& Hint, const char* Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(Name);
    button->setAutoRaise(true);
    button->setIcon(Icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(25, 25);
    button->setToolTip(Hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TfrmMemory::TfrmMemory(QWidget* Parent) : TToolWindow(Parent)
{
    setObjectName("frmMemory");
    setWindowTitle("Memory");

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");
    auto* Label1 = new QLabel("Find:", pnlTop);
    edtAddr = new TNumEdit(pnlTop);
    edtAddr->setObjectName("edtAddr");
    // edtAddrKeyPress uses the number as a row with no range check of its own, so these bounds
    // have to agree with the grid's rows.
    edtAddr->SetMaxValue(3999);
    edtAddr->SetMinValue(0);
    edtAddr->SetAllowFloat(false);
    edtAddr->SetAllowNegative(false);
    edtAddr->setFixedWidth(std::max(45, edtAddr->fontMetrics().horizontalAdvance("39999") + 10));
    edtAddr->OnKeyPress = [this](TNumEdit* e, QChar& Key) { edtAddrKeyPress(e, Key); };
    Label1->setBuddy(edtAddr);
    auto* Bevel1 = new QFrame(pnlTop);
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setFixedWidth(5);
    btnEdit = FlatButton(VortikIcons::EditWordGlyph(), "Inspect/Edit", "btnEdit", pnlTop);
    btnInfo = FlatButton(VortikIcons::CountsInfoGlyph(), "Counts/Info", "btnInfo", pnlTop);
    connect(btnEdit, &QToolButton::clicked, this, &TfrmMemory::btnEditClick);
    connect(btnInfo, &QToolButton::clicked, this, &TfrmMemory::btnInfoClick);

    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->setSpacing(4);
    top->addWidget(Label1);
    top->addWidget(edtAddr);
    top->addSpacing(2);
    top->addWidget(Bevel1);
    top->addWidget(btnEdit);
    top->addWidget(btnInfo);
    top->addStretch();
    pnlTop->setMinimumHeight(37);
    pnlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    grdMemory = new TSortGrid(this);
    grdMemory->setObjectName("grdMemory");
    // Address, sign and five bytes make seven columns, 0 to 6. The decimal column, number 7,
    // exists only while SetShowDecimal has it on.
    grdMemory->SetColCount(7);
    grdMemory->SetRowCount(MIXMemorySize);
    grdMemory->SetDefaultColWidth(24);
    grdMemory->SetFixedRows(0);
    grdMemory->SetFixedCols(1);
    grdMemory->SetTopRow(0);
    grdMemory->SelectCells(1, 0, 6, 0);
    grdMemory->SetScrollBars(ssBoth);
    grdMemory->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect | goThumbTracking);
    grdMemory->SetAlignmentHorz(taCenter);
    grdMemory->SetAlignmentVert(taMiddle);
    // Sorting would part row numbers from addresses, and every lookup here takes one for the
    // other.
    grdMemory->SetClickSorting(false);
    grdMemory->SetProportionalScrollBars(false);
    grdMemory->OnDblClick = [this](TSortGrid*) { btnEditClick(); };
    grdMemory->OnKeyPress = [this](TSortGrid* g, QChar& Key) { grdMemoryKeyPress(g, Key); };
    grdMemory->OnGetCellFormat = [this](TSortGrid* g, int c, int r, TGridDrawState s, TFormatOptions& f) {
        grdMemoryGetCellFormat(g, c, r, s, f);
    };
    grdMemory->OnCellHint = [this](TSortGrid*, int Col, int Row, const QPoint&) {
        return Col == 0 ? QString() : RowHint(Row);
    };
    FGridPopup = new QMenu(this);
    FGridPopup->setObjectName("GridPopup");
    grdMemory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMemory, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // The row under the mouse is the one the commands act on.
        int col = -1, row = -1;
        // A click that hits no cell leaves the selected row as it was, and the menu then acts on
        // that row.
        if (grdMemory->MouseToCell(At.x(), At.y(), col, row))
            grdMemory->SetRow(row);
        if (!FGridPopup->isEmpty())
            FGridPopup->popup(grdMemory->viewport()->mapToGlobal(At));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(grdMemory, 1);
    setTabOrder(edtAddr, grdMemory);
    setFocusProxy(grdMemory);

    SetUpPlacement(QStringLiteral("MemoryForm"), QSize(216, 320), QPoint(40, 40));

    // FormCreate fills the grid's address column, so the grid must have its rows by now.
    FormCreate();
    FormSave()->Loaded();
}

TfrmMemory::~TfrmMemory() = default;

void TfrmMemory::FormCreate()
{
    for (int r = 0; r < MIXMemorySize; ++r)
        grdMemory->SetCells(0, r, QString::number(r));
    std::fill(std::begin(FChanged), std::end(FChanged), 0);
    FMarked.clear();
    FMarked.reserve(MIXMemorySize);
    std::fill(std::begin(FShown), std::end(FShown), 0);
    grdMemory->AutoSizeCol(0);
    FLastLocation = 0;
}

// Fills every row at once instead of marking it, as there is no earlier text worth comparing with.
// Passing null leaves the old text in the grid, and UpdateView, the hints and the edit commands
// then do nothing.
void TfrmMemory::AttachMemory(TMIXMemory* Memory)
{
    FMemory = Memory;
    if (!FMemory)
        return;
    for (int a = 0; a < MIXMemorySize; ++a) {
        const TMIXWord& word = FMemory->Peek(a);
        ShowWordInRow(grdMemory, 1, a, word);
        ShowDecimalOfRow(a);
        // What the row shows now, so that the next redraw compares with it.
        FShown[a] = word.Value();
    }
}

void TfrmMemory::AttachLocationCounter(TMIXIndex* Word)
{
    FLocationCounter = Word;
    if (!FLocationCounter)
        return;
    // The counter's row is highlighted from now on; it is the one to clear when it moves.
    FLastLocation = FLocationCounter->Value();
    MarkRow(FLastLocation);
}

// The cast folds two range checks into one: -1 becomes 4294967295 as an unsigned number, which is
// not below the memory size, so a negative address gives false without indexing the array.
bool TfrmMemory::RowChanged(int Address) const
{
    return static_cast<unsigned>(Address) < static_cast<unsigned>(MIXMemorySize) && FChanged[Address];
}

void TfrmMemory::TakeChanges(const TMIXChangeJournal& Journal) { FeedChanges(Journal, true); }

void TfrmMemory::MarkChanges(const TMIXChangeJournal& Journal) { FeedChanges(Journal, false); }

// Only reads the journal. The caller clears it afterwards, or the same changes would be fed again
// at the next refresh.
void TfrmMemory::FeedChanges(const TMIXChangeJournal& Journal, bool Relay)
{
    if (FMemory)
        for (const TMIXChangeJournal::TCellChange& change : Journal.Changes())
            CellChange(*FMemory, change.Address, change.Kind, Relay);
    if (FLocationCounter && Journal.LocationMoved())
        LocationChange(*FLocationCounter, Relay);
}

// The handler is tested here because RelayCellChange calls it without a check of its own.
void TfrmMemory::CellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind, bool Relay)
{
    MarkRow(Address);
    if (Relay && OnMemoryChange)
        RelayCellChange(Sender, Address, Kind);
}

// Both rows need a repaint: when the counter goes from 100 to 101, row 100 loses the highlight and
// row 101 gains it. The old row must be marked before FLastLocation is overwritten. The listener
// gets address -1, which is no cell, to tell a counter move from a cell change.
void TfrmMemory::LocationChange(TMIXWord& Sender, bool Relay)
{
    MarkRow(FLastLocation);
    FLastLocation = Sender.Value();
    MarkRow(FLastLocation);
    if (Relay && OnMemoryChange)
        OnMemoryChange(&Sender, -1, 0);
}

// A source line of -1 means the cell came from no line of the source, so its change is marked here
// but not passed on.
void TfrmMemory::RelayCellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind)
{
    if (Sender.Cell(Address).SourceLine() != -1)
        OnMemoryChange(&Sender, Address, Kind);
}

void TfrmMemory::UpdateView()
{
    if (!FMemory)
        return;
    static const QString plus = QStringLiteral("+"), minus = QStringLiteral("-");
    for (const int a : FMarked) {
        const TMIXWord& word = FMemory->Peek(a);
        const int v = word.Value();
        // Plus zero and minus zero both have the value 0, so comparing values cannot tell them
        // apart. If the row showed 0 and the word is still 0, the sign is rewritten regardless;
        // the bytes are zero either way and stay. A change from 5 to 0 takes the first branch and
        // redraws the whole word.
        if (FShown[a] != 0 || v != 0) {
            if (FShown[a] != v) {
                ShowWordInRow(grdMemory, 1, a, word);
                ShowDecimalOfRow(a);
            }
        } else {
            // Only a zero can change its sign without changing its value.
            grdMemory->SetCells(1, a, word.GetField(0, 0) > 0 ? plus : minus);
            ShowDecimalOfRow(a);
        }
        FShown[a] = v;
        grdMemory->InvalidateRow(a); // the colours may have changed even when the text did not
        FChanged[a] = 0;
    }
    FMarked.clear();
}

// The flag is set before the rows are filled because ShowDecimalOfRow does nothing while it is
// off. For the same reason the column missed whatever changed while hidden, so turning it on
// rewrites all rows and not just the marked ones.
void TfrmMemory::SetShowDecimal(bool On)
{
    if (On == FShowDecimal)
        return;
    FShowDecimal = On;
    grdMemory->SetColCount(On ? DecimalCol + 1 : DecimalCol);
    if (!On)
        return;
    if (FMemory)
        for (int a = 0; a < MIXMemorySize; ++a)
            ShowDecimalOfRow(a);
    // Room for the longest value, "-1073741823", in the grid's font.
    grdMemory->SetColWidths(DecimalCol, grdMemory->fontMetrics().horizontalAdvance(QStringLiteral("-1073741823")) + 10);
}

void TfrmMemory::ShowDecimalOfRow(int Address)
{
    if (FShowDecimal && FMemory)
        grdMemory->SetCells(DecimalCol, Address, WordDecimalText(FMemory->Peek(Address).Bits()));
}

// Reads the word at the moment of asking, so the tip can be ahead of a row that still waits for
// UpdateView.
QString TfrmMemory::RowHint(int Row) const
{
    if (!FMemory || Row < 0 || Row >= MIXMemorySize)
        return {};
    return WordValueTip(FMemory->Peek(Row).Bits(), FShowFloat);
}

int TfrmMemory::SelectedAddress() const { return grdMemory->Row(); }

// The first match wins: a row that is the current location and also has a breakpoint gets the
// location's colour. Selected cells and the address column keep the grid's own look, as does a row
// that matches nothing.
void TfrmMemory::grdMemoryGetCellFormat(TSortGrid*, int Col, int Row, TGridDrawState State, TFormatOptions& Format)
{
    if ((State & gdSelected) || Col == 0 || !FMemory || !FLocationCounter)
        return;
    const TMIXMemoryCell& cell = FMemory->Cell(Row);
    TMIXColor colour;
    if (Row == FLocationCounter->Value())
        colour = CurrentLocationColor;
    else if (cell.Breakpoint())
        colour = BreakpointColor;
    else if (cell.LockedBy() != -1)
        colour = LockedCellColor;
    else
        return;
    Format.Brush = QBrush(ToQColor(colour));
}

void TfrmMemory::edtAddrKeyPress(TNumEdit* Sender, QChar& Key)
{
    if (Key != QLatin1Char('\r'))
        return;
    Sender->Validate();
    const int a = Sender->IntValue();
    // Counts whole rows only: a viewport 321 pixels high with rows of 19 and lines of 1 holds 320
    // / 20 = 16.
    const int visible =
        (grdMemory->viewport()->height() - 1) / (grdMemory->DefaultRowHeight() + grdMemory->GridLineWidth());
    // With 4000 rows, 16 visible and address 3995, 5 rows remain, so the top row becomes 3995 - 11
    // = 3984 and the grid ends exactly at 3999.
    const int remaining = grdMemory->RowCount() - a;
    // Near the end the last page of memory fills the grid.
    grdMemory->SetTopRow(visible > remaining ? a - (visible - remaining) : a);
    grdMemory->SetRow(a);
    // Clearing the key marks Enter as used up.
    Key = QChar();
}

void TfrmMemory::grdMemoryKeyPress(TSortGrid*, QChar& Key)
{
    if (Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    btnEditClick();
}

// Double-click and Enter in the grid come here without passing through the button, so its enabled
// state is checked again.
void TfrmMemory::btnEditClick()
{
    if (!btnEdit->isEnabled() || !FMemory)
        return;
    const int address = grdMemory->Row();
    TMIXWord& word = FMemory->Peek(address);
    // The dialog hands back a separate word; without one, memory stays untouched.
    const std::optional<TMIXWord> edited = EditWord(this, word, vtWord);
    if (!edited)
        return;
    try {
        word.Assign(*edited);
    } catch (const EMIXRTError& e) {
        // A cell a device holds keeps the new value but reports the change as
        // an error; the views still show what memory now holds.
        MarkRow(address);
        // The views are refreshed before the box opens, so the message appears over the new
        // contents.
        RefreshViews();
        ShowErrorBox(e);
        return;
    }
    MarkRow(address);
    RefreshViews();
}

QString TfrmMemory::InfoText(int LockedBy, int SourceLine, std::int64_t PassCount, bool Breakpoint)
{
    return QStringLiteral("Locked By: ") +
        (LockedBy == -1 ? QStringLiteral("<Memory Not Locked>") : QString::number(LockedBy)) +
        QStringLiteral("\r\n\r\nSource Line: ") +
        (SourceLine == -1 ? QStringLiteral("<No Source Line>") : QString::number(SourceLine + 1)) +
        QStringLiteral("\r\n\r\nPass Count: ") + QString::number(PassCount) + QStringLiteral("\r\n\r\nBreakpoint: ") +
        (Breakpoint ? QStringLiteral("True") : QStringLiteral("False"));
}

void TfrmMemory::btnInfoClick()
{
    if (!FMemory)
        return;
    const TMIXMemoryCell& cell = FMemory->Cell(grdMemory->Row());
    QMessageBox::information(this, "Memory Information",
        InfoText(cell.LockedBy(), cell.SourceLine(), cell.PassCount(), cell.Breakpoint()), QMessageBox::Ok);
}
