// The Breakpoints window and the commands around it: entries added, edited,
// ticked and removed there reach the debugger and a run honours them; the
// listing's Toggle Breakpoint and Clear All Breakpoints and the pop-up menus'
// Watch Cell and Break When Cell Changes work on the same list; and the list
// belongs to its source file, kept in the settings.
#include "controls/FileDialog.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "assembler/MIXAssembler.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormStopEdit.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TestMain.h"
#include "tests/support/widgets/TempSettings.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The countdown with a cell it writes: line 5 stores I1 into COUNT each pass.
const QString Counting = "* COUNT DOWN\n" // 1
                         " ORIG 100\n"    // 2
                         "START ENT1 3\n" // 3: 100
                         "LOOP DEC1 1\n"  // 4: 101, three times
                         " ST1 COUNT\n"   // 5: 102, three times
                         " J1P LOOP\n"    // 6: 103, three times
                         " HLT\n"         // 7: 104
                         "COUNT CON 9\n"  // 8: 105
                         " END START";    // 9

bool WriteFile(const QString& Path, const QString& Text)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Text.toLatin1()) == Text.size();
}

} // namespace

class TestBreakpoints : public QObject, protected TIdeTest {
    Q_OBJECT

    TMIXDebugger& Debugger() const { return M->Debugger(); }
    TMIXMachine& Machine() const { return M->Machine(); }
    TfrmBreakpoints* Window() const { return M->BreakpointsView(); }
    QTableWidget* List() const { return Window()->lstStops; }
    // Each row as the window shows it: the tick, then the texts.
    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < List()->rowCount(); ++r) {
            QStringList cells{List()->item(r, 0)->checkState() == Qt::Checked ? "on" : "off"};
            for (int c = 1; c < TfrmBreakpoints::ColumnCount; ++c)
                cells << List()->item(r, c)->text();
            rows << cells.join(" | ");
        }
        return rows;
    }
    // An answer for the entry dialog: Fill sets its fields, then OK.
    static TModalAnswerer::TAction Fill(std::function<void(TfrmStopEdit*)> Set)
    {
        return [Set](QWidget* Modal) {
            auto* dialog = qobject_cast<TfrmStopEdit*>(Modal);
            QVERIFY(dialog);
            Set(dialog);
            dialog->accept();
        };
    }
    // Runs to the next stop; an HLT on the way is answered Stop.
    void RunToStop() const
    {
        TModalAnswerer halt("TfrmHalt");
        I->Run();
    }
    void RightClick(int Col, int Row) const
    {
        QTest::mousePress(I->Grid()->viewport(), Qt::RightButton, {}, I->CellCentre(Col, Row));
        QTest::mouseRelease(I->Grid()->viewport(), Qt::RightButton, {}, I->CellCentre(Col, Row));
    }
    // The row clicked, then F5.
    void F5OnRow(int Row) const
    {
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(3, Row));
        I->Key(Qt::Key_F5);
    }
    QStringList ActionNames(const QMenu* Menu) const
    {
        QStringList names;
        for (const QAction* a : Menu->actions())
            names << (a->isSeparator() ? QString("|") : a->objectName());
        return names;
    }

