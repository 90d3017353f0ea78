/*
 * Lays out the ten registers as grid rows under a strip with the overflow and comparison labels,
 * and lets one register at a time be edited. UpdateView copies the register set into the controls;
 * between calls the window shows the values of the last redraw. The button, a double click and
 * Enter all end in btnEditClick, which opens the value editor on the selected row, writes the
 * confirmed word back and has the views refreshed. Grid rows and register numbers run in different
 * orders, so reads and writes alike go through RegisterOfRow. SetCPU must supply a register set
 * first; until then redraws, hints and edits do nothing.
 */
#include "shell/FormCPU.h"

#include "app/FormSave.h"
#include "art/Icons.h"
#include "controls/SortGrid.h"
#include "model/MIXCPU.h"
#include "model/MIXExceptions.h"
#include "shell/FormValueEdit.h"
#include "mixwidgets/ValueTips.h"
#include "shell/WordRow.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCPU::TfrmCPU(QWidget* Parent) : TToolWindow(Parent)
{
    setObjectName("frmCPU");
    setWindowTitle("CPU");

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");
    auto* Label1 = new QLabel("Overflow:", pnlTop);
    lblOverflow = new QLabel("lblOverflow", pnlTop);
    auto* Label2 = new QLabel("Comparison:", pnlTop);
    lblComparison = new QLabel("lblComparison", pnlTop);
    lblOverflow->setObjectName("lblOverflow");
    lblComparison->setObjectName("lblComparison");
    QPalette red = lblOverflow->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblOverflow->setPalette(red);
    QFont bold = lblOverflow->font();
    bold.setBold(true);
    lblOverflow->setFont(bold);
    // The texts the labels can show decide their room, not the placeholder texts.
    lblOverflow->setMinimumWidth(lblOverflow->fontMetrics().horizontalAdvance("Overflow"));
    lblComparison->setMinimumWidth(lblComparison->fontMetrics().horizontalAdvance("Greater"));
    // An Ignored width policy takes the size hint out of the layout, so a change from "Less" to
    // "Greater" does not shift the strip; the minimum widths above still hold the room.
    for (QLabel* value : {lblOverflow, lblComparison})
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* Bevel1 = new QFrame(pnlTop);
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setFixedWidth(5);
    btnEdit = new QToolButton(pnlTop);
    btnEdit->setObjectName("btnEdit");
    btnEdit->setAutoRaise(true);
    btnEdit->setIcon(VortikIcons::EditWordGlyph());
    btnEdit->setIconSize(QSize(16, 16));
    btnEdit->setFixedSize(25, 25);
    btnEdit->setToolTip("Inspect/Edit");
    // Without a focus policy a click leaves the keyboard focus in the grid, so the arrow keys and
    // Enter go on working after an edit.
    btnEdit->setFocusPolicy(Qt::NoFocus);
    connect(btnEdit, &QToolButton::clicked, this, &TfrmCPU::btnEditClick);

    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->setHorizontalSpacing(4);
    top->setVerticalSpacing(0);
    top->addWidget(Label1, 0, 0);
    top->addWidget(lblOverflow, 0, 1);
    top->addWidget(Label2, 1, 0);
    top->addWidget(lblComparison, 1, 1);
    // Column 2 holds no widget: it takes the spare width and pushes the bevel and the button to
    // the right edge.
    top->setColumnStretch(2, 1);
    top->addWidget(Bevel1, 0, 3, 2, 1);
    top->addWidget(btnEdit, 0, 4, 2, 1, Qt::AlignVCenter);
    pnlTop->setMinimumHeight(37);
    pnlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    grdCPU = new TSortGrid(this);
    grdCPU->setObjectName("grdCPU");
    grdCPU->SetDefaultColWidth(24);
    grdCPU->SetScrollBars(ssNone);
    grdCPU->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grdCPU->SetAlignmentHorz(taCenter);
    grdCPU->SetAlignmentVert(taMiddle);
    grdCPU->SetClickSorting(false);
    grdCPU->SetProportionalScrollBars(false);
    // The six delimiters of the first line make the grid seven columns wide.
    grdCPU->SetItems({"A||||||", "X", "I1", "I2", "I3", "I4", "I5", "I6", "J", "LC"});
    grdCPU->SetFixedRows(0);
    grdCPU->SetFixedCols(1);
    // Without fixed rows the first row is the top one, and A is where the selection starts.
    grdCPU->SetTopRow(0);
    // Column 0 holds the register name. The word starts in column 1 with its sign, and its five
    // bytes fill columns 2 to 6.
    grdCPU->SelectCells(1, 0, 6, 0);
    grdCPU->OnDblClick = [this](TSortGrid*) { btnEditClick(); };
    grdCPU->OnKeyPress = [this](TSortGrid* g, QChar& Key) { grdCPUKeyPress(g, Key); };
    grdCPU->OnGetCellFormat = [this](TSortGrid* g, int c, int r, TGridDrawState s, TFormatOptions& f) {
        grdCPUGetCellFormat(g, c, r, s, f);
    };
    grdCPU->OnCellHint = [this](TSortGrid*, int, int Row, const QPoint&) { return RowHint(Row); };
    // The menu starts empty and is filled from outside through GridPopup(); the check in the
    // handler below keeps an empty one from popping up.
    FGridPopup = new QMenu(this);
    FGridPopup->setObjectName("GridPopup");
    grdCPU->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdCPU, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!FGridPopup->isEmpty())
            FGridPopup->popup(grdCPU->viewport()->mapToGlobal(At));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(grdCPU, 1);
    // Giving the window the focus passes it on to the grid, where the Enter handler listens.
    setFocusProxy(grdCPU);

    SetUpPlacement(QStringLiteral("CPUForm"), QSize(187, 320));
    FormSave()->Loaded();
}

