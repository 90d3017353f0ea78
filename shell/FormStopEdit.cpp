/*
 * Edits one entry of the stop list, showing just the rows that its kind uses. SetStop copies an
 * entry into the controls and Stop builds an entry back from them, both translating the Kind box's
 * index through Kinds. KindChanged also changes the limits and value of the line box, so the kind
 * has to be set before the line. On OK, accept passes the result of Stop to OnApply and closes the
 * dialog only when no error text comes back.
 */
#include "shell/FormStopEdit.h"
#include "model/MIXMemory.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString RegisterCaption(TMIXWatchRegister Register)
{
    switch (Register) {
    case wrOverflow: return QStringLiteral("OV (overflow toggle)");
    case wrComparison: return QStringLiteral("CI (comparison indicator)");
    default: return QString::fromLatin1(WatchRegisterName(Register));
    }
}

} // namespace

TfrmStopEdit::TfrmStopEdit(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmStopEdit"));
    setWindowTitle(QStringLiteral("Breakpoint"));

    cmbKind = new QComboBox(this);
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    cmbKind->addItems({QStringLiteral("Line breakpoint"), QStringLiteral("Watch cells"),
        QStringLiteral("Watch register"), QStringLiteral("Condition")});
    edtLine = new QSpinBox(this);
    edtLine->setObjectName(QStringLiteral("edtLine"));
    edtLine->setRange(0, 999999);
    edtFirst = new QSpinBox(this);
    edtFirst->setObjectName(QStringLiteral("edtFirst"));
    edtLast = new QSpinBox(this);
    edtLast->setObjectName(QStringLiteral("edtLast"));
    for (QSpinBox* cell : {edtFirst, edtLast})
        cell->setRange(0, MIXMemorySize - 1);
    // A single cell is the usual watch: the last cell follows the first
    // while the two are the same.
    connect(edtFirst, &QSpinBox::valueChanged, this, [this, previous = 0](int First) mutable {
        // previous holds the first cell's last value. Going from 0 to 100 while the last cell is 0
        // moves both to 100; once the last cell is set to 120, changing the first to 110 leaves
        // 120 alone.
        if (edtLast->value() == previous)
            edtLast->setValue(First);
        previous = First;
    });
    cmbMode = new QComboBox(this);
    cmbMode->setObjectName(QStringLiteral("cmbMode"));
    cmbMode->addItems({QStringLiteral("Value changes"), QStringLiteral("Any write")});
    cmbRegister = new QComboBox(this);
    cmbRegister->setObjectName(QStringLiteral("cmbRegister"));
    // The box's index is used directly as the register's enum value in SetStop and Stop, so the
    // items must follow the enum's order without gaps.
    for (int r = wrA; r <= wrComparison; ++r)
        cmbRegister->addItem(RegisterCaption(static_cast<TMIXWatchRegister>(r)));
    edtCondition = new QLineEdit(this);
    edtCondition->setObjectName(QStringLiteral("edtCondition"));
    edtCondition->setPlaceholderText(QStringLiteral("e.g. A > 100 or M[BUF](1:2) = 5"));
    edtCondition->setMinimumWidth(edtCondition->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    edtStopAfter = new QSpinBox(this);
    edtStopAfter->setObjectName(QStringLiteral("edtStopAfter"));
    edtStopAfter->setRange(0, 999999999);
    // The special text replaces the number at the minimum, so 0 reads "Every hit" with no suffix.
    edtStopAfter->setSpecialValueText(QStringLiteral("Every hit"));
    edtStopAfter->setSuffix(QStringLiteral(" hits"));
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    QPalette red = lblError->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblError->setPalette(red);
    lblError->hide();

    FForm = new QFormLayout;
    FForm->addRow(QStringLiteral("&Kind:"), cmbKind);
    FForm->addRow(QStringLiteral("&Condition:"), edtCondition);
    FForm->addRow(QStringLiteral("&Line:"), edtLine);
    FForm->addRow(QStringLiteral("&First cell:"), edtFirst);
    FForm->addRow(QStringLiteral("L&ast cell:"), edtLast);
    FForm->addRow(QStringLiteral("&Stop on:"), cmbMode);
    FForm->addRow(QStringLiteral("&Register:"), cmbRegister);
    FForm->addRow(QStringLiteral("Stop &after:"), edtStopAfter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmStopEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmStopEdit::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FForm);
    layout->addWidget(lblError);
    layout->addWidget(buttons);
    // The layout keeps the dialog at its size hint, so it shrinks and grows as KindChanged hides
    // and shows rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes down the fields in the order they show.
    QWidget* previous = cmbKind;
    for (QWidget* field :
        std::initializer_list<QWidget*>{edtCondition, edtLine, edtFirst, edtLast, cmbMode, cmbRegister, edtStopAfter}) {
        setTabOrder(previous, field);
        previous = field;
    }
    connect(cmbKind, &QComboBox::currentIndexChanged, this, &TfrmStopEdit::KindChanged);
    // The Kind box got its first index before the signal was connected, so the rows for that kind
    // are set up by hand here.
    KindChanged();
}

void TfrmStopEdit::KindChanged()
{
    // An empty selection has index -1; it counts as the first kind rather than reading before the
    // array.
    const TMIXStopKind kind = Kinds[std::max(cmbKind->currentIndex(), 0)];
    FForm->setRowVisible(edtCondition, kind == skCondition);
    FForm->setRowVisible(edtLine, kind == skLine || kind == skCondition);
    for (QWidget* cells : std::initializer_list<QWidget*>{edtFirst, edtLast, cmbMode})
        FForm->setRowVisible(cells, kind == skCells);
    FForm->setRowVisible(cmbRegister, kind == skRegister);
    // A condition without a line is checked after every instruction, the
    // usual use: a new condition starts so, never on the line of a breakpoint
    // it began as.
    edtLine->setMinimum(kind == skCondition ? 0 : 1);
    if (kind == skCondition)
        edtLine->setValue(0);
    edtLine->setSpecialValueText(kind == skCondition ? QStringLiteral("Every instruction") : QString());
    lblError->hide();
}

// Selecting the kind comes first because a change of kind runs KindChanged, which for a condition
// resets the line to 0; the entry's own line is then written over that.
void TfrmStopEdit::SetStop(const TMIXStopCondition& Stop)
{
    for (int i = 0; i < static_cast<int>(std::size(Kinds)); ++i)
        if (Kinds[i] == Stop.Kind)
            cmbKind->setCurrentIndex(i);
    edtLine->setValue(Stop.Line);
    edtFirst->setValue(Stop.First);
    // Set after the first cell, since changing that one can drag the last cell along with it.
    edtLast->setValue(Stop.Last);
    cmbMode->setCurrentIndex(Stop.Mode == wmAnyWrite ? 1 : 0);
    cmbRegister->setCurrentIndex(Stop.Register);
    edtCondition->setText(QString::fromStdString(Stop.Text));
    // The count is compared as 64 bits before it is narrowed: 3,000,000,000 becomes the box's
    // maximum, 999,999,999, instead of wrapping.
    edtStopAfter->setValue(static_cast<int>(std::min<std::int64_t>(Stop.StopAfter, edtStopAfter->maximum())));
}

// Line and Text are filled only for kinds that use them and otherwise keep their defaults. The
// cells, mode and register are copied whatever the kind, so a reader must look at Kind first.
TMIXStopCondition TfrmStopEdit::Stop() const
{
    TMIXStopCondition stop;
    stop.Kind = Kinds[std::max(cmbKind->currentIndex(), 0)];
    if (stop.Kind == skLine || stop.Kind == skCondition)
        stop.Line = edtLine->value();
    stop.First = edtFirst->value();
    stop.Last = edtLast->value();
    stop.Mode = cmbMode->currentIndex() == 1 ? wmAnyWrite : wmChange;
    stop.Register = static_cast<TMIXWatchRegister>(std::max(cmbRegister->currentIndex(), 0));
    if (stop.Kind == skCondition)
        stop.Text = edtCondition->text().trimmed().toStdString();
    stop.StopAfter = edtStopAfter->value();
    return stop;
}

void TfrmStopEdit::accept()
{
    // Without a handler the entry counts as accepted and the dialog simply closes.
    const QString error = OnApply ? OnApply(Stop()) : QString();
    if (error.isEmpty()) {
        QDialog::accept();
        return;
    }
    lblError->setText(error);
    lblError->show();
    if (Stop().Kind == skCondition)
        edtCondition->setFocus();
}
