// The keys each window answers: a tool window's own commands win while it is
// the active window, the main window's while the main window is.
#include "app/Application.h"
#include "controls/FileDialog.h"
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"

#include "controls/LinesEdit.h"
#include <QTabBar>
#include <QtTest>
#include <memory>

class TestShortcuts : public QObject, protected TIdeTest {
    Q_OBJECT
    // The file dialogs asked for, by title, in order; every one is cancelled.
    QStringList Asked;

    void Record(TFileDialog* Dialog)
    {
        Dialog->OnExecute = [this](TFileDialog& d) {
            Asked << d.Title();
            return false;
        };
    }
    void Activate(QWidget* Window)
    {
        Window->show();
        Window->activateWindow();
        // A tool window counts as active while its owner is: wait for the window itself.
        QVERIFY(QTest::qWaitFor([Window] { return QApplication::activeWindow() == Window; }));
    }
    // A key pressed where the focus is, after the idle update, as a person would.
    void Press(int Key, Qt::KeyboardModifiers Modifiers)
    {
        I->Idle();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(target, Qt::Key(Key), Modifiers);
        I->Idle();
    }

private slots:
    void init()
    {
        StartIde();
        Asked.clear();
        for (TFileDialog* dialog : {M->OpenDlg, M->SaveDlg, I->Devices->OpenDlg(), I->Devices->SaveDlg()})
            Record(dialog);
        // With a modified text the main window's Save is enabled too.
        I->SetSource(" HLT\n END 0");
        M->Editor->SetModified(true);
    }
    void cleanup() { StopIde(); }

    void devicesWindowKeysWinWhileItIsActive_data()
    {
        QTest::addColumn<bool>("onTab");
        QTest::newRow("focus in the text") << false;
        QTest::newRow("focus on the tab bar") << true;
    }
    void devicesWindowKeysWinWhileItIsActive()
    {
        QFETCH(bool, onTab);
        Activate(I->Devices);
        QWidget* focus = I->Devices->MemoForUnit(16);
        if (onTab)
            focus = I->Devices->findChild<QTabBar*>();
        focus->setFocus();
        Press(Qt::Key_O, Qt::ControlModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked, QStringList({"Load From File", "Save To File"}));

        // The editor's own commands stay where they were.
        QVERIFY(M->Editor->Modified());
        Activate(M);
        M->Editor->setFocus();
        Press(Qt::Key_O, Qt::ControlModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked, QStringList({"Load From File", "Save To File", "Open", "Save As"}));
    }

    // Select All and Copy in the devices window act on its active tab, never
    // on the editor behind it.
    void devicesWindowEditKeysActOnItsTab()
    {
        I->Devices->MemoForUnit(16)->setPlainText("CARD ONE");
        Activate(I->Devices);
        I->Devices->findChild<QTabBar*>()->setFocus();
        Press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(I->Devices->MemoForUnit(16)->selectedText(), QString("CARD ONE"));
        QVERIFY(!M->Editor->textCursor().hasSelection());
    }
};

VORTIK_TEST_MAIN(TestShortcuts)

#include "tst_shortcuts.moc"
