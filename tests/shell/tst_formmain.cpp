// The main window driven as a person would: Assemble and the error pane, the
// title and the status bar, files and breakpoints, the view toggles, the
// listing's commands through menus, keys and the mouse, and closing.
#include "app/Application.h"
#include "app/RecentFiles.h"
#include "assembler/MIXAssembler.h"
#include "controls/FileDialog.h"
#include "controls/MEditor.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "controls/WinSplit.h"
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "mixwidgets/DiagnosticItems.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/StopLongWork.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// True only if the file opened and write() took all the bytes; tests check the result before they
// use the file.
bool WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

} // namespace

// Each test starts its own IDE in init() and stops it in cleanup(). The tests act through actions,
// keys and mouse clicks and then read the result from the machine, the listing, the editor and the
// status panels. Listing rows match source lines counted from 1, whereas the editor's blocks and
// line marks count from 0, so the same line often appears with two numbers. As in any .cpp file
// with Q_OBJECT, the moc output is included at the end.
class TestFormMain : public QObject, protected TIdeTest {
    Q_OBJECT

    bool Enabled(QAction* Action) const { return I->Enabled(Action); }
    // Gives access to change the machine although the method is const: tests set breakpoints
    // directly through it.
    TMIXMachine& Machine() const { return M->Machine(); }
    // Reads the list itself, so it also works while the pane is hidden.
    QStringList Messages() const
    {
        QStringList items;
        for (int i = 0; i < M->lstErrors->count(); ++i)
            items << M->lstErrors->item(i)->text();
        return items;
    }
    // A right click as the platform delivers it: the press, the release and
    // the context menu request.
    void RightClick(const QPoint& At)
    {
        // The grid's viewport gets the mouse events, so positions are in its coordinates, as
        // CellCentre() and CellRect() are used below.
        QTest::mouseClick(I->Grid()->viewport(), Qt::RightButton, {}, At);
        // The event needs the same point twice, relative to the viewport and on the screen.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, At, I->Grid()->viewport()->mapToGlobal(At));
        QApplication::sendEvent(I->Grid()->viewport(), &menu);
    }
    void DoubleClickMessage(int Index)
    {
        QListWidgetItem* item = M->lstErrors->item(Index);
        M->lstErrors->setCurrentItem(item);
        // An item scrolled out of view has its rectangle outside the viewport, and the clicks
        // below would miss it.
        M->lstErrors->scrollToItem(item);
        // Far enough from any earlier click not to make it a triple click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        // A double click is a click and a second press within the interval;
        // the view needs the first one to know which item was pressed.
        const QPoint at = M->lstErrors->visualItemRect(item).center();
        QTest::mouseClick(M->lstErrors->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(M->lstErrors->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void init() { StartIde(); }
    void cleanup() { StopIde(); }

    void startsLikeAFreshIde()
    {
        QCOMPARE(M->windowTitle(), QString("Vortik - <Untitled>"));
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QCOMPARE(M->PageCtrl->tabText(0), QString("Editor"));
        QCOMPARE(M->PageCtrl->tabText(1), QString("Debugger"));
        // isHidden() tells whether the widget itself was hidden; isVisible() would also be false
        // because of a hidden parent.
        QVERIFY(M->pnlErrors->isHidden() && M->WinSplit->isHidden());
        QCOMPARE(I->Panel(0), QString("1 : 1"));
        QCOMPARE(I->Panel(1), QString());
        QCOMPARE(I->Panel(2), QString(" Instructions: 0    Cycles: 0    Time: 0s"));
        // Row 1 is the first data row, so a listing without a program still counts 2. Later tests
        // take 2 to mean that the listing is empty.
        QCOMPARE(I->Grid()->RowCount(), 2);
        QVERIFY(I->Devices->isHidden() && I->CPU->isHidden() && I->Memory->isHidden());
        // The machine reaches its windows.
        QCOMPARE(I->CPU->CPU(), &Machine().CPU());
        QCOMPARE(I->Memory->Memory(), &Machine().Memory());
        // Both directions are checked for each unit: the window knows the device, and the device
        // writes into the window's lines.
        for (int unit = 16; unit <= 20; ++unit) {
            QCOMPARE(I->Devices->Device(unit), &Machine().Device(unit));
            QCOMPARE(Machine().Device(unit).Data(), &I->Devices->LinesForUnit(unit));
        }
        // The settings' defaults.
        QCOMPARE(Machine().HaltCycles(), 1000);
        QVERIFY(Machine().ConfirmNonASM() && !Machine().IncludeHLTTime());
        QVERIFY(M->AutoResetDevices() && M->ReloadLastFile());
        QVERIFY(I->Memory->StayOnTop() && I->CPU->StayOnTop() && I->Devices->StayOnTop());
        QCOMPARE(M->Editor->font().family(), QString("Courier New"));
        QCOMPARE(M->Editor->font().pointSize(), 10);
        QCOMPARE(M->Grid->font(), M->Editor->font());
    }

    void commandsAsTheMenusShowThem()
    {
        // An empty key means that the action must have no shortcut, but an empty hint means that
        // the tooltip is not checked. A failed comparison leaves only the lambda, so the commands
        // after it are still checked.
        const auto check = [](QAction* a, const QString& caption, const QKeySequence& key, const QString& hint) {
            QCOMPARE(a->text(), caption);
            QCOMPARE(a->shortcut(), key);
            if (!hint.isEmpty())
                QCOMPARE(a->toolTip(), hint);
        };
        check(M->actFileNew, "&New", QKeySequence("Ctrl+N"), "New");
        check(M->actFileOpen, "&Open...", QKeySequence("Ctrl+O"), "Open");
        check(M->actFileSave, "&Save", QKeySequence("Ctrl+S"), "Save");
        check(M->actFileSaveAs, "Save &As...", {}, "Save As...");
        check(M->actRunAssemble, "&Assemble", QKeySequence("F6"), "Assemble");
        check(M->actRunRun, "&Run", QKeySequence("F9"), "Run");
        check(M->actRunStep, "&Step", QKeySequence("F7"), "Step");
        check(M->actRunStepBack, "Step &Back", QKeySequence("Shift+F7"), "Step Back");
        check(M->actRunRunBackward, "Run Bac&kward", QKeySequence("Shift+F9"), "Run Backward");
        check(M->actRunBreakpoint, "Toggle &Breakpoint", QKeySequence("F5"), "Toggle Breakpoint");
        check(M->actRunClearBreakpoints, "&Clear All Breakpoints", {}, {});
        check(M->actRunResetDeviceData, "Reset &Devices", QKeySequence("F2"), {});
        check(M->actViewFile, "&File", {}, "File Toolbar");
        check(M->actGridGotoInstrAddr, "Go to Referenced Address", {}, {});
        check(M->actGotoSourceLine, "Go to Source Line", {}, {});
        QCOMPARE(M->Exit1->text(), QString("E&xit"));
        QCOMPARE(M->Options1->text(), QString("&Options..."));
        QCOMPARE(M->About1->text(), QString("&About Vortik..."));
        // The toolbars, their buttons and separators in order.
        const auto buttons = [](QWidget* bar) {
            // Object names joined by blanks, with "|" for a separator, let one string comparison
            // cover both the choice and the order.
            QStringList names;
            for (QAction* a : bar->actions())
                names << (a->isSeparator() ? QString("|") : a->objectName());
            return names.join(' ');
        };
        QCOMPARE(buttons(M->toolFile), QString("actFileNew actFileOpen actFileSave"));
        QCOMPARE(buttons(M->toolEdit), QString("actUndo actCut actCopy actPaste"));
        QCOMPARE(buttons(M->toolRun),
            QString("actRunAssemble | actRunRun actRunStep actRunStepBack actRunRunBackward | actRunBreakpoint"));
        QCOMPARE(buttons(M->toolView), QString("actViewErrors | actViewCPU actViewMemory actViewDevices"));
        for (QToolBar* bar : {M->toolFile, M->toolEdit, M->toolRun, M->toolView}) {
            QVERIFY(bar->isMovable() && bar->isFloatable());
            QVERIFY(bar->isAreaAllowed(Qt::BottomToolBarArea));
        }
        // The pop-up holds the same action objects as the toolbars, so enabling or disabling one
        // shows in both places.
        QCOMPARE(buttons(M->GridPopup),
            QString("actCopy | actGridGotoInstrAddr actGotoSourceLine | actRunRun actRunStep actRunStepBack "
                    "actRunBreakpoint actGridWatchCell actGridBreakWhenCellChanges | actGridShowCycleBars"));
        // The reopen menu starts with its one disabled "<None>".
        QCOMPARE(M->Reopen1->actions().size(), 1);
        QCOMPARE(M->Reopen1->actions()[0]->text(), QString("<None>"));
        QVERIFY(!M->Reopen1->actions()[0]->isEnabled());
    }

    void assembleNeedsText()
    {
        QVERIFY(!Enabled(M->actRunAssemble));
        // A disabled action ignores its key: no switch to the Debugger tab and no error pane.
        I->Key(Qt::Key_F6);
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QVERIFY(M->pnlErrors->isHidden());
        // A single line break already counts as text.
        I->Type("\n");
        QVERIFY(Enabled(M->actRunAssemble));
    }

    void assemblyWithWarningsOnly()
    {
        // NOP is the only instruction, so there is no HLT to be found. The warning belongs to no
        // line, hence "(Global)", and it does not make the assembly fail.
        QVERIFY(I->Assemble(" ORIG 100\nSTART NOP\n END START"));
        QCOMPARE(Messages(), QStringList({"Warning - (Global):HLT never occured so program may not terminate"}));
        QVERIFY(!M->pnlErrors->isHidden() && !M->WinSplit->isHidden());
        QVERIFY(Enabled(M->actRunRun) && Enabled(M->actRunStep));
        // Warnings leave a program that can be run; compare msEnded after an error below.
        QCOMPARE(Machine().State(), msReady);
        // A clean assembly hides the pane again.
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(M->pnlErrors->isHidden() && M->WinSplit->isHidden());
        QVERIFY(Messages().isEmpty());
        QCOMPARE(M->Editor->LineMarkKind(0), lmNone);
    }

    void assemblyWithAnError()
    {
        // A good program comes first, so the checks below show that a failed assembly takes the
        // previous one away.
        QVERIFY(I->Assemble(Countdown));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        QVERIFY(!I->Assemble(" ORIG 100\n LDA 1\n FOO 5\n HLT\n END 100"));
        QCOMPARE(Messages(), QStringList({"Error - (3): Symbol FOO is not an operator or pseudo-operator"}));
        QVERIFY(!M->pnlErrors->isHidden());
        // The editor marks the line in its gutter, with the message as its tooltip.
        QCOMPARE(M->Editor->LineMarkKind(2), lmError);
        QCOMPARE(M->Editor->LineMarkKind(1), lmNone);
        QVERIFY(M->Editor->LineMarkText(2).contains("Symbol FOO is not an operator or pseudo-operator"));
        QCOMPARE(I->Grid()->RowCount(), 2);
        QCOMPARE(Machine().State(), msEnded);
        // Run and Step are checked on the Debugger tab, where they are enabled after a good
        // assembly, so it is the missing program that disables them.
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        QVERIFY(!Enabled(M->actRunRun) && !Enabled(M->actRunStep));
        I->Key(Qt::Key_F7);
        // F7 on the disabled Step executed nothing.
        QCOMPARE(Machine().Instructions(), 0);
    }

    void doubleClickOnAMessageSelectsItsLine()
    {
        QString source;
        for (int i = 1; i <= 11; ++i)
            source += " NOP\n";
        source += " BAD 1\n HLT\n"; // line 12; and no END
        QVERIFY(!I->Assemble(source));
        const QStringList messages = Messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].startsWith("Error - (12): "));
        QCOMPARE(messages[1], QString("Error - (Global): Invalid program: END never occured"));
        // Starts from the other tab, so that the jump to the editor can be seen.
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        M->lstErrors->setFocus();
        // "Global" names no line: nothing happens.
        DoubleClickMessage(1);
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabDebugger);
        DoubleClickMessage(0);
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        // The whole line is selected, without its break.
        QCOMPARE(M->Editor->textCursor().selectedText(), QString(" BAD 1"));
        QCOMPARE(M->Editor->textCursor().blockNumber(), 11);
        QVERIFY(M->Editor->hasFocus());
    }

