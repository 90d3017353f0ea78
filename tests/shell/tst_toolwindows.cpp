// What the CPU, memory and devices windows share as tool windows of the main window: they start on top
// of it, and switching that style keeps each window where it is, shown.
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"
#include <QtTest>
#include <memory>

// Each data row names one window, which the test looks up in a freshly built IDE, switches off the
// stay-on-top style and on again, and compares in place and visibility after each switch. Settings
// and IDE are built anew for each row, so no row sees what another did.
class TestToolWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FSettings;
    std::unique_ptr<TIde> I;

    TToolWindow* Window(const QString& Name) const
    {
        if (Name == "CPU")
            return I->CPU;
        if (Name == "Memory")
            return I->Memory;
        // Any name but the two above ends here, a misspelt one included.
        return I->Devices;
    }

private slots:
    void init()
    {
        FSettings = std::make_unique<TTempSettings>();
        I = std::make_unique<TIde>();
    }
    void cleanup()
    {
        // The reverse of the order in init, so that the IDE does not outlive the settings it was
        // started with.
        I.reset();
        FSettings.reset();
    }

    void stayOnTopSwitchesWithoutLosingThePlace_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("CPU") << "CPU";
        QTest::newRow("memory") << "Memory";
        QTest::newRow("devices") << "Devices";
    }
    void stayOnTopSwitchesWithoutLosingThePlace()
    {
        QFETCH(QString, window);
        TToolWindow* w = Window(window);
        QVERIFY(w->windowFlags() & Qt::Tool);
        QVERIFY(w->StayOnTop());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->move(300, 200);
        // Read back, not taken as 300, 200: move() places the window's frame, geometry() leaves
        // the frame out.
        const QRect place = w->geometry();
        w->SetStayOnTop(false);
        QVERIFY(!w->StayOnTop());
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), place);
        w->SetStayOnTop(true);
        QVERIFY(w->StayOnTop());
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), place);
    }
};

VORTIK_TEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
