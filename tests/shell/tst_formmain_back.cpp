// Going back in a run from the main window: Step Back and Run Backward show
// in every window exactly what a fresh run to that instruction shows, the
// status bar says why a command stopped, and an edit from a window starts the
// history again.
#include "bridge/TextLineList.h"
#include "controls/LinesEdit.h"
#include "controls/SortGrid.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "shell/FormBreak.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/RunPrograms.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

using RunPrograms::Forever;
using RunPrograms::TwoHalts;

// Stores into its own code, then prints two lines.
const QString Prints = " ORIG 100\n"       // 1
                       "START LDA W\n"     // 2: 100
                       " STA TARGET\n"     // 3: 101
                       "TARGET NOP\n"      // 4: 102
                       " OUT LINE1(18)\n"  // 5: 103
                       " JBUS *(18)\n"     // 6: 104
                       " OUT LINE2(18)\n"  // 7: 105
                       " JBUS *(18)\n"     // 8: 106
                       " HLT\n"            // 9: 107
                       "W ENTA 7\n"        // 10: 108
                       "LINE1 ALF FIRST\n" // 11: 109
                       " ORIG LINE1+24\n"  // 12
                       "LINE2 ALF SECND\n" // 13: 133
                       " ORIG LINE2+24\n"  // 14
                       " END START";       // 15

// Reads two cards, moves the first, and overflows.
const QString Reads = "BUF EQU 1000\n"       // 1
                      " ORIG 100\n"          // 2
                      "START IN BUF(16)\n"   // 3: 100
                      " JBUS *(16)\n"        // 4: 101
                      " IN BUF+16(16)\n"     // 5: 102
                      " JBUS *(16)\n"        // 6: 103
                      " MOVE BUF(3)\n"       // 7: 104 (to rI1 = 0)
                      " LDA BIG\n"           // 8: 105
                      " ADD BIG\n"           // 9: 106
                      " HLT\n"               // 10: 107
                      "BIG CON 1000000000\n" // 11: 108
                      " END START";          // 12

// A store that changes a watched cell from +5 to +6 at line 5.
const QString Counts = " ORIG 100\n"      // 1
                       "START LDA CELL\n" // 2: 100
                       " INCA 1\n"        // 3: 101
                       " ENTX 0\n"        // 4: 102
                       " STA CELL\n"      // 5: 103
                       " JMP START\n"     // 6: 104
                       "CELL CON 5\n"     // 7: 105
                       " END START";      // 8

} // namespace

class TestFormMainBack : public QObject, protected TIdeTest {
    Q_OBJECT

    TMIXMachine& Machine() const { return M->Machine(); }
    bool Offered(QAction* Action) const { return I->Enabled(Action); }
    // Every text the listing, the CPU window, the memory window and the
    // devices window show, and the run's counts in the status bar.
    QStringList Shown() const
    {
        TTextLineList::FlushAll();
        QStringList shown;
        const auto grid = [&shown](TSortGrid* Grid) {
            for (int r = 0; r < Grid->RowCount(); ++r)
                for (int c = 0; c < Grid->ColCount(); ++c)
                    shown << Grid->Cells(c, r);
        };
        grid(I->Grid());
        grid(I->CPU->findChild<TSortGrid*>("grdCPU"));
        grid(I->Memory->findChild<TSortGrid*>("grdMemory"));
        for (int unit = 16; unit <= 20; ++unit)
            shown << I->Devices->MemoForUnit(unit)->toPlainText();
        I->Idle();
        shown << I->Panel(2).section("Time:", 0, 0);
        return shown;
    }
    void Steps(int Count) const
    {
        for (int i = 0; i < Count; ++i)
            I->Step();
    }
    QLabel* StopLabel() const { return M->findChild<QLabel*>("lblStopReason"); }

private slots:
    void init()
    {
        StartIde();
        M->actViewCPU->trigger();
        M->actViewMemory->trigger();
        M->resize(1000, M->height()); // room for a whole stop text
    }
    void cleanup() { StopIde(); }

