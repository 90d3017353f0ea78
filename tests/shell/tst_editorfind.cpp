// Find, Replace and Go to Line in the editor, through the Edit menu's keys and the find bar below the
// editor; and a double click on an undefined symbol's warning, which finds the symbol.
#include "controls/FindBar.h"
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

const QString Loops = "LOOP LDA X\n"  // 1
                      " JMP LOOP\n"   // 2
                      " LDA LOOPX\n"  // 3
                      " JMP LOOP\n"   // 4
                      "X CON 1\n"     // 5
                      "LOOPX CON 2\n" // 6
                      " END LOOP";    // 7

} // namespace

// QtTest calls init before and cleanup after each test, and once per row where a function has a
// _data partner, so a test starts with a fresh IDE, Loops in the editor and the focus there. The
// tests press keys, then read the result through Selection() and Bar->Status(). Bar is borrowed
// from the main window and is fetched again in init.
class TestEditorFind : public QObject, protected TIdeTest {
    Q_OBJECT
    TFindBar* Bar = nullptr;

    // Where the editor's selection stands: "line:column+length", lines and columns from 1.
    QString Selection() const
    {
        const QTextCursor c = M->Editor->textCursor();
        QTextCursor start = c;
        start.setPosition(c.selectionStart());
        return QStringLiteral("%1:%2+%3")
            .arg(start.blockNumber() + 1)
            .arg(start.positionInBlock() + 1)
            .arg(c.selectionEnd() - c.selectionStart());
    }
    // Sends the key straight to Target, then lets the IDE settle through Idle() so that the next
    // check sees the outcome.
    void KeyIn(QWidget* Target, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Target, Qt::Key(Key), Modifiers);
        I->Idle();
    }

