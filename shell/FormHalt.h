#pragma once
#include "machine/MIXMachineDialogs.h"
#include <QDialog>

class QLabel;
class QPushButton;

// The HLT dialog: shown modally whenever the machine executes HLT, during
// Run and Step alike. The person ends the program (Stop), pauses after the
// HLT (Break, the default button) or lets the Run or Step go on (Continue).
// The dialog never touches the machine: Execute returns the answer, and the
// machine acts on it.
class TfrmHalt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHalt(QWidget* Owner = nullptr);

    // Shows the dialog modally and returns the button pressed: haStop,
    // haBreak or haContinue. Closed by any other means, it continues.
    TMIXHaltAnswer Execute();

    QLabel* IconImage;
    QLabel* lblMessage;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* btnStop;
    QPushButton* btnBreak;
    QPushButton* btnContinue;

protected:
    // The dialog has no close box: Escape and the window manager's close
    // leave it up, so the only ways out are the three answers.
    void reject() override { }
    void showEvent(QShowEvent* Event) override;

private:
    void FormCreate();
    QPushButton* AnswerButton(const QString& Caption, TMIXHaltAnswer Answer);

    TMIXHaltAnswer FAnswer = haContinue;
};
