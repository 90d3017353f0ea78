/*
 * Edits a private copy of a MIX word in two alternating modes. In grid mode the person selects a
 * field (L:R) in a row of six cells; Get loads it into the entry box and switches to entry mode,
 * and Set writes it back and returns to the grid. The value type decides which fields may be
 * edited and their limits, while a float is always edited whole. EditWord runs the whole cycle:
 * load the word, set the type, run the dialog, and return the copy if it was accepted.
 */
#include "shell/FormValueEdit.h"

#include "app/Application.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "controls/NumEdit.h"
#include "controls/NumberText.h"
#include "controls/SortGrid.h"
#include "model/MIXExceptions.h"
#include "shell/WordRow.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <memory>

namespace {

QFrame* Bevel(QWidget* Parent)
{
    auto* line = new QFrame(Parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A button at its stated size, wider only when its caption needs more room.
QPushButton* Button(const QString& Caption, int Width, int Height, QWidget* Parent)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setAutoDefault(false); // the dialog chooses its default button itself
    // The "&" only marks the shortcut letter and is not drawn, so it is left out of the measured
    // width.
    const int needed = button->fontMetrics().horizontalAdvance(QString(Caption).remove('&')) + 14;
    button->setFixedSize(std::max(Width, needed), std::max(Height, button->minimumSizeHint().height()));
    return button;
}

// 64^n - 1: the largest value of n bytes.
int BytesMax(int n) { return (1 << (6 * n)) - 1; }

} // namespace

TfrmValueEdit::TfrmValueEdit(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("frmValueEdit");
    setWindowTitle("Value Editor");

    auto* Label4 = new QLabel("Value Type:", this);
    rbWord = new QRadioButton("Word", this);
    rbIndex = new QRadioButton("Index", this);
    rbFloat = new QRadioButton("Float", this);
    rbWord->setChecked(true);
    auto* Label2 = new QLabel("Entire Value:", this);
    lblValue = new QLabel(this);
    auto* Label3 = new QLabel("Value By Field:", this);
    grdValue = new TSortGrid(this);
    auto* Label1 = new QLabel("Edit Field(s):", this);
    edtValue = new TNumEdit(this);
    btnGet = Button("Get", 30, 25, this);
    btnSet = Button("Set", 32, 25, this);
    btnOK = Button("&OK", 75, 25, this);
    btnCancel = Button("&Cancel", 75, 25, this);
    rbWord->setObjectName("rbWord");
    rbIndex->setObjectName("rbIndex");
    rbFloat->setObjectName("rbFloat");
    lblValue->setObjectName("lblValue");
    grdValue->setObjectName("grdValue");
    edtValue->setObjectName("edtValue");
    btnGet->setObjectName("btnGet");
    btnSet->setObjectName("btnSet");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");

    // Column 0 is the sign and columns 1 to 5 are the bytes, so the selection's left and right
    // columns are used directly as the L and R of a field.
    grdValue->SetColCount(6);
    grdValue->SetRowCount(1);
    grdValue->SetFixedCols(0);
    grdValue->SetFixedRows(0);
    grdValue->SetDefaultColWidth(26);
    grdValue->SetDefaultRowHeight(20);
    grdValue->SetScrollBars(ssNone);
    grdValue->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    grdValue->SetAlignmentHorz(taCenter);
    grdValue->SetAlignmentVert(taMiddle);
    grdValue->SetClickSorting(false);
    grdValue->SetProportionalScrollBars(false);
    // Exactly the six cells, with their grid lines, inside the frame.
    const int frame = 2 * grdValue->frameWidth();
    // Each cell takes its 26 pixels plus one grid line. There are no scroll bars, so a smaller
    // size would cut off the last byte.
    grdValue->setFixedSize(6 * (26 + grdValue->GridLineWidth()) + frame, 20 + grdValue->GridLineWidth() + frame);
    grdValue->OnGetCellFormat = [this](TSortGrid* g, int c, int r, TGridDrawState s, TFormatOptions& f) {
        grdValueGetCellFormat(g, c, r, s, f);
    };
    grdValue->OnDblClick = [this](TSortGrid*) { btnGetClick(); };
    // Enter on the grid presses the default button, as it does everywhere else in the dialog.
    grdValue->OnKeyPress = [this](TSortGrid*, QChar& Key) {
        if (Key != QLatin1Char('\r'))
            return;
        Key = QChar();
        (FGridMode ? btnGet : btnSet)->click();
    };

    edtValue->setFixedWidth(101);
    edtValue->SetAllowFloat(false);
    edtValue->setEnabled(false);

    // clicked comes only from the person's action, unlike toggled, so the setChecked call in
    // SetValueType does not come back through this handler.
    for (QRadioButton* rb : {rbWord, rbIndex, rbFloat})
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbFloatClick(rb); });
    connect(btnGet, &QPushButton::clicked, this, &TfrmValueEdit::btnGetClick);
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmValueEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The controls of the right-hand column line up at x 104.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(0, 88);
    auto* types = new QHBoxLayout;
    types->setSpacing(12);
    types->addWidget(rbWord);
    types->addWidget(rbIndex);
    types->addWidget(rbFloat);
    types->addStretch();
    grid->addWidget(Label4, 0, 0);
    grid->addLayout(types, 0, 1);
    grid->addWidget(Bevel(this), 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(lblValue, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(grdValue, 3, 1, Qt::AlignLeft);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(2);
    entry->addWidget(edtValue);
    entry->addSpacing(2);
    entry->addWidget(btnGet);
    entry->addWidget(btnSet);
    entry->addStretch();
    grid->addWidget(Label1, 4, 0);
    grid->addLayout(entry, 4, 1);
    grid->addWidget(Bevel(this), 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(9);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setRowMinimumHeight(2, 24);
    grid->setVerticalSpacing(8);
    // A dialog border: the size the controls need, at least the stated 281 x 207.
    setFixedSize(sizeHint().expandedTo(QSize(281, 207)));

    // Tab order as the controls stand, the grid first.
    setTabOrder(grdValue, edtValue);
    setTabOrder(edtValue, btnGet);
    setTabOrder(btnGet, btnSet);
    setTabOrder(btnSet, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, rbWord);

    SetGridMode(true);
    ShowValue();
}

TfrmValueEdit::~TfrmValueEdit() = default;

void TfrmValueEdit::LoadWord(const TMIXWord& Word)
{
    FEditedWord.Assign(Word);
    ShowValue();
}

// Only the label depends on the type: the same word reads as a floating-point number or as an
// integer. The cells show its sign and bytes either way, so this must run after every change to
// the word or the type.
void TfrmValueEdit::ShowValue()
{
    lblValue->setText(
        FValueType == vtFloat ? NumberText(FEditedWord.AsDouble()) : QString::number(FEditedWord.Value()));
    ShowWordInRow(grdValue, 0, 0, FEditedWord);
}

// Exactly one of the grid and the entry box is enabled. The entry box's enabled state also tells
// btnOKClick that an entry is pending, so it must not be changed elsewhere without that in mind.
void TfrmValueEdit::SetGridMode(bool On)
{
    FGridMode = On;
    const QPalette& own = palette();
    grdValue->setEnabled(On);
    QPalette gridColours = grdValue->palette();
    gridColours.setColor(QPalette::Text, On ? QColor(Qt::black) : QColor(128, 128, 128));
    grdValue->setPalette(gridColours);
    grdValue->SetColor(own.color(On ? QPalette::Base : QPalette::Button));
    edtValue->setEnabled(!On);
    QPalette entryColours = edtValue->palette();
    entryColours.setColor(QPalette::Base, own.color(On ? QPalette::Button : QPalette::Base));
    edtValue->setPalette(entryColours);
    // Enter follows the mode: it fetches the field while one is being chosen and stores the value
    // while one is being typed.
    btnGet->setDefault(On);
    btnSet->setDefault(!On);
}

void TfrmValueEdit::SetValueType(TValueType Type)
{
    FValueType = Type;
    edtValue->SetAllowFloat(Type == vtFloat);
    (Type == vtWord ? rbWord : Type == vtIndex ? rbIndex : rbFloat)->setChecked(true);
    // The whole word, (0:5), is selected again, so a field chosen under the previous type does not
    // carry over.
    grdValue->SelectCells(0, 0, 5, 0);
    SetGridMode(true);
    ShowValue();
}

void TfrmValueEdit::rbFloatClick(QRadioButton* Sender)
{
    SetValueType(Sender == rbWord ? vtWord : Sender == rbIndex ? vtIndex : vtFloat);
}

void TfrmValueEdit::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would throw away a half-typed entry.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmValueEdit::FormShow()
{
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Grid mode comes before the focus call below, because a disabled grid cannot take the focus.
    SetGridMode(true);
    ShowValue();
    grdValue->SelectCells(0, 0, 5, 0);
    grdValue->setFocus(Qt::OtherFocusReason);
}

// Works out the range and text length for the field (L:R), with 0 <= L <= R <= 5. A byte holds 0
// to 63, and two digits per byte are enough at every size: five bytes reach 1,073,741,823, which
// has ten digits. A field that includes the sign allows negative values and one more character.
bool TfrmValueEdit::PrepareEntry(int L, int R)
{
    if (FValueType == vtIndex && L >= 1 && R <= 3)
        return false; // bytes 1 to 3 of an index word are always zero
    int maxValue, maxLength;
    // Only the sign can vary here: either it is the whole field, or an index field adds nothing
    // but bytes that stay zero. The range is -1 to 1, and two characters hold "-1".
    if (L == 0 && (R == 0 || (FValueType == vtIndex && R <= 3))) {
        maxValue = 1;
        maxLength = 2;
    } else if (FValueType == vtIndex) {
        // Only bytes 4 and 5 of an index count. For (0:5), n is 5 - 4 + 1 = 2, giving 4095 and
        // five characters for "-4095"; for (2:4), n is 1, giving 63 and two characters.
        const int n = R - std::max(L, 4) + 1;
        maxValue = BytesMax(n);
        maxLength = 2 * n + (L == 0 ? 1 : 0);
    } else if (L == 0) {
        // With the sign at position 0, R is itself the number of bytes: (0:2) gives -4095 to 4095
        // in five characters.
        maxValue = BytesMax(R);
        maxLength = 2 * R + 1;
    } else {
        // Without the sign, (2:4) covers three bytes: 0 to 262143 in six digits.
        maxValue = BytesMax(R - L + 1);
        maxLength = 2 * (R - L + 1);
    }
    const bool negative = L == 0;
    edtValue->setMaxLength(32767); // the old text must not be cut while the limits change
    edtValue->SetAllowNegative(negative);
    edtValue->SetMaxValue(maxValue);
    edtValue->SetMinValue(negative ? -maxValue : 0);
    // The value goes in after the new limits, so it never meets those of the field edited before.
    edtValue->SetValue(FEditedWord.GetField(L, R));
    edtValue->setMaxLength(maxLength);
    return true;
}

void TfrmValueEdit::btnGetClick()
{
    if (FValueType == vtFloat) {
        const double value = FEditedWord.AsDouble();
        edtValue->setMaxLength(32767);
        edtValue->SetAllowNegative(true);
        edtValue->SetMaxValue(0);
        edtValue->SetMinValue(0);
        edtValue->SetValue(value);
        // Fifteen characters to type in, but a value shown in scientific form
        // may need more, and cutting it would change the number.
        edtValue->setMaxLength(std::max<int>(15, edtValue->text().size()));
    } else {
        const TGridRect sel = grdValue->Selection();
        // A field that cannot be edited leaves the dialog in grid mode with the selection
        // unchanged.
        if (!PrepareEntry(sel.Left, sel.Right))
            return;
    }
    SetGridMode(false);
    if (edtValue->isVisible() && edtValue->isEnabled()) {
        edtValue->setFocus(Qt::OtherFocusReason);
        // With the old value selected, the first key typed replaces it.
        edtValue->selectAll();
    }
}

bool TfrmValueEdit::btnSetClick()
{
    // The typed text is validated before either branch reads a number from the box.
    edtValue->Validate();
    if (FValueType == vtFloat) {
        // SetAsDouble may already have changed the word when it throws, so the raw bits are kept
        // to put back exactly what was there.
        const std::uint32_t before = FEditedWord.Bits();
        try {
            FEditedWord.SetAsDouble(edtValue->Value());
        } catch (const EMIXRTError& e) {
            // What the failed conversion stored is no value the person asked for.
            FEditedWord.SetBits(before);
            ShowValue();
            ShowErrorBox(e);
            return false;
        }
    } else {
        // The grid is disabled during entry, so the person cannot move the selection away from the
        // field that Get loaded.
        const TGridRect sel = grdValue->Selection();
        FEditedWord.SetField(sel.Left, sel.Right, edtValue->IntValue());
        // A word loaded or edited under another type may still carry something in bytes 1 to 3.
        // Storing, say, only field (5:5) would leave it there, so those bytes are cleared after
        // each index edit.
        if (FValueType == vtIndex && FEditedWord.GetField(1, 3) != 0)
            FEditedWord.SetField(1, 3, 0);
    }
    ShowValue();
    // The grid has to be enabled again before it can be given the focus.
    SetGridMode(true);
    if (grdValue->isVisible())
        grdValue->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmValueEdit::btnOKClick()
{
    // In grid mode the entry box is disabled, so the check stops there and nothing is written; OK
    // then just accepts the word as it stands.
    if (edtValue->isEnabled() && !btnSetClick())
        return; // the entry could not be written: stay open with it
    accept();
}

void TfrmValueEdit::grdValueGetCellFormat(TSortGrid* Sender, int Col, int, TGridDrawState, TFormatOptions& Format)
{
    // Text in the background colour makes bytes 1 to 3 of an index look blank, though the cells
    // still hold their digits.
    if (FValueType == vtIndex && Col >= 1 && Col <= 3) {
        Format.FontColor = Sender->Color();
        Format.Brush = QBrush(Sender->Color());
    } else if (FValueType == vtFloat) {
        // A float has no separate fields to choose, so all six cells look selected whatever the
        // grid's selection is.
        Format.Brush = QBrush(Sender->palette().color(QPalette::Highlight));
        Format.FontColor = Sender->palette().color(QPalette::HighlightedText);
    }
}

std::optional<TMIXWord> EditWord(QWidget* Owner, const TMIXWord& Word, TValueType Type)
{
    const std::unique_ptr<TfrmValueEdit> editor = std::make_unique<TfrmValueEdit>(Owner);
    editor->LoadWord(Word);
    editor->SetValueType(Type);
    if (editor->exec() != QDialog::Accepted)
        return std::nullopt;
    // EditedWord refers into the editor, so the word is copied into the result before the editor
    // is destroyed on return.
    return std::optional<TMIXWord>(std::in_place, editor->EditedWord());
}

void ShowErrorBox(const QString& Message)
{
    // The application object shows the message when there is one; otherwise a plain message box
    // keeps the error from being lost.
    if (TApplication* app = TApplication::Instance())
        app->ShowException(Message);
    else
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), Message);
}

// The core's 8-bit text names a character beyond Latin-1 by its UTF-8 bytes.
void ShowErrorBox(const std::exception& Error) { ShowErrorBox(ToQString(Error.what())); }
