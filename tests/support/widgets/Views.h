#pragma once
// What the tests of the debugger views share: a machine that has run a small program, and
// a person's ways into the grids and the value editor.
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"

#include <QPoint>
#include <QString>
#include <string>
#include <vector>

class QWidget;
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

// The centre of a grid cell, in the coordinates of the grid's viewport.
QPoint CellCentre(TSortGrid& Grid, int Col, int Row);

// In the value editor, as a person changes the whole value: Enter on the value
// grid's selected row opens its entry, the entry's text is replaced by Text.
// The caller presses Set, OK or Cancel.
void TypeWholeValue(QWidget* Editor, const QString& Text);
