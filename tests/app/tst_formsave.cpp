/*
 * Checks how a window's rectangle and state are read from the settings, written back and replaced
 * by defaults. Each test gets its own temporary store from init; SaverFor attaches a configured
 * saver to a window, and the test then loads or saves through it. Store and Stored reach single
 * values, while ReadRaw and WriteRaw handle the file's text. Functions ending in _data supply the
 * rows for the test of the same name.
 */
#include "app/FormSave.h"
#include "app/Settings.h"
#include "tests/support/widgets/TempSettings.h"
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(TWindowState)

class TestFormSave : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;

    // A window with a saver set up as the program's windows set theirs.
    static TFormSave* SaverFor(QWidget* form, const QString& section, QRect defaults = QRect(20, 20, 600, 440))
    {
        // The saver becomes a child of the form and goes with it, so callers do not delete it.
        auto* saver = new TFormSave(form);
        // Without this, destroying a form at the end of a test would write to the store by itself;
        // tests of automatic saving switch it on again.
        saver->SetAutoSave(false);
        saver->SetRegKey(TTempSettings::Key);
        saver->SetRegSection(section);
        saver->SetDefaultLeft(defaults.left());
        saver->SetDefaultTop(defaults.top());
        saver->SetDefaultWidth(defaults.width());
        saver->SetDefaultHeight(defaults.height());
        return saver;
    }

