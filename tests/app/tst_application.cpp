/*
 * Checks how the application object reports escaping exceptions and when it runs its idle hooks.
 * Before each test, init swaps ErrorBox for a recorder, so errors land in FReports and no box
 * blocks the run. TFailing supplies handlers that throw during event delivery, while RunLoopFor
 * supplies a loop that really goes idle. The application object is shared, so the tests that add
 * hooks also remove them.
 */
#include "app/Application.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "model/Globals.h"
#include "tests/support/widgets/TestMain.h"
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// An object whose event handler fails the way a handler of the program can.
class TFailing : public QObject {
public:
    std::function<void()> Fail;
    int Handled = 0;
    bool event(QEvent* e) override
    {
        // Only the posted User events count and fail; the rest keep their normal handling.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before Fail runs, so an event whose handler throws is counted too.
        ++Handled;
        if (Fail)
            Fail();
        return true;
    }
};

// Lets the event loop run, and wait, for ms milliseconds.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    // The timer is what ends the loop; until it fires the loop runs out of events and waits, which
    // is the state the idle hooks need.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct TReport {
    QString Caption;
    QString Message;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
    TApplication* App() { return TApplication::Instance(); }
    std::vector<TReport> FReports;
    std::function<void(const QString&, const QString&)> FStandardBox;

private slots:
    // Runs once before the first init, so it still finds the standard box that init then replaces.
    void initTestCase() { FStandardBox = App()->ErrorBox; }

    void init()
    {
        FReports.clear();
        App()->SetTitle("Vortik");
        App()->ErrorBox = [this](const QString& caption, const QString& message) {
            FReports.push_back({caption, message});
        };
    }

    void escapingErrorsGoToTheErrorBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("runtime error") << 0 << "Invalid I/O unit";
        QTest::newRow("Latin-1 message") << 1 << QString::fromUtf8("\u00e9 is not in the MIX character set");
        QTest::newRow("not a std::exception") << 2 << "Unknown error";
        QTest::newRow("a card with a character beyond Latin-1")
            << 3 << QString::fromUtf8("\u20ac is not in the MIX character set");
    }

    void escapingErrorsGoToTheErrorBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TFailing target;
        target.Fail = [kind] {
            if (kind == 0)
                throw std::runtime_error("Invalid I/O unit");
            // The byte E9 is é in Latin-1 but is not valid UTF-8 on its own, so this row shows
            // that messages are converted as Latin-1.
            if (kind == 1)
                throw std::runtime_error("\xe9 is not in the MIX character set");
            if (kind == 3) // the card reader preparing a line the person typed
                PrepareLine(FromQString(QString::fromUtf8("\u20ac")), 12);
            // Reached directly by kind 2. Kind 3 gets here only if PrepareLine does not throw, and
            // then the message comparison fails.
            throw 42;
        };
        // Two events are posted so that the second shows whether delivery survives the exception
        // of the first.
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        App()->ProcessMessages();
        // The program goes on: the second event is handled as well.
        QCOMPARE(target.Handled, 2);
        QCOMPARE(int(FReports.size()), 2);
        QCOMPARE(FReports[0].Caption, QString("Vortik"));
        QCOMPARE(FReports[0].Message, message);
    }

    void theStandardErrorBoxIsCritical()
    {
        App()->ErrorBox = FStandardBox;
        // Must exist before ShowException, whose modal box would otherwise wait for a person.
        TModalAnswerer answerer({QMessageBox::Ok});
        App()->ShowException("Memory location 4000 is out of range");
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().Title, QString("Vortik"));
        QCOMPARE(answerer.Last().Text, QString("Memory location 4000 is out of range"));
        QCOMPARE(answerer.Last().Icon, QMessageBox::Critical);
        QCOMPARE(answerer.Last().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void idleHooksRunWhenTheLoopWaits()
    {
        int a = 0, b = 0;
        const int ida = App()->AddIdleHook([&a] { ++a; });
        const int idb = App()->AddIdleHook([&b] { ++b; });
        RunLoopFor(20);
        QVERIFY(a > 0);
        QVERIFY(b > 0);
        App()->RemoveIdleHook(ida);
        // Both counters restart after the removal: a staying at 0 shows the hook is gone, while b
        // rising proves that the loop did go idle.
        a = b = 0;
        RunLoopFor(20);
        QCOMPARE(a, 0);
        QVERIFY(b > 0);
        App()->RemoveIdleHook(idb);
    }

    void processingPendingEventsIsNotIdle()
    {
        // A Run handles events between steps; the update handlers must not
        // run there.
        int calls = 0;
        const int id = App()->AddIdleHook([&calls] { ++calls; });
        TFailing target;
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            App()->ProcessMessages();
        }
        // Shows that the events were really processed, without which the zero below would prove
        // nothing.
        QCOMPARE(target.Handled, 3);
        QCOMPARE(calls, 0);
        App()->RemoveIdleHook(id);
    }

    void aFailingHookIsReportedAndTheOthersRun()
    {
        int later = 0;
        const int bad = App()->AddIdleHook([] { throw std::runtime_error("update failed"); });
        const int good = App()->AddIdleHook([&later] { ++later; });
        // One direct round instead of a running loop makes the counts exact: one call of the good
        // hook and one report.
        App()->DoIdle();
        App()->RemoveIdleHook(bad);
        App()->RemoveIdleHook(good);
        QCOMPARE(later, 1);
        QCOMPARE(int(FReports.size()), 1);
        QCOMPARE(FReports[0].Message, QString("update failed"));
    }

    void aHookWaitingInANestedLoopIsNotReentered()
    {
        int depth = 0, deepest = 0, calls = 0;
        const int id = App()->AddIdleHook([&] {
            ++calls;
            ++depth;
            // depth is the number of calls now active, so a hook entered again from its own nested
            // loop would raise deepest to 2.
            deepest = std::max(deepest, depth);
            // Only the first call opens a nested loop; its 20 ms of waiting give the application
            // the chance to call the hook again.
            if (calls == 1) { // like a hook that shows a modal box
                QEventLoop loop;
                QTimer::singleShot(20, &loop, &QEventLoop::quit);
                loop.exec();
            }
            --depth;
        });
        // Outlasts the 20 ms nested loop, so that the hook also runs after it has returned and
        // calls passes 1.
        RunLoopFor(60);
        App()->RemoveIdleHook(id);
        QVERIFY(calls > 1);
        QCOMPARE(deepest, 1);
    }
};

VORTIK_TEST_MAIN(TestApplication)

#include "tst_application.moc"
