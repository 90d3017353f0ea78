// Run and Step in the main window with its real views: breakpoints, the HLT
// dialog's three answers during Run and Step, the Break Execution dialog,
// run-time errors, and programs that never stop.
#include "app/Application.h"
#include "app/Options.h"
#include "controls/LinesEdit.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "machine/MIXMachine.h"
#include "shell/FormBreak.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormHalt.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/WordRow.h"
#include "tests/support/widgets/Pixels.h"
#include "tests/support/widgets/RunPrograms.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"

#include "tests/support/widgets/TestMain.h"
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(TMIXMachineState)

namespace {

using RunPrograms::Forever;
using RunPrograms::TwoHalts;

} // namespace

class TestFormMainRun : public QObject, protected TIdeTest {
    Q_OBJECT

    TMIXMachine& Machine() const { return M->Machine(); }
    int A() const { return Machine().CPU().A().Value(); }
    int LC() const { return Machine().CPU().LC().Value(); }
    bool Offered(QAction* Action) const { return I->Enabled(Action); }
    // The CPU window's row of register A as it shows it.
    QString ShownA() const
    {
        auto* grid = I->CPU->findChild<TSortGrid*>("grdCPU");
        QStringList cells;
        for (int c = 1; c <= 6; ++c)
            cells << grid->Cells(c, 0);
        return cells.join(' ');
    }
    // Clicks Break in the Break Execution dialog once the run has gone on
    // for a while.
    void BreakAfter(int Ms)
    {
        QTimer::singleShot(Ms, M, [this] {
            if (TfrmBreak* dialog = M->BreakDialog())
                QTest::mouseClick(dialog->btnBreak, Qt::LeftButton);
        });
    }
    bool AllEnabled() const
    {
        return M->isEnabled() && I->CPU->isEnabled() && I->Memory->isEnabled() && I->Devices->isEnabled();
    }

private slots:
    void init()
    {
        StartIde();
        M->actViewCPU->trigger();
    }
    void cleanup() { StopIde(); }

