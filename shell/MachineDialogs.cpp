/*
 * Puts the machine's questions to the user in boxes parented to FOwner; the two message boxes hold
 * up the caller in exec() until they are answered.
 */
#include "shell/MachineDialogs.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "shell/FormHalt.h"
#include <QMessageBox>

bool TMachineDialogs::ConfirmNonASM(int, const std::string& Question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), ToQString(Question),
        QMessageBox::Yes | QMessageBox::No, FOwner);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, its only negative button, and gives false.
    return box.exec() == QMessageBox::Yes;
}

void TMachineDialogs::InvalidLocation(int, const std::string& Message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), ToQString(Message), QMessageBox::Ok, FOwner);
    box.exec();
}

TMIXHaltAnswer TMachineDialogs::Halt(int)
{
    // Created for this one answer and destroyed with it.
    TfrmHalt dialog(FOwner);
    return dialog.Execute();
}