TfrmCPU::~TfrmCPU() = default;

// Rows 0 and 1 show A and X, registers 0 and 7; rows 2 to 7 show I1 to I6, registers 1 to 6; rows
// 8 and 9 keep their own number for J and LC. Row 4, for example, is I3, register 3. The row is
// not checked here: -1 would give -2, so a caller with a doubtful row must test it first, as
// RowHint does.
int TfrmCPU::RegisterOfRow(int Row)
{
    if (Row == 0)
        return 0;
    if (Row == 1)
        return 7;
    return Row <= 7 ? Row - 1 : Row;
}

void TfrmCPU::UpdateView()
{
    if (!FCPU)
        return;
    // The ten rows match the ten lines given to SetItems in the constructor; a change to one needs
    // the same change in the other and in RegisterOfRow.
    for (int row = 0; row < 10; ++row)
        ShowWordInRow(grdCPU, 1, row, FCPU->Register(RegisterOfRow(row)));
    lblOverflow->setText(FCPU->Overflow() ? "Overflow" : "");
    static const char* const comparison[] = {"Less", "Equal", "Greater"};
    // The indicator is used as an index into the three texts, 0 to 2. A value outside that range
    // leaves the label with its earlier text.
    const int c = FCPU->Comparison();
    if (c >= 0 && c <= 2)
        lblComparison->setText(comparison[c]);
}

void TfrmCPU::FormShow() { UpdateView(); }

QString TfrmCPU::RowHint(int Row) const
{
    if (!FCPU || Row < 0 || Row > 9)
        return {};
    // The float value needs both the switch and one of the first two rows, A or X. With ShowFloat
    // on, row 1 asks for it and row 2 (I1) does not.
    return WordValueTip(FCPU->Register(RegisterOfRow(Row)).Bits(), FShowFloat && Row <= 1);
}

void TfrmCPU::grdCPUGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState, TFormatOptions& Format)
{
    // Bytes 1 to 3 of the index-type registers are always zero: show them blank.
    if (Row >= 2 && Row <= 9 && Col >= 2 && Col <= 4) {
        // The zeros stay in the cells and are merely painted in the background colour. Columns 2
        // to 4 are bytes 1 to 3; the sign in column 1 and bytes 4 and 5 in columns 5 and 6 keep
        // their normal look.
        Format.FontColor = Sender->Color();
        Format.Brush = QBrush(Sender->Color());
    }
}

void TfrmCPU::grdCPUKeyPress(TSortGrid*, QChar& Key)
{
    if (Key != QLatin1Char('\r'))
        return;
    // Key is a reference into the caller: it is cleared before the editor opens, so the Enter is
    // already used up when the call returns.
    Key = QChar();
    btnEditClick();
}

void TfrmCPU::btnEditClick()
{
    if (!FCPU)
        return;
    const int row = grdCPU->Row();
    // This must stay a reference: Assign below then changes the register itself and not a copy.
    TMIXWord& reg = FCPU->Register(RegisterOfRow(row));
    // A and X, rows 0 and 1, are edited as full words, the other rows as index values. No result
    // means that no edit was confirmed, and the register stays as it is.
    const std::optional<TMIXWord> edited = EditWord(this, reg, row <= 1 ? vtWord : vtIndex);
    if (!edited)
        return;
    try {
        reg.Assign(*edited); // an index register refuses bytes 1 to 3 itself
    } catch (const EMIXRTError& e) {
        ShowErrorBox(e);
    }
    // Reached after a refused assignment as well, so the views then show what the register really
    // holds.
    RefreshViews();
}
