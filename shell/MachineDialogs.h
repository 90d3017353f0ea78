#pragma once
#include "machine/MIXMachineDialogs.h"
#include <QPointer>
#include <QWidget>

// Where the machine reaches a person in the IDE: standard message boxes for
// the unassembled-cell question and the invalid location counter, and the
// HLT dialog. Every box is owned by the main window.
class TMachineDialogs : public TMIXMachineDialogs {
public:
    explicit TMachineDialogs(QWidget* Owner) : FOwner(Owner) { }

    // "Confirmation" box with Yes (the default) and No.
    bool ConfirmNonASM(int Address, const std::string& Question) override;
    // "Error" box with OK.
    void InvalidLocation(int Address, const std::string& Message) override;
    // The HLT dialog; its run state becomes the answer.
    TMIXHaltAnswer Halt(int Address) override;

private:
    QPointer<QWidget> FOwner;
};
