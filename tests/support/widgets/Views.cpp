/*
 * Wires up a machine for the tests and drives widgets by key presses. Load comes before Run, which
 * executes whatever the machine holds.
 */
#include "tests/support/widgets/Views.h"

#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "devices/MIXDevice.h"

#include <QApplication>
#include <QTest>

TTestMachine::TTestMachine()
{
    for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit)
        Machine.Device(unit).SetData(&Media[unit - TMIXMachine::FirstUnit]);
}

bool TTestMachine::Load(const std::vector<std::string>& Lines)
{
    Source.Assign(Lines);
    // On an error the machine is not touched and keeps what it held before.
    if (!Assembler.Assemble())
        return false;
    Machine.Load(Assembler.Program());
    return true;
}

int TTestMachine::Run(int Limit)
{
    int steps = 0;
    while (steps < Limit) {
        // Counted before the step, so the one that stops the machine is included: a program that
        // halts at once gives 1.
        ++steps;
        if (!Machine.Step())
            break;
    }
    return steps;
}

QPoint CellCentre(TSortGrid& Grid, int Col, int Row) { return Grid.CellRect(Col, Row).center(); }

void TypeWholeValue(QWidget* Editor, const QString& Text)
{
    QTest::keyClick(Editor->findChild<TSortGrid*>("grdValue"), Qt::Key_Return);
    auto* entry = Editor->findChild<TNumEdit*>("edtValue");
    // With everything selected, the first typed character replaces the old value.
    entry->selectAll();
    QTest::keyClicks(entry, Text);
}