    // Back K from N shows what a fresh run of N - K shows: registers, the
    // overflow, memory and its counts, the listing's words and counts, the
    // printed lines taken back and the cards unread again.
    void stepBackShowsTheStateOfAFreshRun_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::newRow("back over the second line printed") << Prints << 8 << 2;
        QTest::newRow("back over both lines printed") << Prints << 8 << 5;
        QTest::newRow("back to the store into the code") << Prints << 3 << 1;
        QTest::newRow("back over the store into the code") << Prints << 3 << 2;
        QTest::newRow("back over the overflow") << Reads << 7 << 1;
        QTest::newRow("back over the move") << Reads << 6 << 2;
        QTest::newRow("back over the second card read") << Reads << 6 << 4;
        QTest::newRow("back to the start") << Reads << 6 << 6;
    }
    void stepBackShowsTheStateOfAFreshRun()
    {
        QFETCH(QString, source);
        QFETCH(int, n);
        QFETCH(int, k);
        I->Devices->MemoForUnit(16)->setPlainText("CARD ONE\nCARD TWO\nCARD THREE");
        QVERIFY(I->Assemble(source));
        Steps(n);
        QCOMPARE(Machine().Instructions(), n);
        for (int i = 0; i < k; ++i)
            I->Key(Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), n - k);
        const QStringList back = Shown();

        M->actRunResetDeviceData->trigger();
        QVERIFY(I->Assemble(source));
        Steps(n - k);
        const QStringList fresh = Shown();
        QCOMPARE(back.size(), fresh.size());
        for (int i = 0; i < back.size(); ++i)
            if (back[i] != fresh[i])
                QFAIL(qPrintable(
                    QString("text %1: \"%2\" after going back, \"%3\" fresh").arg(i).arg(back[i], fresh[i])));
        // Then Step works on from there.
        I->Step();
        QCOMPARE(Machine().Instructions(), n - k + 1);
    }

    // A run stopped by a watchpoint says so in the status bar, and Run
    // Backward goes back to the watchpoint's earlier hit; the next command
    // clears the text.
    void aWatchpointStopIsExplainedAndRunBackwardFindsTheLastHit()
    {
        QVERIFY(I->Assemble(Counts));
        M->Debugger().AddWatchCells(105, 105);
        I->Run();
        QCOMPARE(Machine().Instructions(), 4);
        const QString first = "Watchpoint: cell 105 changed from +5 to +6 at line 5";
        QCOMPARE(M->StopText(), first);
        I->Idle();
        QCOMPARE(StopLabel()->text(), first);
        QVERIFY(StopLabel()->isVisible());
        I->Run();
        QCOMPARE(Machine().Instructions(), 9);
        QCOMPARE(M->StopText(), "Watchpoint: cell 105 changed from +6 to +7 at line 5");
        I->Key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 4);
        QCOMPARE(Machine().Memory().Peek(105).Value(), 6);
        QCOMPARE(M->StopText(), first);
        I->Key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 0);
        QCOMPARE(M->StopText(), "Run Backward stopped at the start of the run");
        I->Step();
        QCOMPARE(M->StopText(), QString());
        I->Idle();
        QVERIFY(StopLabel()->isHidden());
    }

    // A narrow window shortens the stop text and keeps it whole in the
    // label's tooltip; the run's counts keep their room.
    void aLongStopTextIsShortenedToTheRoomThereIs()
    {
        QVERIFY(I->Assemble(Counts));
        M->Debugger().AddWatchCells(105, 105);
        I->Run();
        M->resize(560, M->height());
        I->Idle();
        const QString text = StopLabel()->text();
        QVERIFY(text.endsWith(QChar(0x2026)));
        QVERIFY(QString("Watchpoint: cell 105 changed from +5 to +6 at line 5").startsWith(text.chopped(1)));
        QCOMPARE(StopLabel()->toolTip(), "Watchpoint: cell 105 changed from +5 to +6 at line 5");
        QVERIFY(I->Panel(2).startsWith(" Instructions: 4"));
    }

    // Run Backward stops before the last instruction a breakpoint on a cell
    // stopped at, hit by hit, then at the start of the run.
    void runBackwardStopsAtEachEarlierBreakpointHit()
    {
        QVERIFY(I->Assemble(Countdown));
        TModalAnswerer person;
        person.Queue(TModalAnswerer::Click("Break"));
        I->Run();
        QCOMPARE(Machine().Instructions(), 8);
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 4));
        QVERIFY(Machine().Memory().Cell(101).Breakpoint());
        for (int expected : {5, 3, 1}) {
            I->Key(Qt::Key_F9, Qt::ShiftModifier);
            QCOMPARE(Machine().Instructions(), expected);
            QCOMPARE(Machine().CPU().LC().Value(), 101);
            QCOMPARE(M->Listing().CurrentRow(), 4);
            QCOMPARE(M->StopText(), "Breakpoint: line 4");
        }
        I->Key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 0);
        // Forward again, the breakpoint stops the Run as before.
        I->Run();
        QCOMPARE(Machine().Instructions(), 1);
        QCOMPARE(M->StopText(), "Breakpoint: line 4");
    }

    // Going back over HLTs answered in a Run asks nothing again; going
    // forward from there asks again.
    void goingBackOverAHaltAsksNothing()
    {
        QVERIFY(I->Assemble(TwoHalts));
        TModalAnswerer person;
        person.Queue(TModalAnswerer::Click("Continue"));
        person.Queue(TModalAnswerer::Click("Stop"));
        I->Run();
        QCOMPARE(person.Count(), 2);
        QCOMPARE(Machine().State(), msEnded);
        QCOMPARE(M->StopText(), "Ended");
        I->Key(Qt::Key_F7, Qt::ShiftModifier);
        I->Key(Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 2);
        QCOMPARE(Machine().CPU().A().Value(), 1);
        I->Key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 0);
        QCOMPARE(person.Count(), 2);
        QVERIFY(Offered(M->actRunRun));
        person.Queue(TModalAnswerer::Click("Stop"));
        I->Run();
        QCOMPARE(person.Count(), 3);
        QCOMPARE(Machine().State(), msEnded);
        QCOMPARE(Machine().Instructions(), 2);
    }

    // A Run Backward that searches a long way shows the Break Execution
    // dialog; Break puts the program back where the search began.
    void breakStopsALongRunBackward()
    {
        QVERIFY(I->Assemble(Forever));
        QTimer::singleShot(1500, M, [this] {
            if (TfrmBreak* dialog = M->BreakDialog())
                QTest::mouseClick(dialog->btnBreak, Qt::LeftButton);
        });
        I->Run();
        const std::int64_t ran = Machine().Instructions();
        const int a = Machine().CPU().A().Value();
        // A breakpoint no instruction reaches: the search goes back through everything.
        Machine().Memory().SetBreakpoint(300, true);
        bool shown = false, enabled = true;
        QTimer breaker;
        QObject::connect(&breaker, &QTimer::timeout, M, [&] {
            if (TfrmBreak* dialog = M->BreakDialog()) {
                shown = dialog->isVisible();
                enabled = M->isEnabled() || I->CPU->isEnabled();
                QTest::mouseClick(dialog->btnBreak, Qt::LeftButton);
            }
        });
        breaker.start(TfrmMain::BackwardBreakDelayMs + 50);
        I->Key(Qt::Key_F9, Qt::ShiftModifier);
        breaker.stop();
        QVERIFY(shown);
        QVERIFY(!enabled);
        QVERIFY(!M->BreakDialog());
        QVERIFY(M->isEnabled() && I->CPU->isEnabled());
        QCOMPARE(Machine().Instructions(), ran);
        QCOMPARE(Machine().CPU().A().Value(), a);
        QCOMPARE(M->StopText(), "Stopped");
        QVERIFY(Offered(M->actRunRunBackward));
    }

    // Step Back at the start of the history says so, and is offered no more.
    void stepBackAtTheStartSaysSoAndIsDisabled()
    {
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(!Offered(M->actRunStepBack));
        I->Step();
        QVERIFY(Offered(M->actRunStepBack) && Offered(M->actRunRunBackward));
        I->Key(Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 0);
        QVERIFY(!Offered(M->actRunStepBack) && !Offered(M->actRunRunBackward));
        M->StepBack();
        QCOMPARE(M->StopText(), "Step Back stopped at the start of the run");
    }

    // An edit of a register in the CPU window or a cell in the memory window
    // is a new start: nothing before it can be gone back to.
    void anEditFromAWindowCutsTheHistory_data()
    {
        QTest::addColumn<bool>("cpu");
        QTest::newRow("CPU window") << true;
        QTest::newRow("memory window") << false;
    }
    void anEditFromAWindowCutsTheHistory()
    {
        QFETCH(bool, cpu);
        QVERIFY(I->Assemble(Countdown));
        Steps(3);
        QVERIFY(Offered(M->actRunStepBack));
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            TypeWholeValue(d, "42");
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        auto* grid = cpu ? I->CPU->findChild<TSortGrid*>("grdCPU") : I->Memory->findChild<TSortGrid*>("grdMemory");
        grid->SetRow(cpu ? 0 : 200);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(person.Count(), 1);
        QCOMPARE(cpu ? Machine().CPU().A().Value() : Machine().Memory().Peek(200).Value(), 42);
        QVERIFY(!Offered(M->actRunStepBack) && !Offered(M->actRunRunBackward));
        // The history starts again at the edit.
        I->Step();
        I->Key(Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(Machine().Instructions(), 3);
        QCOMPARE(cpu ? Machine().CPU().A().Value() : Machine().Memory().Peek(200).Value(), 42);
    }

    // Typing into a device's tab changes what the program reads or wrote:
    // the history starts again there too.
    void typingIntoADeviceTabCutsTheHistory()
    {
        I->Devices->MemoForUnit(16)->setPlainText("CARD ONE\nCARD TWO\nCARD THREE");
        QVERIFY(I->Assemble(Reads));
        Steps(2);
        QVERIFY(Offered(M->actRunStepBack));
        TLinesEdit* cards = I->Devices->MemoForUnit(16);
        cards->setFocus();
        QTest::keyClicks(cards, "X");
        QVERIFY(!Offered(M->actRunStepBack) && !Offered(M->actRunRunBackward));
        I->Step();
        QVERIFY(Offered(M->actRunStepBack));
    }

    // Going back is a debugger command, and never offered during a Run.
    void goingBackIsOfferedOnlyWhereItCanBeDone()
    {
        QVERIFY(!Offered(M->actRunStepBack) && !Offered(M->actRunRunBackward));
        QVERIFY(I->Assemble(Forever));
        I->Step();
        QVERIFY(Offered(M->actRunStepBack) && Offered(M->actRunRunBackward));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        QVERIFY(!Offered(M->actRunStepBack) && !Offered(M->actRunRunBackward));
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        bool offeredDuringRun = true;
        QTimer::singleShot(60, M, [&] {
            offeredDuringRun = M->CanStepBack();
            if (TfrmBreak* dialog = M->BreakDialog())
                QTest::mouseClick(dialog->btnBreak, Qt::LeftButton);
        });
        I->Run();
        QVERIFY(!offeredDuringRun);
        QCOMPARE(M->StopText(), "Stopped");
        QVERIFY(Offered(M->actRunStepBack));
    }
};

VORTIK_TEST_MAIN(TestFormMainBack)
#include "tst_formmain_back.moc"
