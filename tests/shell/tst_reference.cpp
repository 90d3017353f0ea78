// The MIXAL Reference window: opened by F1 from the Help menu, one page built into the program, its
// links to its own sections, its search, and its keyboard section, which must name the keys the
// commands really have.
#include "controls/FindBar.h"
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormReference.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

namespace {

// Hands back the page as raw HTML, since the link test matches the tags themselves, which the
// rendered text no longer shows. A resource that cannot be opened gives an empty string, so a
// caller checks for that before it searches.
QString PageSource()
{
    QFile file(QStringLiteral(":/reference/mixal.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString KeysOf(const QAction* Action) { return Action->shortcut().toString(QKeySequence::NativeText); }

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so each of them works on
// an IDE that has just been started.
class TestReference : public QObject, protected TIdeTest {
    Q_OBJECT

    TfrmReference* Open()
    {
        // Goes through the key, not the action, so the tests that call this depend on the F1
        // shortcut working as well.
        I->Key(Qt::Key_F1);
        return M->Reference();
    }

private slots:
    void init() { StartIde(); }
    void cleanup() { StopIde(); }

    void f1OpensOneWindowFromTheHelpMenu()
    {
        QCOMPARE(M->actHelpReference->text(), QString("&MIXAL Reference"));
        QCOMPARE(M->actHelpReference->shortcut(), QKeySequence(Qt::Key_F1));
        TfrmReference* reference = Open();
        QVERIFY(reference);
        QVERIFY(reference->isVisible());
        QCOMPARE(reference->windowTitle(), QString("MIXAL Reference"));
        QVERIFY(reference->PageText().startsWith("MIXAL Reference"));
        reference->hide();
        // The window is hidden, not destroyed: the second F1 must show the same object again, not
        // build another.
        QCOMPARE(Open(), reference);
        QVERIFY(reference->isVisible());
    }

    // Each link of the page leads to a section of it.
    void everyLinkHasItsSection()
    {
        const QString page = PageSource();
        QVERIFY(!page.isEmpty());
        QSet<QString> anchors;
        for (const QRegularExpressionMatch& m : QRegularExpression(R"re(<a name="([^"]+)")re").globalMatch(page))
            anchors << m.captured(1);
        int links = 0;
        // Unlike the name pattern, this one also takes an empty href, which then fails the '#'
        // check instead of being passed over.
        for (const QRegularExpressionMatch& m : QRegularExpression(R"re(<a href="([^"]*)")re").globalMatch(page)) {
            ++links;
            QVERIFY2(m.captured(1).startsWith('#'), qPrintable(m.captured(1)));
            // mid(1) drops the '#': a link to "#io" looks for the anchor "io".
            QVERIFY2(anchors.contains(m.captured(1).mid(1)), qPrintable(m.captured(1)));
        }
        // Without a lower bound the test would pass on a page where the pattern matched nothing.
        QVERIFY(links >= 15);
    }

    void aClickedLinkShowsItsSectionAndAltLeftComesBack()
    {
        TfrmReference* reference = Open();
        // A small window makes the page longer than the view, so that a jump moves the scroll bar.
        reference->resize(640, 400);
        QTextBrowser* browser = reference->Browser;
        QScrollBar* bar = browser->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // The contents entry "The devices", clicked where it stands.
        QTextCursor link = browser->document()->find("The devices");
        QVERIFY(!link.isNull());
        // find() returns the first match, so the contents entry must stand before the section's
        // heading. Two characters in, the click falls inside the link's text and not on its edge.
        link.setPosition(link.selectionStart() + 2);
        const QPoint at = browser->cursorRect(link).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(bar->value() > 0);
        // Looks at the text 4 and then 20 pixels below the top edge, because a margin above the
        // heading may push it a little down.
        const int top = browser->cursorForPosition(QPoint(4, 4)).block().text().contains("The devices")
            ? 1
            : browser->cursorForPosition(QPoint(4, 20)).block().text().contains("The devices");
        QVERIFY2(top, "the section's heading is not at the top");
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(bar->value(), 0);
    }

    void ctrlFSearchesThePage()
    {
        TfrmReference* reference = Open();
        QVERIFY(reference->FindBar->isHidden());
        reference->activateWindow();
        // Ctrl+F is a shortcut, and Qt matches those against the active window, so the key waits
        // until the activation has come through.
        QTRY_COMPARE(QApplication::activeWindow(), reference);
        QTest::keyClick(reference->Browser, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(reference->FindBar->isVisible());
        QVERIFY(reference->FindBar->edtReplace->isHidden()); // the page cannot be changed
        QTest::keyClicks(reference->FindBar->edtFind, "locked memory cell");
        QCOMPARE(reference->Browser->textCursor().selectedText(), QString("locked memory cell"));
        QTest::keyClick(reference->FindBar->edtFind, Qt::Key_Escape);
        QVERIFY(reference->FindBar->isHidden());
    }

    // The keyboard section lists every command of the menus that has a key, with that key.
    void theKeysListedAreTheCommandsKeys()
    {
        const QString text = Open()->PageText();
        int listed = 0;
        for (QAction* action : M->findChildren<QAction*>()) {
            if (action->shortcut().isEmpty() || action->associatedObjects().isEmpty())
                continue;
            // A cell of a table is a line of the page's text.
            const QString row = TfrmReference::CommandName(action) + '\n' + KeysOf(action);
            QVERIFY2(text.contains(row), qPrintable(row));
            ++listed;
        }
        QVERIFY(listed >= 20);
        // The devices window's commands too.
        QVERIFY(text.contains("Load From File\n" + KeysOf(I->Devices->actLoad)));
    }

    // Keys the page names in its prose are the keys of those commands.
    void theKeysNamedInTheTextAreTheCommandsKeys_data()
    {
        // Group 1 of the pattern is the key as the page writes it. The action is an object name in
        // the main window or, after "reference:", a command name of the reference window.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("action");
        QTest::newRow("Reset Devices") << "Reset Devices \\((.+?)\\)"
                                       << "actRunResetDeviceData";
        QTest::newRow("search") << "Search the page with (.+?);"
                                << "reference:Find";
        QTest::newRow("next match") << "; (\\S+) finds the next match"
                                    << "reference:Find Next";
    }
    void theKeysNamedInTheTextAreTheCommandsKeys()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, action);
        TfrmReference* reference = Open();
        const QString text = reference->PageText();
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
        QVERIFY2(m.hasMatch(), qPrintable(pattern));
        QAction* command = nullptr;
        if (action.startsWith("reference:")) {
            // mid(10) cuts off "reference:", ten characters long, and the rest is compared whole,
            // so "Find" does not match "Find Next".
            for (QAction* a : reference->actions())
                if (TfrmReference::CommandName(a) == action.mid(10))
                    command = a;
        } else {
            command = M->findChild<QAction*>(action);
        }
        // A renamed action ends the test here, before KeysOf() would use a null pointer.
        QVERIFY(command);
        QCOMPARE(m.captured(1), KeysOf(command));
    }
};

VORTIK_TEST_MAIN(TestReference)

#include "tst_reference.moc"
