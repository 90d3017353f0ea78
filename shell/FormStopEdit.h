#pragma once
// The Breakpoints window's dialog for one entry of the stop list: its kind
// (a line breakpoint, a watchpoint on cells or on a register, a condition),
// where it acts, and after how many hits it stops. OK hands the fields to
// OnApply; a refusal (a condition that does not compile, a bad range) shows
// its message in the dialog, which stays open with everything typed kept.
#include "debug/MIXStopCondition.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class TfrmStopEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStopEdit(QWidget* Parent = nullptr);

    // The fields from an entry (its hits aside).
    void SetStop(const TMIXStopCondition& Stop);
    // The fields as an entry: no id, no hits, nothing compiled.
    TMIXStopCondition Stop() const;

    // Takes the fields; returns the message of what is wrong, empty when
    // they were taken.
    std::function<QString(const TMIXStopCondition&)> OnApply;

    void accept() override;

    // The kinds in the order the Kind box lists them.
    static constexpr TMIXStopKind Kinds[] = {skLine, skCells, skRegister, skCondition};

    QComboBox* cmbKind;
    QSpinBox* edtLine;
    QSpinBox* edtFirst;
    QSpinBox* edtLast;
    QComboBox* cmbMode;
    QComboBox* cmbRegister;
    QLineEdit* edtCondition;
    QSpinBox* edtStopAfter;
    QLabel* lblError;

private:
    // Shows the fields the kind uses.
    void KindChanged();

    QFormLayout* FForm;
};