private slots:
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    // Gives up the store before the next init makes one, so two never exist at once.
    void cleanup() { FTemp.reset(); }

    void firstStartUsesTheDefaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QRect>("defaults");
        QTest::newRow("main window") << "MainForm" << QRect(20, 20, 600, 440);
        QTest::newRow("CPU window") << "CPUForm" << QRect(20, 20, 187, 320);
        QTest::newRow("memory window") << "MemoryForm" << QRect(40, 40, 216, 320);
        QTest::newRow("devices window") << "DevicesForm" << QRect(60, 60, 451, 211);
    }

    void firstStartUsesTheDefaults()
    {
        QFETCH(QString, section);
        QFETCH(QRect, defaults);
        QWidget form;
        TFormSave* saver = SaverFor(&form, section, defaults);
        // Nothing has been stored yet, so the whole rectangle has to come from the defaults.
        saver->Loaded();
        QCOMPARE(form.geometry(), defaults);
        QCOMPARE(form.windowState(), Qt::WindowNoState);
    }

    void aNewSaverHasTheStatedDefaults()
    {
        QWidget form;
        // Built without SaverFor, which would overwrite the very values under test.
        TFormSave saver(&form);
        QVERIFY(saver.AutoLoad());
        QVERIFY(saver.AutoSave());
        QCOMPARE(saver.RegRootKey(), rkCurrentUser);
        QCOMPARE(saver.RegKey(), QString());
        QCOMPARE(QRect(saver.DefaultLeft(), saver.DefaultTop(), saver.DefaultWidth(), saver.DefaultHeight()),
            QRect(20, 20, 600, 440));
        QCOMPARE(saver.DefaultWindowState(), wsNormal);
    }

    void storedValuesFallBackOneByOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("state");
        // The store holds Left 100, Top 50, Width 300, Height 200, state 0,
        // with one value replaced; the defaults are those of the memory window.
        QTest::newRow("all good") << "Left"
                                  << "100" << QRect(100, 50, 300, 200) << 0;
        // Only the width falls back, to 216; the other three keep their stored values.
        QTest::newRow("width not a number") << "Width"
                                            << "wide" << QRect(100, 50, 216, 200) << 0;
        QTest::newRow("left empty") << "Left"
                                    << "" << QRect(40, 50, 300, 200) << 0;
        // Digits followed by letters are not read in part: the top becomes 40, not 50.
        QTest::newRow("top with letters") << "Top"
                                          << "50px" << QRect(100, 40, 300, 200) << 0;
        QTest::newRow("height negative") << "Height"
                                         << "-5" << QRect(100, 50, 300, 320) << 0;
        QTest::newRow("width zero") << "Width"
                                    << "0" << QRect(100, 50, 216, 200) << 0;
        // A position may be negative, as on a screen to the left of the main one, whereas a width
        // or height must be above zero.
        QTest::newRow("negative position kept") << "Left"
                                                << "-30" << QRect(-30, 50, 300, 200) << 0;
        QTest::newRow("state maximized") << "WindowState"
                                         << "2" << QRect(100, 50, 300, 200) << 2;
        // A number that stands for no known state opens the window as normal.
        QTest::newRow("state unknown") << "WindowState"
                                       << "7" << QRect(100, 50, 300, 200) << 0;
        QTest::newRow("state not a number") << "WindowState"
                                            << "max" << QRect(100, 50, 300, 200) << 0;
    }

    void storedValuesFallBackOneByOne()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(int, state);
        Store("MemoryForm", "Left", "100");
        Store("MemoryForm", "Top", "50");
        Store("MemoryForm", "Width", "300");
        Store("MemoryForm", "Height", "200");
        Store("MemoryForm", "WindowState", "0");
        // Overwrites one of the good values above, so a wrong result can be traced to that value
        // alone.
        Store("MemoryForm", name, text);
        QWidget form;
        SaverFor(&form, "MemoryForm", QRect(40, 40, 216, 320))->LoadPlacement();
        QCOMPARE(form.geometry(), geometry);
        QCOMPARE(form.windowState(), state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    }

    void aGarbageFileGivesTheDefaults()
    {
        FTemp->WriteRaw("\x01\x02[MemoryForm\nLeft=@Variant(\xff)\nTop\n\x00\x00Width=1e3\n=7\n");
        QWidget form;
        SaverFor(&form, "MemoryForm", QRect(40, 40, 216, 320))->LoadPlacement();
        // Nothing from the damaged text may reach the window, so all four numbers are the
        // defaults.
        QCOMPARE(form.geometry(), QRect(40, 40, 216, 320));
    }

    void aMaximizedWindowStoresTheRectangleItReturnsTo()
    {
        {
            QWidget form;
            TFormSave* saver = SaverFor(&form, "MainForm");
            saver->Loaded();
            // Set before the window is maximized, since this is the rectangle it has to return to.
            form.setGeometry(100, 120, 300, 200);
            form.show();
            form.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // Makes sure that maximizing changed the geometry; otherwise the checks below could
            // not tell the two rectangles apart.
            QVERIFY(form.geometry() != QRect(100, 120, 300, 200));
            // Saved explicitly while the window is still maximized, because AutoSave is off and
            // its destruction writes nothing.
            saver->SavePlacement();
        }
        QCOMPARE(Stored("MainForm", "WindowState"), QString("2"));
        QCOMPARE(Stored("MainForm", "Left"), QString("100"));
        QCOMPARE(Stored("MainForm", "Top"), QString("120"));
        QCOMPARE(Stored("MainForm", "Width"), QString("300"));
        QCOMPARE(Stored("MainForm", "Height"), QString("200"));

        // The next start opens it maximized, and it restores to that rectangle.
        QWidget form;
        // A second window with a saver of its own, so the state can only come from the store.
        SaverFor(&form, "MainForm")->Loaded();
        QCOMPARE(form.windowState(), Qt::WindowMaximized);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.showNormal();
        // The window system may apply the restored size a little later, so the comparison is
        // repeated until it holds or times out.
        QTRY_COMPARE(form.geometry(), QRect(100, 120, 300, 200));
    }

    void theStateIsStoredAsANumber_data()
    {
        QTest::addColumn<int>("qtState");
        QTest::addColumn<QString>("stored");
        QTest::newRow("normal") << int(Qt::WindowNoState) << "0";
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << "1";
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << "2";
    }

    void theStateIsStoredAsANumber()
    {
        QFETCH(int, qtState);
        QFETCH(QString, stored);
        QWidget form;
        TFormSave* saver = SaverFor(&form, "CPUForm");
        form.setGeometry(10, 20, 187, 320);
        // The state can be set on a window that was never shown, which keeps the desktop out of
        // this test.
        form.setWindowState(Qt::WindowStates(qtState));
        saver->SavePlacement();
        QCOMPARE(Stored("CPUForm", "WindowState"), stored);
        QCOMPARE(Stored("CPUForm", "Width"), QString("187"));
        // Looks at the file itself: the section header comes first and the keys follow in
        // alphabetical order. The state's number is left out because it differs from row to row.
        QVERIFY(FTemp->ReadRaw().contains("[CPUForm]\nHeight=320\nLeft=10\nTop=20\nWidth=187\nWindowState="));
    }

    void aBlankKeyDisablesEverything_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    void aBlankKeyDisablesEverything()
    {
        QFETCH(QString, key);
        // A stored value that would move the window to 300 if the blank key were not respected.
        Store("MainForm", "Left", "300");
        const QByteArray before = FTemp->ReadRaw();
        QWidget form;
        TFormSave* saver = SaverFor(&form, "MainForm");
        // Replaces the working key that SaverFor has set.
        saver->SetRegKey(key);
        saver->SetAutoSave(true);
        form.setGeometry(5, 6, 70, 80);
        saver->Loaded();
        // Not even the defaults are applied: the window stays at 5, 6 instead of moving to 20, 20.
        QCOMPARE(form.geometry(), QRect(5, 6, 70, 80));
        saver->SavePlacement();
        QCOMPARE(FTemp->ReadRaw(), before);
    }

    void thereCanBeOnlyOne()
    {
        QWidget form;
        TFormSave first(&form);
        // Caught by hand because the message is compared too, not just the exception's type.
        try {
            TFormSave second(&form);
            QFAIL("a second saver was created");
        } catch (const EComponentError& e) {
            QCOMPARE(QString(e.what()), QString("Unable to create a new TFormSave.  There can be only one.."));
        }
        // The failed constructor must leave no second child behind in the window.
        QCOMPARE(form.findChildren<TFormSave*>().size(), 1);
        // A saver without a window is refused with the same type of exception.
        QVERIFY_THROWS_EXCEPTION(EComponentError, TFormSave(nullptr));
    }

    void autoSaveSavesWhenTheWindowIsDestroyed_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("saverDeletedFirst");
        QTest::addColumn<bool>("saved");
        QTest::newRow("on") << true << false << true;
        QTest::newRow("off") << false << false << false;
        // Saving hangs on the destruction of the window, so a saver that dies before it stores
        // nothing even with AutoSave on.
        QTest::newRow("saver destroyed first") << true << true << false;
    }

    void autoSaveSavesWhenTheWindowIsDestroyed()
    {
        QFETCH(bool, autoSave);
        QFETCH(bool, saverDeletedFirst);
        QFETCH(bool, saved);
        // Created on the heap so that the test decides the order in which saver and window are
        // destroyed.
        auto* form = new QWidget;
        TFormSave* saver = SaverFor(form, "DevicesForm");
        saver->SetAutoSave(autoSave);
        form->setGeometry(70, 80, 451, 211);
        form->show();
        if (saverDeletedFirst)
            delete saver;
        delete form;
        // A value that was never written is expected to read back as "<missing>", which tells it
        // apart from an empty one.
        QCOMPARE(Stored("DevicesForm", "Left"), saved ? QString("70") : QString("<missing>"));
        QCOMPARE(Stored("DevicesForm", "Height"), saved ? QString("211") : QString("<missing>"));
    }
};

QTEST_MAIN(TestFormSave)
#include "tst_formsave.moc"
