#include "shell/FormOptions.h"
#include "controls/DesktopCentre.h"
#include "controls/ModalResult.h"
#include "controls/NumEdit.h"
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <limits>

namespace {

// A check box with its caption on the left: the caption starts at the left edge and the box sits at the
// right edge, so that the boxes of a column of options line up. A click anywhere on it toggles it.
class TLeftCaptionCheckBox : public QCheckBox {
public:
    TLeftCaptionCheckBox(const QString& Caption, QWidget* Parent) : QCheckBox(Caption, Parent) { }

protected:
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Laid out right to left, the style puts the box at the right edge and leaves the rest to the
        // caption, which is then written left-aligned as usual.
        QStyleOptionButton mirrored = opt;
        mirrored.direction = Qt::RightToLeft;
        QStyleOptionButton box = opt;
        box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &mirrored, this);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
        QStyleOptionButton caption = opt;
        caption.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &mirrored, this);
        p.drawControl(QStyle::CE_CheckBoxLabel, caption);
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect =
                fontMetrics()
                    .boundingRect(caption.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, opt.text)
                    .adjusted(-1, 0, 1, 0)
                    .intersected(rect());
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// What the font dialog starts from: the panel's font as the dialog can show it. The dialog lists the
// fixed-pitch families by their real names and each family's own style names ("Book", not "Normal");
// handed a family it does not list (Courier New on a machine without it) or a style name the family does
// not have, it would select the first entry of its lists, an oblique font for a regular one, and OK would
// give that back.
QFont DialogPreset(const QFont& Font)
{
    QStringList fixed;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            fixed << family;
    if (fixed.isEmpty())
        return Font;
    QString family = Font.family();
    if (!fixed.contains(family)) {
        const QString shown = QFontInfo(Font).family();
        const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        family = fixed.contains(shown) ? shown : fixed.contains(system) ? system : fixed.first();
    }
    const int points = Font.pointSize() > 0 ? Font.pointSize() : QFontInfo(Font).pointSize();
    // The family's style nearest to the font's: the same slant first, then the nearest weight.
    QString style;
    int best = std::numeric_limits<int>::max();
    for (const QString& s : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, s, points);
        const int distance =
            std::abs(candidate.weight() - Font.weight()) + (candidate.italic() != Font.italic() ? 10000 : 0);
        if (distance < best) {
            best = distance;
            style = s;
        }
    }
    QFont preset = QFontDatabase::font(family, style, points);
    preset.setUnderline(Font.underline());
    preset.setStrikeOut(Font.strikeOut());
    return preset;
}

QFrame* TopLineBevel(QWidget* Parent)
{
    auto* bevel = new QFrame(Parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// A row of the dialog, indented from the bevels as the controls are.
QHBoxLayout* Row(QVBoxLayout* Column)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    Column->addLayout(row);
    return row;
}

} // namespace

TfrmOptions::TfrmOptions(QWidget* Owner)
    : QDialog(Owner,
          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
              Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    PageCtrl = new QTabWidget(this);
    PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
    // The pages change by click, Ctrl+Tab or their mnemonics; Tab walks the controls alone.
    PageCtrl->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabGeneral = new QWidget;
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    tabMore = new QWidget;
    tabMore->setObjectName(QStringLiteral("tabMore"));
    PageCtrl->addTab(tabGeneral, QStringLiteral("&General"));
    PageCtrl->addTab(tabMore, QStringLiteral("&More"));
    BuildGeneralPage();
    BuildMorePage();
    Bevel2 = TopLineBevel(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setAutoDefault(false);
    FontDlg = new QFontDialog(this);
    FontDlg->setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);

    const struct {
        QWidget* Widget;
        const char* Name;
    } names[] = {{chkReloadLastFile, "chkReloadLastFile"}, {chkStayOnTop, "chkStayOnTop"},
        {chkConfirmNonASM, "chkConfirmNonASM"}, {chkAutoResetDevices, "chkAutoResetDevices"},
        {lblHaltCycles, "lblHaltCycles"}, {edtHaltCycles, "edtHaltCycles"}, {chkIncludeHLTTime, "chkIncludeHLTTime"},
        {lblDeviceOutputLimit, "lblDeviceOutputLimit"}, {edtDeviceOutputLimit, "edtDeviceOutputLimit"},
        {lblHistoryLimit, "lblHistoryLimit"}, {edtHistoryLimit, "edtHistoryLimit"}, {btnOK, "btnOK"},
        {btnCancel, "btnCancel"}, {FontDlg, "FontDlg"}};
    for (const auto& n : names)
        n.Widget->setObjectName(QLatin1String(n.Name));

    connect(btnFont, &QPushButton::clicked, this, &TfrmOptions::btnFontClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { Finish(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Finish(mrCancel); });

    // The panel takes no focus; the rest follow the order of the design, the second page's after the
    // first's. A control on the page not shown is passed over.
    QWidget* order[] = {btnFont, chkReloadLastFile, chkStayOnTop, chkConfirmNonASM, chkAutoResetDevices, edtHaltCycles,
        chkIncludeHLTTime, edtDeviceOutputLimit, edtHistoryLimit, btnOK, btnCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The pages, then the bevel and the two buttons that answer for both.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 7, 10);
    column->setSpacing(0);
    column->addWidget(PageCtrl);
    column->addSpacing(7);
    column->addWidget(Bevel2);
    column->addSpacing(10);
    QHBoxLayout* buttons = Row(column);
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setMinimumSize(75, 25);
        b->setFixedHeight(std::max(25, b->sizeHint().height()));
    }
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addSpacing(21);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    FitSize();
}

