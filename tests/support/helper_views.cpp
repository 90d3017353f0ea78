#include "tests/support/helper_views.h"

#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "devices/MIXDevice.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

TTestMachine::TTestMachine()
{
    for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit)
        Machine.Device(unit).SetData(&Media[unit - TMIXMachine::FirstUnit]);
}

bool TTestMachine::Load(const std::vector<std::string>& Lines)
{
    Source.Assign(Lines);
    // On an error the machine is left as it was, since the program is loaded only after a
    // successful assembly.
    if (!Assembler.Assemble())
        return false;
    Machine.Load(Assembler.Program());
    return true;
}

int TTestMachine::Run(int Limit)
{
    int steps = 0;
    while (steps < Limit) {
        // Counted before the step is taken, so the step that stops the machine is included: a stop
        // on the third step returns 3.
        ++steps;
        if (!Machine.Step())
            break;
    }
    return steps;
}

TModalDriver::TModalDriver()
{
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &TModalDriver::Poll);
    FTimer.start();
}

void TModalDriver::Poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // FLast keeps a dialog that its script leaves open from being served again at the next tick.
    // As a QPointer it turns null when the dialog is destroyed, so a later dialog at the same
    // address still counts as new.
    if (!dialog || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog) || dialog == FLast)
        return;
    FLast = dialog;
    ++FCount;
    if (FScripts.empty()) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    TScript script = std::move(FScripts.front());
    FScripts.pop_front();
    script(dialog);
}

QPoint CellCentre(TSortGrid& Grid, int Col, int Row) { return Grid.CellRect(Col, Row).center(); }

void TypeWholeValue(QWidget* Editor, const QString& Text)
{
    QTest::keyClick(Editor->findChild<TSortGrid*>("grdValue"), Qt::Key_Return);
    auto* entry = Editor->findChild<TNumEdit*>("edtValue");
    // With everything selected, the first key typed replaces the old value.
    entry->selectAll();
    QTest::keyClicks(entry, Text);
}