    // The line comes from the item's diagnostic, never from its text.
    void doubleClickNeedsALineThatIsThere_data()
    {
        QTest::addColumn<int>("line"); // -1: an item of text alone
        // The enum travels as an int column and is turned back into a TMIXDiagnosticKind when the
        // item is made.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("moves");
        QTest::newRow("the last line") << 3 << int(dkError) << true;
        QTest::newRow("a warning") << 1 << int(dkWarning) << true;
        QTest::newRow("beyond the text") << 4 << int(dkError) << false;
        QTest::newRow("Global") << TMIXDiagnostic::GlobalLine << int(dkWarning) << false;
        QTest::newRow("text that names a line") << -1 << int(dkError) << false;
    }
    void doubleClickNeedsALineThatIsThere()
    {
        QFETCH(int, line);
        QFETCH(int, kind);
        QFETCH(bool, moves);
        I->SetSource(" NOP\n NOP\n NOP");
        // The pane has to be shown, or its items could not be clicked.
        M->ShowErrorPane(true);
        if (line < 0)
            M->lstErrors->addItem("Error - (3): Something");
        else
            M->lstErrors->addItem(NewDiagnosticItem({line, TMIXDiagnosticKind(kind), "Something"}));
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        DoubleClickMessage(0);
        QCOMPARE(M->PageCtrl->currentWidget(), moves ? M->tabEditor : M->tabDebugger);
        if (moves)
            QCOMPARE(M->Editor->textCursor().blockNumber(), line - 1);
    }