void TfrmOptions::BuildGeneralPage()
{
    btnFont = new QPushButton(QStringLiteral("Font..."), tabGeneral);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setAutoDefault(false);
    pnlFont = new QLabel(tabGeneral);
    pnlFont->setObjectName(QStringLiteral("pnlFont"));
    pnlFont->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlFont->setLineWidth(2);
    pnlFont->setAlignment(Qt::AlignCenter);
    pnlFont->setBackgroundRole(QPalette::Base);
    pnlFont->setAutoFillBackground(true);
    pnlFont->setTextFormat(Qt::PlainText);
    Bevel1 = TopLineBevel(tabGeneral);
    chkReloadLastFile = new TLeftCaptionCheckBox(QStringLiteral("Reload last file:"), tabGeneral);
    chkStayOnTop = new TLeftCaptionCheckBox(QStringLiteral("Views stay on top:"), tabGeneral);
    chkConfirmNonASM = new TLeftCaptionCheckBox(QStringLiteral("Confirm Non-Asm. Execute:"), tabGeneral);
    chkAutoResetDevices = new TLeftCaptionCheckBox(QStringLiteral("Reset Devices Before Run:"), tabGeneral);
    Bevel3 = TopLineBevel(tabGeneral);
    lblHaltCycles = new QLabel(QStringLiteral("Cycles For HLT Inst:"), tabGeneral);
    edtHaltCycles = new TNumEdit(tabGeneral);
    edtHaltCycles->SetMaxValue(OptionRange(&TOptions::HaltCycles).Max);
    edtHaltCycles->SetMinValue(OptionRange(&TOptions::HaltCycles).Min);
    edtHaltCycles->SetAllowFloat(false);
    edtHaltCycles->SetAllowNegative(false);
    lblHaltCycles->setBuddy(edtHaltCycles);
    chkIncludeHLTTime = new TLeftCaptionCheckBox(QStringLiteral("Include HLT In Time:"), tabGeneral);

    // The design's rows from the top: font, four options, halt cycles and its option, with a bevel
    // between the groups. The gaps are the design's; the controls take what the platform's font needs.
    auto* column = new QVBoxLayout(tabGeneral);
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(0);
    QHBoxLayout* fontRow = Row(column);
    btnFont->setFixedHeight(25);
    btnFont->setMinimumWidth(45);
    fontRow->addWidget(btnFont);
    fontRow->addSpacing(11);
    pnlFont->setMinimumSize(117, 25);
    fontRow->addWidget(pnlFont, 1);
    column->addSpacing(11);
    column->addWidget(Bevel1);
    column->addSpacing(10);
    for (QCheckBox* check : {chkReloadLastFile, chkStayOnTop, chkConfirmNonASM, chkAutoResetDevices}) {
        if (check != chkReloadLastFile)
            column->addSpacing(3);
        check->setMinimumSize(173, 17);
        Row(column)->addWidget(check, 1);
    }
    column->addSpacing(7);
    column->addWidget(Bevel3);
    column->addSpacing(8);
    QHBoxLayout* haltRow = Row(column);
    haltRow->addSpacing(2);
    haltRow->addWidget(lblHaltCycles);
    haltRow->addSpacing(8);
    haltRow->addStretch(1);
    edtHaltCycles->setFixedWidth(61);
    haltRow->addWidget(edtHaltCycles);
    column->addSpacing(5);
    chkIncludeHLTTime->setMinimumSize(173, 17);
    Row(column)->addWidget(chkIncludeHLTTime, 1);
    column->addStretch(1);
}