private slots:
    void init() { StartIde(); }
    void cleanup() { StopIde(); }

    void theWindowIsInTheViewMenuAfterTheOtherViews()
    {
        QCOMPARE(M->actViewBreakpoints->text(), QString("&Breakpoints"));
        QAction* view = nullptr;
        for (QAction* menu : M->menuBar()->actions())
            if (menu->text() == "&View")
                view = menu;
        QVERIFY(view);
        const QStringList items = ActionNames(view->menu());
        QCOMPARE(items.mid(items.indexOf("actViewCPU"), 5),
            QStringList({"actViewCPU", "actViewMemory", "actViewDevices", "actViewBreakpoints", "|"}));
        QVERIFY(Window()->isHidden());
        M->actViewBreakpoints->trigger();
        QVERIFY(Window()->isVisible());
        I->Idle();
        QVERIFY(M->actViewBreakpoints->isChecked());
        QCOMPARE(Window()->windowTitle(), QString("Breakpoints"));
    }

    // Add, edit, tick and remove in the window; the run stops where they say.
    void theWindowsEntriesReachTheDebuggerAndTheRun()
    {
        QVERIFY(I->Assemble(Counting));
        M->actViewBreakpoints->trigger();
        {
            TModalAnswerer dialogs("TfrmStopEdit");
            dialogs.Queue(Fill([](TfrmStopEdit* d) {
                d->cmbKind->setCurrentIndex(0);
                d->edtLine->setValue(4);
                d->edtStopAfter->setValue(2);
            }));
            QTest::mouseClick(Window()->btnAdd, Qt::LeftButton);
            QCOMPARE(dialogs.Count(), 1);
        }
        QCOMPARE(Rows(), QStringList({"on | Line | line 4 | 0 | 2 hits"}));
        QVERIFY(Machine().Memory().Breakpoint(101));
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        RunToStop();
        QCOMPARE(Machine().CPU().LC().Value(), 101);
        QCOMPARE(Machine().Instructions(), 4);
        QCOMPARE(Debugger().LastStop().Kind, srBreakpoint);
        QCOMPARE(Rows(), QStringList({"on | Line | line 4 | 2 | 2 hits"}));

        // A double click edits: the entry moves to line 6, every hit stops.
        {
            TModalAnswerer dialogs("TfrmStopEdit");
            dialogs.Queue(Fill([](TfrmStopEdit* d) {
                QCOMPARE(d->edtLine->value(), 4);
                d->edtLine->setValue(6);
                d->edtStopAfter->setValue(0);
            }));
            const QRect cell = List()->visualItemRect(List()->item(0, TfrmBreakpoints::colWhat));
            QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(dialogs.Count(), 1);
        }
        QCOMPARE(Rows(), QStringList({"on | Line | line 6 | 0 | "}));
        QVERIFY(!Machine().Memory().Breakpoint(101));
        QVERIFY(Machine().Memory().Breakpoint(103));
        RunToStop();
        QCOMPARE(Machine().CPU().LC().Value(), 103);
        QCOMPARE(Rows(), QStringList({"on | Line | line 6 | 1 | "}));

        // Ticked off, it stops nothing: the run goes to the HLT.
        List()->item(0, TfrmBreakpoints::colEnabled)->setCheckState(Qt::Unchecked);
        QVERIFY(!Debugger().Stops()[0].Enabled);
        QVERIFY(!Machine().Memory().Breakpoint(103));
        RunToStop();
        QCOMPARE(Machine().CPU().LC().Value(), 104);
        QCOMPARE(Machine().State(), msEnded);
        QCOMPARE(Rows(), QStringList({"off | Line | line 6 | 1 | "}));

        // Del removes the selected entry; Remove All the rest.
        Debugger().AddWatchRegister(wrOverflow);
        Debugger().AddWatchCells(105, 106, wmAnyWrite);
        Window()->UpdateView();
        List()->selectRow(0);
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(Rows(),
            QStringList(
                {"on | Watch | overflow toggle changes | 0 | ", "on | Watch | cells 105..106, any write | 0 | "}));
        QTest::mouseClick(Window()->btnRemoveAll, Qt::LeftButton);
        QVERIFY(Debugger().Stops().empty());
        QCOMPARE(List()->rowCount(), 0);
    }

    void theEntryDialogKeepsWhatIsWrong_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown symbol") << 3 << "COUNTER = 1" << 0 << 0 << "Unknown symbol \"COUNTER\" at column 1";
        QTest::newRow("a value missing") << 3 << "I1 < " << 0 << 0 << "Expected an operand at column 5";
        QTest::newRow("cells backwards") << 1 << "" << 10 << 5 << "Invalid watch range: 10..5";
    }
    void theEntryDialogKeepsWhatIsWrong()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, message);
        QVERIFY(I->Assemble(Counting));
        M->actViewBreakpoints->trigger();
        TModalAnswerer dialogs("TfrmStopEdit");
        QString shown, kept;
        bool open = false;
        dialogs.Queue([&](QWidget* Modal) {
            auto* d = qobject_cast<TfrmStopEdit*>(Modal);
            d->cmbKind->setCurrentIndex(kind);
            d->edtCondition->setText(text);
            d->edtFirst->setValue(first);
            d->edtLast->setValue(last);
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            shown = d->lblError->isVisible() ? d->lblError->text() : QString();
            kept = d->edtCondition->text();
            open = d->isVisible();
            d->reject();
        });
        QTest::mouseClick(Window()->btnAdd, Qt::LeftButton);
        QCOMPARE(shown, message);
        QCOMPARE(kept, text);
        QVERIFY(open);
        QVERIFY(Debugger().Stops().empty());
    }

    // Conditions and register watches from the window, with their hits after a run.
    void conditionsAndWatchesShowTheirHits()
    {
        QVERIFY(I->Assemble(Counting));
        Debugger().AddCondition("M[COUNT] = 1", M->Assembler().Lexicon());
        const int atLine = Debugger().AddCondition("I1 = 0", M->Assembler().Lexicon(), 6);
        Debugger().AddWatchRegister(wrI1);
        Debugger().SetEnabled(Debugger().Stops()[2].Id, false);
        M->actViewBreakpoints->trigger();
        QCOMPARE(Rows(),
            QStringList({"on | Condition | M[COUNT] = 1 at every step | 0 | ",
                "on | Condition | I1 = 0 at line 6 | 0 | ", "off | Watch | register I1 changes | 0 | "}));
        QVERIFY(Machine().Memory().Breakpoint(103));
        RunToStop();
        QCOMPARE(Debugger().LastStop().Kind, srCondition);
        QCOMPARE(Machine().Memory().Cell(105).Word().Value(), 1);
        QCOMPARE(Rows()[0], QString("on | Condition | M[COUNT] = 1 at every step | 1 | "));
        // It would hold at every step from here: ticked off, the run goes on to line 6.
        List()->item(0, TfrmBreakpoints::colEnabled)->setCheckState(Qt::Unchecked);
        RunToStop();
        QCOMPARE(Debugger().LastStop().StopId, atLine);
        QCOMPARE(Rows()[1], QString("on | Condition | I1 = 0 at line 6 | 1 | "));
        // A condition whose symbol went in the next assembly shows its error, in red; the hits start again.
        I->Assemble(QString(Counting).replace("COUNT", "TALLY"));
        QCOMPARE(Rows()[0],
            QString("off | Condition | M[COUNT] = 1 at every step (Error: Unknown symbol \"COUNT\" at "
                    "column 3) | 0 | "));
        QCOMPARE(List()->item(0, TfrmBreakpoints::colWhat)->foreground().color(), QColor(Qt::red));
    }

    void popupCommandsWatchTheCellUnderTheMouse()
    {
        QVERIFY(I->Assemble(Counting));
        QCOMPARE(ActionNames(M->GridPopup).mid(ActionNames(M->GridPopup).indexOf("actRunBreakpoint"), 3),
            QStringList({"actRunBreakpoint", "actGridWatchCell", "actGridBreakWhenCellChanges"}));
        QCOMPARE(ActionNames(I->Memory->GridPopup()).mid(2),
            QStringList({"|", "actMemoryWatchCell", "actMemoryBreakWhenCellChanges"}));
        QCOMPARE(M->actGridWatchCell->text(), QString("&Watch Cell"));
        QCOMPARE(M->actGridBreakWhenCellChanges->text(), QString("Break When Cell &Changes"));

        // The listing: the row right-clicked (line 8, COUNT at 105).
        RightClick(4, 8);
        QVERIFY(I->Enabled(M->actGridWatchCell));
        M->actGridWatchCell->trigger();
        // The memory window: its selected row.
        I->Memory->findChild<TSortGrid*>("grdMemory")->SetRow(2000);
        QVERIFY(I->Enabled(M->actMemoryBreakWhenCellChanges));
        M->actMemoryBreakWhenCellChanges->trigger();
        // Twice is still one entry.
        M->actMemoryBreakWhenCellChanges->trigger();
        QVERIFY(Window()->isVisible());
        QCOMPARE(Rows(),
            QStringList({"on | Watch | cell 105, any write | 0 | ", "on | Watch | cell 2000, value changes | 0 | "}));
        // A comment row has no cell to watch.
        RightClick(4, 1);
        QVERIFY(!I->Enabled(M->actGridWatchCell));

        // ST1 COUNT writes 2, 1, 0: an any-write watch stops at the first store.
        RunToStop();
        QCOMPARE(Debugger().LastStop().Kind, srWatchCell);
        QCOMPARE(Debugger().LastStop().Address, 105);
        QCOMPARE(Machine().Memory().Cell(105).Word().Value(), 2);
        QCOMPARE(Rows()[0], QString("on | Watch | cell 105, any write | 1 | "));
    }

    // F5 and the gutter make line entries; the window and the listing show the same list.
    void theListingsBreakpointsAreTheDebuggersLineEntries()
    {
        QVERIFY(I->Assemble(Counting));
        M->actViewBreakpoints->trigger();
        F5OnRow(4);
        QCOMPARE(Debugger().LineBreakpoint(4) != 0, true);
        QCOMPARE(Rows(), QStringList({"on | Line | line 4 | 0 | "}));
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 6));
        QCOMPARE(Rows(), QStringList({"on | Line | line 4 | 0 | ", "on | Line | line 6 | 0 | "}));
        // Ticked off in the window, the stop sign goes; F5 brings it back, ticked.
        List()->item(0, TfrmBreakpoints::colEnabled)->setCheckState(Qt::Unchecked);
        QVERIFY(!Machine().Memory().Breakpoint(101));
        F5OnRow(4);
        QVERIFY(Machine().Memory().Breakpoint(101));
        QCOMPARE(Rows(), QStringList({"on | Line | line 4 | 0 | ", "on | Line | line 6 | 0 | "}));
        // A conditional breakpoint shows the stop sign; F5 on it takes it away.
        Debugger().AddCondition("I1 = 1", M->Assembler().Lexicon(), 5);
        QVERIFY(Machine().Memory().Breakpoint(102));
        F5OnRow(5);
        QVERIFY(!Machine().Memory().Breakpoint(102));
        QCOMPARE(Debugger().Stops().size(), size_t{2});
        // F5 again on line 4: gone from the window too.
        F5OnRow(4);
        QCOMPARE(Rows(), QStringList({"on | Line | line 6 | 0 | "}));
        // The memory window reads the same flag.
        QCOMPARE(TfrmMemory::InfoText(0, 5, 0, Machine().Memory().Breakpoint(103)).endsWith("Breakpoint: True"), true);

        // Clear All Breakpoints: every line entry and line condition, every cell's own flag; watches and
        // conditions at every step stay.
        Debugger().AddCondition("I1 = 1", M->Assembler().Lexicon(), 5);
        Debugger().AddCondition("I1 = 2", M->Assembler().Lexicon());
        Debugger().AddWatchCells(105, 105);
        Machine().Memory().SetBreakpoint(3000, true);
        M->actRunClearBreakpoints->trigger();
        QCOMPARE(Rows(),
            QStringList(
                {"on | Condition | I1 = 2 at every step | 0 | ", "on | Watch | cell 105, value changes | 0 | "}));
        for (int a : {101, 102, 103, 3000})
            QVERIFY(!Machine().Memory().Breakpoint(a));
    }

    // A line entry stays with its line number; once a line is inserted above it, its stop sign is on the
    // word now on that line, and none stays behind on the word that moved down.
    void aBreakpointFollowsItsLineThroughAReassembly()
    {
        QVERIFY(I->Assemble(Counting));
        F5OnRow(5); // ST1 COUNT, 102
        // A literal's word has no source line: its own flag stays with it.
        QVERIFY(I->Assemble(QString(Counting).replace(" HLT", " LDA =7=\n HLT")));
        const int literal = 107; // after COUNT
        QCOMPARE(Machine().Memory().SourceLine(literal) + 1 > M->Editor->Lines().Count(), true);
        F5OnRow(M->Listing().RowOfAddress(literal));
        QVERIFY(Machine().Memory().Breakpoint(literal));
        QCOMPARE(Debugger().Stops().size(), size_t{1});
        QVERIFY(I->Assemble("* ONE MORE LINE\n" + QString(Counting).replace(" HLT", " LDA =7=\n HLT")));
        QVERIFY(Machine().Memory().Breakpoint(101)); // DEC1, now line 5
        QVERIFY(!Machine().Memory().Breakpoint(102));
        QVERIFY(Machine().Memory().Breakpoint(literal));
    }

    // The list belongs to its file: saved beside the file's other state, back when the file is
    // opened again (a condition before its symbols are known too), replaced by New and Open.
    void theStopListComesBackWithItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("count.mix"), other = dir.filePath("other.mix");
        QVERIFY(WriteFile(path, Counting));
        QVERIFY(WriteFile(other, " HLT\n END 0\n"));
        M->RecentFilesFileClick(path);
        I->Key(Qt::Key_F6);
        Debugger().AddLineBreakpoint(6);
        Debugger().SetStopAfter(Debugger().AddWatchCells(105, 105, wmAnyWrite), 2);
        Debugger().AddCondition("PASSES(LOOP) = 2", M->Assembler().Lexicon());
        Debugger().SetEnabled(Debugger().Stops()[0].Id, false);
        const QStringList rows = {"off | Line | line 6 | 0 | ", "on | Watch | cell 105, any write | 0 | 2 hits",
            "on | Condition | PASSES(LOOP) = 2 at every step | 0 | "};
        Window()->UpdateView();
        QCOMPARE(Rows(), rows);

        // Another file has its own (none); New has none.
        M->RecentFilesFileClick(other);
        QCOMPARE(Rows(), QStringList());
        M->Editor->SetModified(false);
        I->Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Debugger().Stops().empty());

        // The program starts again with the file: before any assembly, the list is back.
        I->Close();
        I.reset();
        I = std::make_unique<TIde>(path);
        M = I->Main.get();
        QCOMPARE(M->Editor->FileName(), path);
        QCOMPARE(Rows(), rows);
        QCOMPARE(Stored("Breakpoints", TfrmMain::StopListKey(path)),
            QString("line 0 0 6\ncells 1 2 105 105 write\ncondition 1 0 0 PASSES(LOOP) = 2"));
        QCOMPARE(TfrmMain::StopListKey("/a%b/c.mix"), QString("%2Fa%25b%2Fc.mix"));
        // Assembled, the condition knows LOOP and stops the run at its second pass.
        I->Key(Qt::Key_F6);
        QVERIFY(Debugger().Stops()[2].Error.empty());
        RunToStop();
        QCOMPARE(Debugger().LastStop().Kind, srCondition);
        QCOMPARE(Machine().Memory().PassCount(101), 2);

        // Started with the last file reloaded, the list is back again, its hits not kept.
        I->Close();
        I.reset();
        I = std::make_unique<TIde>();
        M = I->Main.get();
        QCOMPARE(M->Editor->FileName(), path);
        QCOMPARE(Rows(), rows);
    }

    // Saved under a new name, the text takes its stop list along; the old name keeps what it had.
    void saveAsTakesTheStopListAlong()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("count.mix"), copy = dir.filePath("copy.mix");
        QVERIFY(WriteFile(path, Counting));
        M->RecentFilesFileClick(path);
        Debugger().AddLineBreakpoint(4);
        M->RecentFilesFileClick(path); // leaving the file keeps its list
        QCOMPARE(Debugger().Stops().size(), size_t{1});
        Debugger().AddLineBreakpoint(6);
        M->SaveDlg->OnExecute = [&](TFileDialog& d) {
            d.SetFileName(copy);
            return true;
        };
        M->actFileSaveAs->trigger();
        QCOMPARE(M->Editor->FileName(), copy);
        M->actFileNew->trigger();
        QVERIFY(Debugger().Stops().empty());
        M->RecentFilesFileClick(copy);
        QCOMPARE(Debugger().Stops().size(), size_t{2});
        M->RecentFilesFileClick(path);
        QCOMPARE(Debugger().Stops().size(), size_t{1});
    }
};

VORTIK_TEST_MAIN(TestBreakpoints)
#include "tst_breakpoints.moc"