    void errorsToggleShowsAndHidesThePane()
    {
        // The comma runs Idle() first: checked marks are brought up to date when the program is
        // idle, so reading one straight away could give its old state.
        QVERIFY(!(I->Idle(), M->actViewErrors->isChecked()));
        M->actViewErrors->trigger();
        QVERIFY(!M->pnlErrors->isHidden() && !M->WinSplit->isHidden());
        QVERIFY((I->Idle(), M->actViewErrors->isChecked()));
        M->actViewErrors->trigger();
        QVERIFY(M->pnlErrors->isHidden() && M->WinSplit->isHidden());
        QVERIFY(!(I->Idle(), M->actViewErrors->isChecked()));
    }

    // The splitter never lets the pane push the tabs out: dragged to the top
    // again and again, it leaves the tabs their least height and the window
    // its size. Its limit is never below the pane's own minimum.
    void splitterDraggedToTheTopKeepsTheWindow()
    {
        M->resize(598, 400);
        M->ShowErrorPane(true);
        QApplication::processEvents();
        const QSize window = M->size();
        // The least height the tabs ask for; no drag may leave them less.
        const int tabs = M->PageCtrl->minimumSizeHint().height();
        // More than the 35 checked for the pane at the end, so the two limits cannot be mistaken
        // for each other.
        QVERIFY(tabs > 35);
        // Each drag begins where the last one left the bar, so a small error in the limit would
        // add up and show.
        for (int drag = 0; drag < 3; ++drag) {
            // A person's drag: the bar follows the mouse up past the window's top.
            const QPoint start(50, 2);
            QTest::mousePress(M->WinSplit, Qt::LeftButton, {}, start);
            // Positions are relative to the bar, and negative ones lie above it. With a height of
            // 400 the moves go 0, -7, down to -399, and the release comes at -400.
            for (int y = 0; y >= -M->height(); y -= 7)
                QTest::mouseMove(M->WinSplit, QPoint(50, y));
            QTest::mouseRelease(M->WinSplit, Qt::LeftButton, {}, QPoint(50, -M->height()));
            QApplication::processEvents();
            QCOMPARE(M->size(), window);
            QVERIFY2(M->PageCtrl->height() >= tabs, qPrintable(QString::number(M->PageCtrl->height())));
            // Tabs, bar and pane fill the client area exactly, with no gap and no overlap.
            QCOMPARE(M->PageCtrl->height() + M->WinSplit->height() + M->pnlErrors->height(), M->pnlClient->height());
        }
        // The pane has really grown: it ends less than one 7 pixel mouse step short of its limit.
        QVERIFY(M->pnlErrors->height() > M->WinSplit->MaxTargetSize() - 7);
        M->ShowErrorPane(false);
        // So little height leaves no room for tabs and pane together, and the limit must still not
        // fall below 35.
        M->resize(600, 60);
        QApplication::processEvents();
        QVERIFY(M->WinSplit->MaxTargetSize() >= 35);
    }