private slots:
    void init()
    {
        StartIde();
        Bar = M->FindBar;
        // The source goes in before the focus is set, so the keys of a test start from the editor
        // with its text in place.
        I->SetSource(Loops);
        M->Editor->setFocus();
    }
    void cleanup() { StopIde(); }

    void theEditMenuCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("find") << "actEditFind"
                              << "&Find..." << QKeySequence(Qt::CTRL | Qt::Key_F);
        QTest::newRow("next") << "actEditFindNext"
                              << "Find &Next" << QKeySequence(Qt::Key_F3);
        QTest::newRow("previous") << "actEditFindPrevious"
                                  << "Find &Previous" << QKeySequence(Qt::SHIFT | Qt::Key_F3);
        QTest::newRow("replace") << "actEditReplace"
                                 << "&Replace..." << QKeySequence(Qt::CTRL | Qt::Key_H);
        QTest::newRow("go to line") << "actEditGoToLine"
                                    << "&Go to Line..." << QKeySequence(Qt::CTRL | Qt::Key_G);
    }
    void theEditMenuCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, keys);
        auto* action = M->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), keys);
        // In the Edit menu, and no other command of the main window has the same keys.
        QVERIFY(action->associatedObjects().size() >= 1);
        // The count includes the action itself, so 1 means its keys are unique; a second command
        // with the same shortcut would make it 2.
        int same = 0;
        for (QAction* a : M->findChildren<QAction*>())
            same += a->shortcut() == keys ? 1 : 0;
        QCOMPARE(same, 1);
    }

    void findGoesThroughTheMatchesByKeys()
    {
        QVERIFY(Bar->isHidden());
        I->Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Bar->isVisible());
        QVERIFY(Bar->edtReplace->isHidden());
        QCOMPARE(QApplication::focusWidget(), Bar->edtFind);
        // Typing finds as it goes.
        QTest::keyClicks(Bar->edtFind, "LOOP");
        // The match has to grow in place as letters arrive. If each letter searched on from the
        // end of the previous match, the L at 1:1 would be followed by LO at 2:6, and the search
        // would end further down.
        QCOMPARE(Selection(), QString("1:1+4"));
        KeyIn(Bar->edtFind, Qt::Key_Return);
        QCOMPARE(Selection(), QString("2:6+4"));
        KeyIn(Bar->edtFind, Qt::Key_Return);
        QCOMPARE(Selection(), QString("3:6+4")); // LOOPX: not a whole word search
        KeyIn(Bar->edtFind, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(Selection(), QString("2:6+4"));
        // Escape closes the bar; F3 and Shift+F3 go on from the editor.
        KeyIn(Bar->edtFind, Qt::Key_Escape);
        QVERIFY(Bar->isHidden());
        QCOMPARE(QApplication::focusWidget(), M->Editor);
        I->Key(Qt::Key_F3);
        QCOMPARE(Selection(), QString("3:6+4"));
        I->Key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(Selection(), QString("2:6+4"));
        // Past the last match the search starts again at the top, and says so.
        M->Editor->moveCursor(QTextCursor::End);
        I->Key(Qt::Key_F3);
        QCOMPARE(Selection(), QString("1:1+4"));
        QCOMPARE(Bar->Status(), QString("Continued from the top"));
    }

    void findFromTheDebuggerTabGoesToTheEditor()
    {
        // Assembling brings the Debugger tab to the front, as the next check confirms. The Find
        // command must therefore change the tab before it can put the focus in the bar.
        QVERIFY(I->Assemble(Loops));
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabDebugger);
        I->Key(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QCOMPARE(QApplication::focusWidget(), Bar->edtFind);
    }

    void nothingFoundSaysSo()
    {
        I->Key(Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(Bar->edtFind, "NOSUCH");
        QCOMPARE(Bar->Status(), QString("Not found"));
        KeyIn(Bar->edtFind, Qt::Key_Return);
        QCOMPARE(Bar->Status(), QString("Not found"));
        QCOMPARE(M->Editor->toPlainText(), Loops);
    }

    // Every match in turn from the top, until the search comes round again.
    void matchCaseAndWholeWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QStringList>("matches");
        const QString text = "loop LOOP LOOPX\n* LOOP, loop";
        QTest::newRow("neither") << text << false << false << QStringList{"1:1+4", "1:6+4", "1:11+4", "2:3+4", "2:9+4"};
        QTest::newRow("match case") << text << true << false << QStringList{"1:6+4", "1:11+4", "2:3+4"};
        QTest::newRow("whole word") << text << false << true << QStringList{"1:1+4", "1:6+4", "2:3+4", "2:9+4"};
        QTest::newRow("both") << text << true << true << QStringList{"1:6+4", "2:3+4"};
    }
    void matchCaseAndWholeWord()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QStringList, matches);
        I->SetSource(text);
        I->Key(Qt::Key_F, Qt::ControlModifier);
        Bar->chkMatchCase->setChecked(matchCase);
        Bar->chkWholeWord->setChecked(wholeWord);
        Bar->SetFindText("LOOP");
        // Starts the walk from the top whatever is selected by now, so the order of the matches in
        // the list is fixed.
        M->Editor->moveCursor(QTextCursor::Start);
        QStringList seen;
        // FindNext() wraps round and so keeps succeeding. The walk ends at the first place seen
        // before: with five matches that is the sixth call. The limit of 8 stops a search that
        // never repeats a place.
        for (int i = 0; i < 8 && Bar->FindNext(); ++i) {
            if (seen.contains(Selection()))
                break;
            seen << Selection();
        }
        QCOMPARE(seen, matches);
    }

    void replaceByKeysAndReplaceAllUndoneAtOnce()
    {
        I->Key(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Bar->isVisible());
        QVERIFY(Bar->edtReplace->isVisible());
        QCOMPARE(QApplication::focusWidget(), Bar->edtFind);
        Bar->chkWholeWord->setChecked(true);
        // L, LO and LOO are not whole words in Loops, so only the last letter brings a match, and
        // it must still be the first one in the text.
        QTest::keyClicks(Bar->edtFind, "LOOP");
        QCOMPARE(Selection(), QString("1:1+4"));
        QTest::mouseClick(Bar->edtReplace, Qt::LeftButton);
        // What the editor would take from the keyboard: upper case.
        QTest::keyClicks(Bar->edtReplace, "again");
        // Enter replaces the match and goes on to the next.
        KeyIn(Bar->edtReplace, Qt::Key_Return);
        QCOMPARE(M->Editor->document()->findBlockByNumber(0).text(), QString("AGAIN LDA X"));
        QCOMPARE(Selection(), QString("2:6+4"));
        // Replace All takes the rest, and one Undo brings them back.
        QTest::mouseClick(Bar->btnReplaceAll, Qt::LeftButton);
        QCOMPARE(Bar->Status(), QString("3 replaced"));
        QCOMPARE(M->Editor->toPlainText(),
            QString("AGAIN LDA X\n JMP AGAIN\n LDA LOOPX\n JMP AGAIN\nX CON 1\nLOOPX CON 2\n END AGAIN"));
        M->Editor->undo();
        QCOMPARE(M->Editor->toPlainText(), QString(Loops).replace(0, 4, "AGAIN"));
    }

    void goToLinePutsTheCaretAtTheStartOfTheLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::newRow("a line") << "3" << 3;
        QTest::newRow("the last") << "7" << 7;
        // A number beyond the end leads to the last of the seven lines.
        QTest::newRow("past the last") << "70" << 7;
    }
    void goToLinePutsTheCaretAtTheStartOfTheLine()
    {
        QFETCH(QString, typed);
        QFETCH(int, line);
        QVERIFY(I->Assemble(Loops));
        TModalAnswerer answerer;
        QString label;
        // The answer must be queued before Ctrl+G, because the dialog is modal and the key press
        // does not return until it is closed. Ctrl+A selects what the field already holds, so the
        // typed number replaces it.
        answerer.Queue([&](QWidget* Modal) {
            label = Modal->findChild<QLabel*>()->text();
            QWidget* field = Modal->focusWidget();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        I->Key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen()[0].Title, QString("Go to Line"));
        QCOMPARE(label, QString("&Line number (1 - 7):"));
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        QCOMPARE(Selection(), QStringLiteral("%1:1+0").arg(line));
        // Asks the window which of its widgets holds its focus, which does not depend on the
        // window being the active one.
        QCOMPARE(M->focusWidget(), M->Editor);
    }

    void goToLineCancelledLeavesTheCaret()
    {
        M->Editor->GoToLine(4, true);
        TModalAnswerer answerer;
        answerer.Queue(TModalAnswerer::Key(Qt::Key_Escape));
        I->Key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(Selection(), QString("5:1+7"));
    }

    void anUndefinedSymbolsWarningFindsTheSymbol()
    {
        QVERIFY(I->Assemble(" LDA COUNTX\n JMP COUNT\n HLT\n END 0"));
        const QStringList messages = [this] {
            QStringList m;
            for (int i = 0; i < M->lstErrors->count(); ++i)
                m << M->lstErrors->item(i)->text();
            return m;
        }();
        // indexOf compares whole strings, so the warning for COUNTX cannot be taken for this one.
        // If it is missing, the failure prints the messages that were listed.
        const int at = messages.indexOf("Warning - (Global):Undefined symbol: COUNT");
        QVERIFY2(at >= 0, qPrintable(messages.join('\n')));
        QListWidgetItem* item = M->lstErrors->item(at);
        M->lstErrors->setCurrentItem(item);
        const QPoint centre = M->lstErrors->visualItemRect(item).center();
        // Item views take mouse events on their viewport, and visualItemRect() gives its rectangle
        // in the viewport's coordinates.
        QTest::mouseClick(M->lstErrors->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(M->lstErrors->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabEditor);
        // The word COUNT, not the start of COUNTX.
        QCOMPARE(Selection(), QString("2:6+5"));
        QCOMPARE(QApplication::focusWidget(), M->Editor);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the output of moc for it is included below;
// without that it would not link.
VORTIK_TEST_MAIN(TestEditorFind)

#include "tst_editorfind.moc"
