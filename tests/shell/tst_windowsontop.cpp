// Windows that must not open out of sight: a modal dialog while the tool windows stay on top, and a
// toolbar that floated in the last run, restored before the main window reached the screen.
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"

#include <QAction>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

// What the window system is told about a window: its native window's flags.
bool StaysOnTop(const QWidget* Window)
{
    return Window->windowHandle() && (Window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// Records, each time the toolbar is shown or raised, whether the main window was on the screen then.
class TStackingWatch : public QObject {
public:
    TStackingWatch(QWidget* Toolbar, QWidget* Main) : FToolbar(Toolbar), FMain(Main) { qApp->installEventFilter(this); }
    QList<bool> MainShown;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FToolbar && (Event->type() == QEvent::Show || Event->type() == QEvent::ZOrderChange))
            MainShown << (FMain->windowHandle() && FMain->windowHandle()->isVisible());
        return false;
    }

private:
    QWidget* FToolbar;
    QWidget* FMain;
};

} // namespace

class TestWindowsOnTop : public QObject {
    Q_OBJECT
private slots:
    void modalDialogsComeUpAboveTheToolWindows_data()
    {
        QTest::addColumn<bool>("viewsOnTop");
        QTest::addColumn<bool>("viewShown");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("lifted");
        for (const QString dialog : {"options", "message box"}) {
            QTest::addRow("%s over a view on top", qPrintable(dialog)) << true << true << dialog << true;
            QTest::addRow("%s, views not on top", qPrintable(dialog)) << false << true << dialog << false;
            QTest::addRow("%s, no view shown", qPrintable(dialog)) << true << false << dialog << false;
        }
    }

    void modalDialogsComeUpAboveTheToolWindows()
    {
        QFETCH(bool, viewsOnTop);
        QFETCH(bool, viewShown);
        QFETCH(QString, dialog);
        QFETCH(bool, lifted);
        TTempSettings settings;
        TIde ide;
        ide.Main->SetViewsStayOnTop(viewsOnTop);
        ide.Memory->setVisible(viewShown);
        TModalAnswerer answerer;
        bool seen = false, onTop = false;
        answerer.Queue([&](QWidget* Modal) {
            seen = true;
            onTop = StaysOnTop(Modal);
            TModalAnswerer::Key(Qt::Key_Escape)(Modal);
        });
        if (dialog == "options") {
            ide.Main->Options1->trigger();
        } else {
            ide.Type("LDA 1");
            ide.Main->actFileNew->trigger(); // "Do you want to close ... without saving changes?"
        }
        QVERIFY(seen);
        QCOMPARE(onTop, lifted);
        // The main window itself is not lifted above other programs.
        QVERIFY(!StaysOnTop(ide.Main.get()));
    }

    void aFloatingToolbarComesBackAboveTheMainWindow()
    {
        TTempSettings settings;
        Store(QString(), QStringLiteral("ViewsStayOnTop"), QStringLiteral("0"));
        for (const auto& [name, value] : {std::pair{"Floating", "1"}, {"Left", "150"}, {"Top", "320"}, {"Width", "140"},
                 {"Height", "34"}, {"Visible", "1"}})
            Store(QStringLiteral("toolEdit"), QString::fromLatin1(name), QString::fromLatin1(value));
        std::unique_ptr<TStackingWatch> watch;
        TIde run(
            QString(), [&watch](TIde& R) { watch = std::make_unique<TStackingWatch>(R.Main->toolEdit, R.Main.get()); });
        QTRY_VERIFY(!watch->MainShown.isEmpty() && watch->MainShown.last());
        QVERIFY(run.Main->toolEdit->isFloating());
        QVERIFY(run.Main->toolEdit->isVisible());
        QCOMPARE(run.Main->toolEdit->geometry(), QRect(150, 320, 140, 34));
        run.Close();
    }
};

VORTIK_TEST_MAIN(TestWindowsOnTop)

#include "tst_windowsontop.moc"