void TfrmOptions::BuildMorePage()
{
    const auto limitBox = [this](int TOptions::*Option, const QString& Caption, const QString& Hint, QLabel*& Label) {
        Label = new QLabel(Caption, tabMore);
        auto* box = new TNumEdit(tabMore);
        box->SetMaxValue(OptionRange(Option).Max);
        box->SetMinValue(OptionRange(Option).Min);
        box->SetAllowFloat(false);
        box->SetAllowNegative(false);
        box->setToolTip(Hint);
        Label->setBuddy(box);
        return box;
    };
    edtDeviceOutputLimit = limitBox(&TOptions::DeviceOutputLimit, QStringLiteral("Device output limit (lines):"),
        QStringLiteral("A run stops with an error when the card punch or the line printer holds this many lines"),
        lblDeviceOutputLimit);
    edtHistoryLimit = limitBox(&TOptions::HistoryLimit, QStringLiteral("History limit (MB):"),
        QStringLiteral("The memory that Step Back and Run Backward may keep; past it the oldest steps are dropped"),
        lblHistoryLimit);

    // One row per limit, each caption at the left and its box at the right; the rows leave room below
    // for more. The boxes share one width, wide enough for the largest device output limit.
    auto* column = new QVBoxLayout(tabMore);
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(5);
    const int width =
        std::max(61, edtDeviceOutputLimit->fontMetrics().horizontalAdvance(QStringLiteral("100000000")) + 12);
    for (const auto& [label, box] :
        {std::pair{lblDeviceOutputLimit, edtDeviceOutputLimit}, std::pair{lblHistoryLimit, edtHistoryLimit}}) {
        QHBoxLayout* row = Row(column);
        row->addSpacing(2);
        row->addWidget(label);
        row->addSpacing(8);
        row->addStretch(1);
        box->setFixedWidth(width);
        row->addWidget(box);
    }
    column->addStretch(1);
}

namespace {

// The options the dialog shows as check boxes.
struct TCheckedOption {
    bool TOptions::*Value;
    QCheckBox* TfrmOptions::*Box;
};
constexpr TCheckedOption CheckedOptions[] = {
    {&TOptions::ReloadLastFile, &TfrmOptions::chkReloadLastFile},
    {&TOptions::ViewsStayOnTop, &TfrmOptions::chkStayOnTop},
    {&TOptions::ConfirmNonASM, &TfrmOptions::chkConfirmNonASM},
    {&TOptions::IncludeHLTTime, &TfrmOptions::chkIncludeHLTTime},
    {&TOptions::AutoResetDevices, &TfrmOptions::chkAutoResetDevices},
};

} // namespace

void TfrmOptions::SetOptions(const TOptions& Options)
{
    for (const TCheckedOption& o : CheckedOptions)
        (this->*o.Box)->setChecked(Options.*o.Value);
    edtHaltCycles->SetIntValue(Options.HaltCycles);
    edtDeviceOutputLimit->SetIntValue(Options.DeviceOutputLimit);
    edtHistoryLimit->SetIntValue(Options.HistoryLimit);
}

void TfrmOptions::TakeOptions(TOptions& Options) const
{
    for (const TCheckedOption& o : CheckedOptions)
        Options.*o.Value = (this->*o.Box)->isChecked();
    Options.HaltCycles = edtHaltCycles->IntValue();
    Options.DeviceOutputLimit = edtDeviceOutputLimit->IntValue();
    Options.HistoryLimit = edtHistoryLimit->IntValue();
}

QFont TfrmOptions::PanelFont() const { return pnlFont->font(); }

void TfrmOptions::SetPanelFont(const QFont& Font)
{
    pnlFont->setFont(Font);
    FitSize();
}

void TfrmOptions::showEvent(QShowEvent* Event)
{
    FormShow();
    CentreOnDesktop(this);
    QDialog::showEvent(Event);
    // The focus starts where the tab order does, not on OK: Space must not answer the dialog.
    btnFont->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmOptions::FormShow()
{
    pnlFont->setText(pnlFont->font().family());
    FitSize();
}

void TfrmOptions::btnFontClick()
{
    FontDlg->setCurrentFont(DialogPreset(pnlFont->font()));
    if (FontDlg->exec() != QDialog::Accepted)
        return;
    QFont chosen = FontDlg->selectedFont();
    // Should the family ever go, the editor falls back to another fixed-pitch font, never a proportional one.
    chosen.setStyleHint(QFont::TypeWriter);
    pnlFont->setFont(chosen);
    pnlFont->setText(chosen.family());
    FitSize();
}

void TfrmOptions::reject() { Finish(mrCancel); }

void TfrmOptions::Finish(int ModalResult)
{
    // Enter answers OK while the caret is still in the Halt cycles box, which then has not been left: the
    // box's rules must hold for the number the owner reads all the same.
    if (ModalResult == mrOk) {
        edtHaltCycles->Validate();
        edtDeviceOutputLimit->Validate();
        edtHistoryLimit->Validate();
    }
    done(ModalResult);
}

void TfrmOptions::FitSize()
{
    // The design's client area, or more where the platform's font or the chosen font needs it. The
    // pages' layouts, the tab widget's stack and the dialog's own layout hold the sizes they last worked
    // out and would hear of a change only from the event loop: asked afresh now, inner layouts first,
    // then the pages laid out in the new size, outer layouts first.
    const QList<QLayout*> layouts = findChildren<QLayout*>();
    for (auto l = layouts.rbegin(); l != layouts.rend(); ++l) {
        (*l)->invalidate();
        (*l)->activate();
    }
    PageCtrl->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    setFixedSize(layout()->sizeHint().expandedTo(DesignSize));
    for (QLayout* l : layouts)
        l->activate();
}