    void viewToggles()
    {
        struct TToggle {
            QAction* Action;
            QWidget* Target;
        };
        for (const TToggle& t : {TToggle{M->actViewFile, M->toolFile}, TToggle{M->actViewEdit, M->toolEdit},
                 TToggle{M->actViewRun, M->toolRun}, TToggle{M->actViewView, M->toolView},
                 TToggle{M->actViewCPU, I->CPU}, TToggle{M->actViewMemory, I->Memory},
                 TToggle{M->actViewDevices, I->Devices}}) {
            // The starting state is read and not assumed: the three windows start hidden, and the
            // same loop serves the toolbars.
            const bool shown = !t.Target->isHidden();
            // The check mark follows the target's visibility only after an idle pass, so each
            // comparison of isChecked() comes after one.
            I->Idle();
            QCOMPARE(t.Action->isChecked(), shown);
            t.Action->trigger();
            QCOMPARE(!t.Target->isHidden(), !shown);
            I->Idle();
            QCOMPARE(t.Action->isChecked(), !shown);
            // A second trigger brings back the starting state, so one pair does not affect the
            // next.
            t.Action->trigger();
            QCOMPARE(!t.Target->isHidden(), shown);
        }
    }

    void titleAndStatusBar()
    {
        I->Type("* FIRST\n* SECOND\n");
        QCOMPARE(I->Panel(0), QString("3 : 1"));
        QCOMPARE(I->Panel(1), QString("Modified"));
        QTest::keyClick(M->Editor, Qt::Key_Up);
        QTest::keyClick(M->Editor, Qt::Key_Right);
        QTest::keyClick(M->Editor, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(M->Editor, Qt::Key_Right, Qt::ShiftModifier);
        I->Idle();
        // The caret's place is where the selection starts.
        QCOMPARE(I->Panel(0), QString("2 : 2 : 2"));
        QVERIFY(I->Assemble(Countdown + "\n"));
        // The listing starts on the first row with an address (START, line 3).
        QCOMPARE(I->Panel(0), QString("3 : 2"));
        I->Step();
        I->Step();
        // The 39 characters end just before the time itself, which is not compared.
        QCOMPARE(I->Panel(2).left(39), QString(" Instructions: 2    Cycles: 2    Time: "));
        QCOMPARE(M->windowTitle(), QString("Vortik - <Untitled>"));
    }

    void breakpointsSurviveReassemblyAndGoWithNewAndOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.mix");
        QVERIFY(WriteFile(path, Countdown.toLatin1()));
        QVERIFY(I->Assemble(Countdown));
        // Countdown's START on row 3 is address 100, so row 4 is 101, row 5 is 102 and row 6 is
        // 103. The tests below use the same pairs.
        I->Grid()->SetRow(4);
        I->Key(Qt::Key_F5);
        QVERIFY(Machine().Memory().Cell(101).Breakpoint());
        QVERIFY(I->Assemble(Countdown));
        // The breakpoint belongs to the memory cell and outlasts the loading of a program into
        // that memory.
        QVERIFY(Machine().Memory().Cell(101).Breakpoint());
        // Open drops them, and the title names the file.
        M->OpenDlg->OnExecute = [&](TFileDialog& d) {
            d.SetFileName(path);
            return true;
        };
        // No answerer is set up here, so the editor must count as unmodified, or a question about
        // unsaved text would be left without an answer.
        M->Editor->SetModified(false);
        I->Key(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!Machine().Memory().Cell(101).Breakpoint());
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QCOMPARE(M->windowTitle(), QString("Vortik - prog.mix"));
        // Opening a file also empties the listing: the old program no longer belongs to the text.
        QCOMPARE(I->Grid()->RowCount(), 2);
        // So does New.
        QVERIFY(I->Assemble(Countdown));
        Machine().Memory().Cell(102).SetBreakpoint(true);
        M->Editor->SetModified(false);
        I->Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!Machine().Memory().Cell(102).Breakpoint());
        QCOMPARE(M->Editor->toPlainText(), QString());
        QCOMPARE(M->windowTitle(), QString("Vortik - <Untitled>"));
    }

    void reopenOpensTheFileAndDropsBreakpoints()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("again.mix");
        QVERIFY(WriteFile(path, "* AGAIN\n HLT\n END 0\n"));
        // Adding the file puts it first in the reopen menu, in place of the disabled "<None>",
        // which is why action 0 is triggered below.
        M->RecentFiles->AddFile(path);
        QVERIFY(I->Assemble(Countdown));
        Machine().Memory().Cell(100).SetBreakpoint(true);
        M->Editor->SetModified(false);
        M->Reopen1->actions()[0]->trigger();
        QCOMPARE(M->Editor->toPlainText(), QString("* AGAIN\n HLT\n END 0\n"));
        QVERIFY(!Machine().Memory().Cell(100).Breakpoint());
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
    }

    // Other MIX tools' sources are listed by Open and keep their LF line ends through Ctrl+S; Save As
    // offers the IDE's own kind.
    void openTakesMixalSourcesAndKeepsTheirLineEnds()
    {
        // QtFilter() turns the pairs divided by bars into Qt's form, whose filters are divided by
        // ";;"; section 0 is the first one, shown by default.
        QCOMPARE(TFileDialog::QtFilter(M->OpenDlg->Filter()).section(QStringLiteral(";;"), 0, 0),
            QString("MIX Files (*.mix *.mixal)"));
        QCOMPARE(M->SaveDlg->Filter(), QString("MIX Files (*.mix)|*.mix|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        QTemporaryDir dir;
        const QString path = dir.filePath("hello.mixal");
        QVERIFY(WriteFile(path, "* HELLO\n HLT\n"));
        M->OpenDlg->OnExecute = [&](TFileDialog& d) {
            d.SetFileName(path);
            return true;
        };
        I->Key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(M->windowTitle(), QString("Vortik - hello.mixal"));
        // The typed text must be added after the last line break, wherever opening left the caret.
        M->Editor->moveCursor(QTextCursor::End);
        I->Type(" END 0");
        I->Key(Qt::Key_S, Qt::ControlModifier);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exact bytes: no CR has been added to the old lines, and no line end after the last
        // one.
        QCOMPARE(file.readAll(), QByteArray("* HELLO\n HLT\n END 0"));
    }

    void closingWithUnsavedTextAsks()
    {
        I->Type(" NOP");
        TModalAnswerer boxes({QMessageBox::No});
        // close() returns false when the question is answered with No, and the window and its text
        // stay.
        QVERIFY(!M->close());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QString("Confirmation"));
        QCOMPARE(boxes.Last().Text, QString("Do you want to close <Untitled> without saving changes?"));
        // No is the default button, so a hasty Enter does not lose the text.
        QCOMPARE(boxes.Last().Default, QMessageBox::No);
        QVERIFY(M->isVisible());
        QCOMPARE(M->Editor->toPlainText(), QString(" NOP"));
        // The first answer is used up; the second question needs one of its own.
        boxes.Queue(QMessageBox::Yes);
        QVERIFY(M->close());
        QCOMPARE(boxes.Count(), 2);
    }

    // Ctrl+S on a nearly full disk: the file keeps its old text, the box says
    // why, "Modified" stays, and Exit still asks before the text is dropped.
    void aSaveOnAFullDiskLosesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("4 KB") << 4 * 1024;
        QTest::newRow("7 KB") << 7 * 1024;
        QTest::newRow("15 KB") << 15 * 1024;
    }
    void aSaveOnAFullDiskLosesNothing()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.mix");
        // This text has CR LF ends, so a CR or LF changed by the failed save would show in the
        // comparison below.
        const QByteArray old = "* OLD\r\n HLT\r\n END 0";
        QVERIFY(WriteFile(path, old));
        // Opening the file gives the editor its name, so Ctrl+S saves there without a dialog.
        QVERIFY(M->Editor->OpenFile(path));
        // " NOP" with CR LF takes 6 bytes in the file. For 4096 this makes 682 lines or 4092
        // bytes, and the " HLT" typed next brings it to 4096.
        I->SetSource(QString(" NOP\n").repeated(size / 6));
        I->Type(" HLT");
        // Ok is for the failed save, No for the question when closing.
        TModalAnswerer boxes({QMessageBox::Ok, QMessageBox::No});
        {
            // Ends with the block, so the limit applies to the save alone.
            const TFileSizeLimit disk(2048);
            I->Key(Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Text, QString("Unable to save prog.mix:\r\n\r\nFile too large"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // A failed save must not clear the mark, for closing depends on it to ask.
        QCOMPARE(I->Panel(1), QString("Modified"));
        QVERIFY(!M->close());
        QCOMPARE(boxes.Count(), 2);
        QCOMPARE(boxes.Last().Text, QString("Do you want to close prog.mix without saving changes?"));
    }

    void closingWithoutChangesDoesNotAsk()
    {
        TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
        QVERIFY(M->close());
        QCOMPARE(boxes.Count(), 0);
    }

    // Go to Referenced Address and Go to Source Line from the listing's pop-up.
    void goToCommands()
    {
        // Rows 2 to 4 hold LDA, JMP and HLT at 100 to 102. The literal =7= gets a word of its own
        // after the program and is listed on row 6, below END.
        QVERIFY(I->Assemble(" ORIG 100\nSTART LDA =7=\n JMP NEXT\nNEXT HLT\n END START"));
        I->Grid()->SetRow(3); // JMP NEXT
        QVERIFY(Enabled(M->actGridGotoInstrAddr));
        M->actGridGotoInstrAddr->trigger();
        // QPoint packs column and row into one comparison. NEXT is address 102, on row 4.
        QCOMPARE(QPoint(I->Grid()->Col(), I->Grid()->Row()), QPoint(2, 4));
        QVERIFY(!Enabled(M->actGridGotoInstrAddr)); // HLT: address 0 holds no word
        QVERIFY(Enabled(M->actGotoSourceLine));
        M->actGotoSourceLine->trigger();
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QCOMPARE(M->Editor->textCursor().blockNumber(), 3);
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        // The assembler made this row from the literal; no line of the source stands behind it.
        I->Grid()->SetRow(6); // the literal's line
        QVERIFY(!Enabled(M->actGotoSourceLine));
        // ORIG puts no word in memory, so there is no address to go to.
        I->Grid()->SetRow(1);
        QVERIFY(!Enabled(M->actGridGotoInstrAddr)); // ORIG
        I->Grid()->SetRow(2);
        QVERIFY(Enabled(M->actGridGotoInstrAddr)); // LDA of the literal
        M->actGridGotoInstrAddr->trigger();
        QCOMPARE(I->Grid()->Row(), 6);
    }

    // The listing scrolls only when the current row is out of view, measured
    // when the Debugger tab shows it.
    void theListingScrollsToAStartOutOfView()
    {
        QString remarks;
        // Four remarks move START down to row 7, which is still in view, so the listing stays at
        // its top.
        for (int i = 0; i < 4; ++i)
            remarks += "* REMARK\n";
        QVERIFY(I->Assemble(remarks + Countdown));
        QCOMPARE(I->Grid()->TopRow(), 1);
        QString source = " ORIG 100\n";
        for (int i = 0; i < 150; ++i)
            source += " NOP\n";
        QVERIFY(I->Assemble(source + "START HLT\n END START"));
        QCOMPARE(M->Listing().CurrentRow(), 152);
        // As near the top as the end of the listing allows.
        QCOMPARE(I->Grid()->TopRow(), std::min(152, I->Grid()->RowCount() - I->Grid()->VisibleRowCount()));
    }

    void gutterClicksAndF5ToggleBreakpoints()
    {
        QVERIFY(I->Assemble(Countdown));
        TMIXMemoryCell& cell = Machine().Memory().Cell(102);
        // Row 5 is address 102, and column 1 is where a click toggles its breakpoint.
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 5));
        QVERIFY(cell.Breakpoint());
        // Pressed on one row and released on another: no click on either, so both breakpoints stay
        // as they were.
        QTest::mousePress(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 4));
        QTest::mouseRelease(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 5));
        QVERIFY(cell.Breakpoint() && !Machine().Memory().Cell(101).Breakpoint());
        QVERIFY(Enabled(M->actRunBreakpoint));
        // F5 acts on the row last pressed.
        I->Key(Qt::Key_F5);
        QVERIFY(Machine().Memory().Cell(101).Breakpoint());
        // A comment row has nothing to toggle.
        QTest::mouseClick(I->Grid()->viewport(), Qt::LeftButton, {}, I->CellCentre(1, 1));
        QVERIFY(!Enabled(M->actRunBreakpoint));
        // Clear All Breakpoints clears every cell.
        Machine().Memory().Cell(100).SetBreakpoint(true);
        // An address far outside the program: clearing is not limited to the rows of the listing.
        Machine().Memory().Cell(3000).SetBreakpoint(true);
        M->actRunClearBreakpoints->trigger();
        QVERIFY(!Machine().Memory().Cell(100).Breakpoint() && !Machine().Memory().Cell(3000).Breakpoint());
    }

    // A right click on "Line #" retargets Toggle Breakpoint and the pop-up
    // menu's command toggles that row.
    void popupToggleActsOnTheRightClickedRow()
    {
        QVERIFY(I->Assemble(Countdown));
        // Column 0 is clicked, but the current cell becomes column 2 of that row.
        RightClick(I->CellCentre(0, 6));
        QCOMPARE(QPoint(I->Grid()->Col(), I->Grid()->Row()), QPoint(2, 6));
        QVERIFY(M->GridPopup->isVisible());
        QVERIFY(M->actRunBreakpoint->isEnabled()); // the pop-up's commands are up to date
        // The pop-up is closed first and the command then triggered by itself; it acts on the row
        // chosen by the right click, row 6 or address 103.
        M->GridPopup->hide();
        M->actRunBreakpoint->trigger();
        QVERIFY(Machine().Memory().Cell(103).Breakpoint());
        // Below the last row: the first data row.
        RightClick(QPoint(I->CellCentre(4, 7).x(), I->Grid()->CellRect(4, 7).bottom() + 30));
        M->GridPopup->hide();
        QCOMPARE(QPoint(I->Grid()->Col(), I->Grid()->Row()), QPoint(2, 1));
        // Row 1 is a comment, so there is no cell for a breakpoint.
        QVERIFY(!Enabled(M->actRunBreakpoint));
    }

    void copyTakesTheListingCell()
    {
        QVERIFY(I->Assemble(Countdown));
        I->Grid()->SetRow(3);
        I->Grid()->SetCol(3);
        I->Grid()->setFocus();
        I->Key(Qt::Key_C, Qt::ControlModifier);
        // Address 3, index 00, field 02 and code 49, which is ENT1 3. The cell is copied as it is,
        // with its trailing blank.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("3 00 02 49 "));
        I->Grid()->SetRow(1);
        QVERIFY(!Enabled(M->actCopy)); // a comment row's Address cell is empty
        // With the focus in the listing, Paste and Undo have nothing to change: it cannot be
        // edited.
        QVERIFY(!Enabled(M->actPaste) && !Enabled(M->actUndo));
    }

    // An edit in the memory window reaches the listing at once: "Mod" and the
    // new instruction text.
    void aMemoryWindowEditMarksTheRow()
    {
        QVERIFY(I->Assemble(Countdown));
        M->actViewMemory->trigger();
        auto* find = I->Memory->findChild<TNumEdit*>("edtAddr");
        auto* grid = I->Memory->findChild<TSortGrid*>("grdMemory");
        QVERIFY(find && grid);
        // Selected text is replaced by the typing; otherwise 101 would be added to the address
        // already there.
        find->selectAll();
        QTest::keyClicks(find, "101");
        QTest::keyClick(find, Qt::Key_Return);
        TModalAnswerer person;
        // Queued before the key that opens the dialog: a modal dialog keeps keyClick() from
        // returning until it is closed, so the answer has to be waiting.
        person.Queue([](QWidget* d) {
            TypeWholeValue(d, "-4097");
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(person.Count(), 1);
        // The minus sign is kept in the memory word, and so the listing has to be built from the
        // new value and not from the source text.
        QCOMPARE(Machine().Memory().Peek(101).Value(), -4097);
        // Row 4 shows address 101, and the mark appears without a new assembly.
        QCOMPARE(I->Grid()->Cells(1, 4), QString("Mod"));
        QCOMPARE(I->Grid()->Cells(3, 4), QString("0 01 00 01 ")); // -(64 * 64 + 1): address -0, I 1, C 1
    }

    void aFileThatIsNotTextKeepsTheIdeWhole()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        // 37 is odd, so any 256 bytes in a row contain each byte value once, NUL, CR and LF among
        // them. The 4096 bytes are 16 such rounds.
        for (int i = 0; i < 4096; ++i)
            bytes += char((i * 37) & 0xFF);
        const QString path = dir.filePath("binary.mix");
        QVERIFY(WriteFile(path, bytes));
        // The editor takes the file; it is the assembler that must cope with the text and report
        // errors.
        QVERIFY(M->Editor->OpenFile(path));
        I->Idle();
        QVERIFY(!I->Assemble(M->Editor->toPlainText()));
        QVERIFY(!Messages().isEmpty());
        QCOMPARE(Machine().State(), msEnded);
        // Bad input may not flood the pane: the number of messages stays bounded.
        QVERIFY(Messages().size() < 2000);
    }

    // Stopped in its progress dialog, a long assembly leaves nothing to run; left alone it is whole.
    void aLongAssemblyCanBeStopped()
    {
        const QString source = QString("* REMARK\n").repeated(20000) + " HLT\n END 0";
        // An earlier program must not remain and be run by mistake after the stop.
        QVERIFY(I->Assemble(Countdown));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        {
            // Stops the work only in this block; the same source is assembled in full below.
            TStopLongWork person;
            QVERIFY(!I->Assemble(source));
            QCOMPARE(person.Count(), 1);
            QCOMPARE(person.Label, QString("Assembling <Untitled>..."));
        }
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        // A stop is not an error, so it brings up no message pane.
        QVERIFY(M->pnlErrors->isHidden());
        QCOMPARE(I->Grid()->RowCount(), 2);
        QVERIFY(!Enabled(M->actRunRun) && !Enabled(M->actRunStep));
        // The source has no ORIG, so its HLT would be at address 0; a zero there shows that
        // nothing was loaded.
        QVERIFY(M->Machine().Memory().Peek(0).Value() == 0);

        QVERIFY(I->Assemble(source));
        // Field 2 and code 5 give 2 * 64 + 5 = 133.
        QCOMPARE(M->Machine().Memory().Peek(0).Value(), 2 * 64 + 5); // HLT
    }

    void aLineOfAMegabyte()
    {
        // 1 << 20 is 1,048,576 characters, and the 7 of " NOP 0 " come before them.
        const QString line = " NOP 0 " + QString(1 << 20, 'X'); // a remark of a megabyte
        QVERIFY(I->Assemble(line + "\n HLT\n END 0"));
        // Column 4 shows the source text, and its full length proves that the listing did not cut
        // the line.
        QCOMPARE(I->Grid()->Cells(4, 1).size(), line.size());
        // The editor, too, keeps it as a single block and does not break it up.
        QCOMPARE(M->Editor->document()->firstBlock().text(), line);
    }
};

VORTIK_TEST_MAIN(TestFormMain)

#include "tst_formmain.moc"