    void runStopsAtABreakpoint()
    {
        QVERIFY(I->Assemble(Countdown));
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 6));
        QVERIFY(Machine().Memory().Cell(103).Breakpoint());
        I->Run();
        QCOMPARE(Machine().State(), msStopped);
        QCOMPARE(LC(), 103);
        QCOMPARE(Machine().Instructions(), 7);
        QCOMPARE(M->Listing().CurrentRow(), 6);
        QCOMPARE(I->Grid()->Cells(5, 4), QString("3"));
        QCOMPARE(I->Grid()->Cells(5, 5), QString("3"));
        QCOMPARE(I->Panel(2).left(39), QString(" Instructions: 7    Cycles: 7    Time: "));
        QVERIFY(AllEnabled());
        QVERIFY(!M->BreakDialog());
        // The stop sign and the arrow share the stopped row's gutter; its data
        // cells show the current-location colour.
        QApplication::processEvents();
        const QImage image = I->Grid()->viewport()->grab().toImage();
        const QRect gutter = I->Grid()->CellRect(1, 6);
        QVERIFY(CountPixels(image, gutter, Greenish) > 30);
        QVERIFY(CountPixels(image, gutter, Reddish) > 5);
        const QRect passes = I->Grid()->CellRect(5, 6);
        QCOMPARE(image.pixelColor(passes.left() + 2, passes.top() + 2), ToQColor(CurrentLocationColor));
        // Run again goes on past the breakpoint, to the HLT.
        TModalAnswerer person;
        person.Queue(TModalAnswerer::Click("Stop"));
        I->Run();
        QCOMPARE(person.Count(), 1);
        QCOMPARE(Machine().State(), msEnded);
        QVERIFY(!Offered(M->actRunRun) && !Offered(M->actRunStep));
    }

    // The HLT dialog during Run and during Step, with the answers' outcomes;
    // while it is up the views show the halted program.
    void haltAnswers_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<TMIXMachineState>("state");
        QTest::addColumn<int>("lc");
        QTest::addColumn<int>("a");
        QTest::newRow("Run, Stop") << true << "Stop" << msEnded << 101 << 1;
        QTest::newRow("Run, Break") << true << "Break" << msStopped << 102 << 1;
        QTest::newRow("Run, Enter") << true << "Enter" << msStopped << 102 << 1;
        QTest::newRow("Run, Continue: on to the next HLT") << true << "Continue" << msEnded << 103 << 2;
        QTest::newRow("Step, Stop") << false << "Stop" << msEnded << 101 << 1;
        QTest::newRow("Step, Break") << false << "Break" << msStopped << 102 << 1;
        QTest::newRow("Step, Continue: the step ends") << false << "Continue" << msRunning << 102 << 1;
    }
    void haltAnswers()
    {
        QFETCH(bool, run);
        QFETCH(QString, answer);
        QFETCH(TMIXMachineState, state);
        QFETCH(int, lc);
        QFETCH(int, a);
        QVERIFY(I->Assemble(TwoHalts));
        if (!run)
            I->Step();
        TModalAnswerer person;
        struct TSeen {
            int CurrentRow = -1;
            QString A;
            bool MainEnabled = true, BreakShown = false;
        } seen;
        person.Queue([&](QWidget* Dialog) {
            seen = {M->Listing().CurrentRow(), ShownA(), M->isEnabled(), M->BreakDialog() != nullptr};
            if (answer == "Enter")
                QTest::keyClick(Dialog->focusWidget(), Qt::Key_Return);
            else
                TModalAnswerer::Click(answer)(Dialog);
        });
        person.Queue(TModalAnswerer::Click("Stop")); // the second HLT, if the run gets there
        if (run)
            I->Run();
        else
            I->Step();
        QCOMPARE(person.Seen()[0].ClassName, QString("TfrmHalt"));
        QCOMPARE(seen.CurrentRow, 3);
        QCOMPARE(seen.A, QString("+ 0 0 0 0 1"));
        QCOMPARE(seen.MainEnabled, !run);
        QCOMPARE(seen.BreakShown, run);
        QCOMPARE(Machine().State(), state);
        QCOMPARE(LC(), lc);
        QCOMPARE(A(), a);
        QVERIFY(AllEnabled());
        QCOMPARE(Offered(M->actRunRun), state != msEnded);
        QCOMPARE(Offered(M->actRunStep), state != msEnded);
        // Each answer that keeps the program alive lets Step run the next
        // instruction, the one after the HLT.
        if (state != msEnded) {
            I->Step();
            QCOMPARE(A(), 2);
            QCOMPARE(M->Listing().CurrentRow(), 5);
        }
        QCOMPARE(Machine().Cycles() >= 1000, true);
    }

    // What an instruction changes during a Run reaches the listing and the
    // memory window by the refresh before the HLT dialog: a word the program
    // stored into its own code is "Mod" with its new text.
    void aRunThatChangesItsOwnCode()
    {
        QVERIFY(I->Assemble(" ORIG 100\nSTART LDA W\n STA TARGET\nTARGET NOP\n HLT\nW ENTA 7\n END START"));
        M->actViewMemory->trigger();
        auto* memoryGrid = I->Memory->findChild<TSortGrid*>("grdMemory");
        const auto memoryRow = [memoryGrid](int a) {
            QStringList cells;
            for (int c = 1; c <= 6; ++c)
                cells << memoryGrid->Cells(c, a);
            return cells.join(' ');
        };
        QStringList atHalt;
        TModalAnswerer person;
        person.Queue([&](QWidget* Dialog) {
            atHalt << I->Grid()->Cells(1, 4) << I->Grid()->Cells(3, 4) << I->Grid()->Cells(5, 4) << memoryRow(102);
            TModalAnswerer::Click("Stop")(Dialog);
        });
        I->Run();
        QCOMPARE(atHalt, QStringList({"Mod", "7 00 02 48 ", "1", "+ 0 7 0 2 48"}));
        QCOMPARE(A(), 7);
        QCOMPARE(I->Grid()->Cells(5, 5), QString("1"));
        // The HLT's own pass, after the refresh before its dialog.
        QCOMPARE(I->Grid()->Cells(6, 5), QString::number(Machine().Memory().Cell(103).Cycles()));
        QCOMPARE(I->Grid()->Cells(6, 5), QString("1000"));
        QCOMPARE(memoryRow(102), QString("+ 0 7 0 2 48"));
    }

    // A word of the program that the Run changed and changed back is "Mod"
    // all the same, with its text as it ends.
    void aWordChangedBackDuringARunIsMod()
    {
        QVERIFY(I->Assemble(" ORIG 100\nSTART LDA FLAG\n STZ FLAG\n STA FLAG\n HLT\nFLAG CON 9\n END START"));
        QString atHalt;
        TModalAnswerer person;
        person.Queue([&](QWidget* Dialog) {
            atHalt = I->Grid()->Cells(1, 6);
            TModalAnswerer::Click("Stop")(Dialog);
        });
        I->Run();
        QCOMPARE(Machine().Memory().Peek(104).Value(), 9);
        QCOMPARE(atHalt, QString("Mod"));
        QCOMPARE(I->Grid()->Cells(1, 6), QString("Mod"));
    }

    // Break in the Break Execution dialog ends a loop that never stops; the
    // listing marks the instruction that comes next and Run continues from it.
    void breakEndsARunAndRunContinues()
    {
        QVERIFY(I->Assemble(Forever));
        BreakAfter(150);
        I->Run();
        QVERIFY(!M->BreakDialog());
        QVERIFY(AllEnabled());
        QCOMPARE(Machine().State(), msRunning);
        const std::int64_t first = Machine().Instructions();
        QVERIFY(first > 1000);
        const int row = LC() == 100 ? 2 : 3;
        QCOMPARE(M->Listing().CurrentRow(), row);
        // The listing and the CPU window were brought up to date once.
        QCOMPARE(I->Grid()->Cells(5, 2), QString::number(A()));
        QCOMPARE(ShownA().split(' ').first(), QString("+"));
        QVERIFY(Offered(M->actRunRun));
        BreakAfter(100);
        I->Run();
        QVERIFY(Machine().Instructions() > first);
        // Nothing was lost or repeated at the break: every INCA counted once.
        QCOMPARE(I->Grid()->Cells(5, 2).toLongLong(), std::int64_t(A()));
        QCOMPARE(Machine().Instructions(), std::int64_t(A()) + I->Grid()->Cells(5, 3).toLongLong());
    }

    // During a Run only the Break Execution dialog takes input.
    void aRunDisablesTheFourWindows()
    {
        QVERIFY(I->Assemble(Forever));
        bool mainEnabled = true, viewsEnabled = true, dialogUsable = false;
        QTimer::singleShot(50, M, [&] {
            mainEnabled = M->isEnabled();
            viewsEnabled = I->CPU->isEnabled() || I->Memory->isEnabled() || I->Devices->isEnabled();
            dialogUsable = M->BreakDialog() && M->BreakDialog()->isVisible() && M->BreakDialog()->btnBreak->isEnabled();
        });
        BreakAfter(120);
        I->Run();
        QVERIFY(!mainEnabled);
        QVERIFY(!viewsEnabled);
        QVERIFY(dialogUsable);
        QVERIFY(AllEnabled());
    }

    // An error inside Run or Step reaches the error box; the windows are
    // enabled again and show the state at the error.
    void aRunTimeErrorLeavesTheIdeUsable_data()
    {
        QTest::addColumn<bool>("run");
        QTest::newRow("Run") << true;
        QTest::newRow("Step") << false;
    }
    void aRunTimeErrorLeavesTheIdeUsable()
    {
        QFETCH(bool, run);
        QVERIFY(I->Assemble(" ORIG 100\nSTART ENTA 5\n ENT1 4000\n LDA 0,1\n HLT\n END START"));
        if (run) {
            I->Run();
        } else {
            I->Step();
            I->Step();
            I->Step();
        }
        QCOMPARE(I->Errors, QStringList({"4000 is not a valid address"}));
        QVERIFY(AllEnabled());
        QVERIFY(!M->BreakDialog());
        QCOMPARE(Machine().State(), msExecuting);
        QCOMPARE(LC(), 102);
        QCOMPARE(M->Listing().CurrentRow(), 4);
        QCOMPARE(ShownA(), QString("+ 0 0 0 0 5"));
        QCOMPARE(I->Grid()->Cells(5, 3), QString("1"));
    }

    void runAndStepAreDebuggerCommands()
    {
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(Offered(M->actRunRun) && Offered(M->actRunStep));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        QVERIFY(!Offered(M->actRunRun) && !Offered(M->actRunStep));
        M->Editor->setFocus();
        I->Key(Qt::Key_F9);
        I->Key(Qt::Key_F7);
        QCOMPARE(Machine().Instructions(), 0);
        QCOMPARE(Machine().State(), msReady);
    }

    // A jump to a cell that holds no assembled word asks first.
    void anUnassembledCellIsConfirmed()
    {
        QVERIFY(I->Assemble(" ORIG 100\nSTART JMP 200\n HLT\n END START"));
        TModalAnswerer boxes({QMessageBox::No});
        I->Run();
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QString("Confirmation"));
        QCOMPARE(Machine().State(), msStopped);
        QCOMPARE(LC(), 200);
        QCOMPARE(M->Listing().CurrentRow(), -1);
        QVERIFY(AllEnabled());
    }

    // A program that prints without end: Break still works, nothing is lost.
    void aProgramThatPrintsForever()
    {
        const QString source = " ORIG 100\nSTART OUT MSG(18)\n JMP START\nMSG ALF HELLO\n END START";
        QVERIFY(I->Assemble(source));
        BreakAfter(400);
        I->Run();
        QVERIFY(AllEnabled());
        QCOMPARE(Machine().State(), msRunning);
        auto* printer = I->Devices->MemoForUnit(18);
        QVERIFY(printer->Store().Count() > 10);
        QVERIFY(printer->toPlainText().startsWith("HELLO"));
        QCOMPARE(M->Editor->toPlainText(), source);
    }

    // The output limit ends a run that punches without end; every card
    // punched stays on its tab, and Reset Devices empties it as before.
    void aProgramThatPunchesForeverStopsAtTheOutputLimit()
    {
        TOptions options = M->Options();
        options.DeviceOutputLimit = 300;
        M->ApplyOptions(options, M->Editor->font());
        QVERIFY(I->Assemble(" ORIG 100\nSTART OUT MSG(17)\n JMP START\nMSG ALF HELLO\n END START"));
        I->Run();
        QCOMPARE(I->Errors, QStringList({"Device 17 reached its output limit of 300 lines"}));
        QVERIFY(AllEnabled());
        QVERIFY(!M->BreakDialog());
        QCOMPARE(LC(), 100);
        TMIXLineList& punch = I->Devices->LinesForUnit(17);
        QCOMPARE(punch.Count(), 300);
        QCOMPARE(QString::fromStdString(punch.Line(299)), QString("HELLO").leftJustified(80));
        I->Devices->show();
        QCOMPARE(I->Devices->MemoForUnit(17)->toPlainText().count(QStringLiteral("HELLO")), 300);
        M->actRunResetDeviceData->trigger();
        QCOMPARE(punch.Count(), 0);
    }
};

VORTIK_TEST_MAIN(TestFormMainRun)

#include "tst_formmain_run.moc"
