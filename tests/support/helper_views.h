#pragma once
// What the tests of the debugger views share: a machine that has run a small program, and
// a person answering the modal dialogs the views open.
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TSortGrid;

// A machine with an assembler over a vector of source lines and an empty vector
// medium on every device.
class TTestMachine {
public:
    TTestMachine();
    TTestMachine(const TTestMachine&) = delete;
    TTestMachine& operator=(const TTestMachine&) = delete;

    // Assembles the lines and loads the program; false (with the messages in
    // Messages) when the source has an error.
    bool Load(const std::vector<std::string>& Lines);
    // Steps until the machine stops or Limit steps were done; the number of steps.
    int Run(int Limit = 100000);
    const std::vector<std::string>& Messages() const { return Assembler.Messages(); }

    TMIXMachine Machine;
    TMIXStringList Source;
    TMIXAssembler Assembler{Source};
    TMIXStringList Media[MIXUnitCount];
};

// Drives the modal dialogs of the views as a person would: each time a dialog
// (not a message box) becomes the active modal window, the next queued script
// gets it. A dialog that appears with no script queued is cancelled with Escape.
class TModalDriver : public QObject {
public:
    using TScript = std::function<void(QDialog* Dialog)>;
    TModalDriver();
    void Queue(TScript Script) { FScripts.push_back(std::move(Script)); }
    // The dialogs seen so far.
    int Count() const { return FCount; }

private:
    void Poll();
    std::deque<TScript> FScripts;
    QPointer<QDialog> FLast;
    int FCount = 0;
    QTimer FTimer;
};

// The centre of a grid cell, in the coordinates of the grid's viewport.
QPoint CellCentre(TSortGrid& Grid, int Col, int Row);

// In the value editor, as a person changes the whole value: Enter on the value
// grid's selected row opens its entry, the entry's text is replaced by Text.
// The caller presses Set, OK or Cancel.
void TypeWholeValue(QWidget* Editor, const QString& Text);
