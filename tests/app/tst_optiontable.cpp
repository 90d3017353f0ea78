// The options table: what the store holds becomes the options, a value out of its range or unreadable
// gives that option's default, and what is written reads back the same.
#include "app/Options.h"
#include "app/Settings.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"
#include <QTest>
#include <memory>

// QtTest runs init and cleanup around each test function and, where a _data function supplies
// rows, around each row. FTemp is therefore made anew for every row and held until it ends, while
// the stores are opened through TTempSettings::Key.
class TestOptionTable : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;

    // Opens a store of its own on each call and drops it on return, so the options come from what
    // was stored and not from an object kept since an earlier step.
    static TOptions Read()
    {
        const TSettingsStore store(TTempSettings::Key);
        return TOptions::Read(store);
    }

private slots:
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    // Resetting here ends the old object before init builds the next. Assigning over a live
    // pointer would build the new one first, and two would exist for a moment.
    void cleanup() { FTemp.reset(); }

    void anEmptyStoreGivesTheDefaults()
    {
        const TOptions o = Read();
        QCOMPARE(o, TOptions::Defaults());
        // The values are spelled out as well, because comparing with Defaults() alone would still
        // pass if a default changed: both sides would change together.
        QVERIFY(o.ReloadLastFile && o.ViewsStayOnTop && o.ConfirmNonASM && o.AutoResetDevices);
        QVERIFY(!o.IncludeHLTTime && !o.ShowCycleBars && !o.FontBold && !o.FontItalic);
        QVERIFY(!o.ShowDecimalColumn && !o.ShowFloatValues);
        QCOMPARE(o.HaltCycles, 1000);
        QCOMPARE(o.FontName, QString("Courier New"));
        QCOMPARE(o.FontSize, 10);
        QCOMPARE(o.DeviceOutputLimit, 1000000);
        QCOMPARE(o.HistoryLimit, 256);
    }

    // The history limit in MB: from a few checkpoints' worth to more than a desktop has.
    void historyLimitOutsideItsRangeGivesTheDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("the least") << "16" << 16;
        // 15 is one below the least value and gives 256, not 16: a number out of range is replaced
        // by the default, not moved to the nearest limit.
        QTest::newRow("below") << "15" << 256;
        QTest::newRow("the most") << "65536" << 65536;
        QTest::newRow("above") << "65537" << 256;
        QTest::newRow("negative") << "-256" << 256;
        QTest::newRow("a word") << "lots" << 256;
    }
    void historyLimitOutsideItsRangeGivesTheDefault()
    {
        QFETCH(QString, text);
        Store("", "HistoryLimit", text);
        // QTEST compares with the "limit" column of the current row. The two lines after it tie
        // the range itself to the numbers in the rows, so moving a limit means changing both.
        QTEST(Read().HistoryLimit, "limit");
        QCOMPARE(OptionRange(&TOptions::HistoryLimit).Min, 16);
        QCOMPARE(OptionRange(&TOptions::HistoryLimit).Max, 65536);
    }

    void valuesOutsideTheirRangeGiveTheDefault_data()
    {
        // Each row stores one value but names the expected result for all four options, so a bad
        // value that disturbs a neighbouring option fails too.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("haltCycles");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<int>("outputLimit");
        QTest::newRow("halt cycles at the top") << ""
                                                << "HaltCycles"
                                                << "100000" << 100000 << 10 << "Courier New" << 1000000;
        // One above the top gives the default 1000, where limiting the number to the range would
        // give 100000.
        QTest::newRow("halt cycles above") << ""
                                           << "HaltCycles"
                                           << "100001" << 1000 << 10 << "Courier New" << 1000000;
        // 0 lies inside the range of HaltCycles, while for the font size and the output limit
        // below it is too small and gives the default.
        QTest::newRow("halt cycles 0") << ""
                                       << "HaltCycles"
                                       << "0" << 0 << 10 << "Courier New" << 1000000;
        QTest::newRow("halt cycles below") << ""
                                           << "HaltCycles"
                                           << "-1" << 1000 << 10 << "Courier New" << 1000000;
        QTest::newRow("halt cycles a word") << ""
                                            << "HaltCycles"
                                            << "many" << 1000 << 10 << "Courier New" << 1000000;
        QTest::newRow("font size 1") << "Font"
                                     << "Size"
                                     << "1" << 1000 << 1 << "Courier New" << 1000000;
        QTest::newRow("font size 0") << "Font"
                                     << "Size"
                                     << "0" << 1000 << 10 << "Courier New" << 1000000;
        QTest::newRow("font size 201") << "Font"
                                       << "Size"
                                       << "201" << 1000 << 10 << "Courier New" << 1000000;
        // A name of blanks counts as no name. The next row shows the other half of the rule:
        // blanks around a real name are dropped, so " Mono " becomes "Mono".
        QTest::newRow("font name blank") << "Font"
                                         << "Name"
                                         << "   " << 1000 << 10 << "Courier New" << 1000000;
        QTest::newRow("font name in blanks") << "Font"
                                             << "Name"
                                             << " Mono " << 1000 << 10 << "Mono" << 1000000;
        QTest::newRow("output limit 1") << ""
                                        << "DeviceOutputLimit"
                                        << "1" << 1000 << 10 << "Courier New" << 1;
        QTest::newRow("output limit at the top") << ""
                                                 << "DeviceOutputLimit"
                                                 << "100000000" << 1000 << 10 << "Courier New" << 100000000;
        QTest::newRow("output limit above") << ""
                                            << "DeviceOutputLimit"
                                            << "100000001" << 1000 << 10 << "Courier New" << 1000000;
        QTest::newRow("output limit 0") << ""
                                        << "DeviceOutputLimit"
                                        << "0" << 1000 << 10 << "Courier New" << 1000000;
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, which is a valid limit, so a
        // reader that narrows before checking the range would return 1 and not 1000000.
        QTest::newRow("output limit beyond 32 bits") << ""
                                                     << "DeviceOutputLimit"
                                                     << "4294967297" << 1000 << 10 << "Courier New" << 1000000;
    }
    void valuesOutsideTheirRangeGiveTheDefault()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, text);
        Store(section, name, text);
        const TOptions o = Read();
        QTEST(o.HaltCycles, "haltCycles");
        QTEST(o.FontSize, "fontSize");
        QTEST(o.FontName, "fontName");
        QTEST(o.DeviceOutputLimit, "outputLimit");
    }

    void whatIsWrittenReadsBack()
    {
        // Each field set below differs from its default. One that is left out of writing or
        // reading comes back as the default and fails the comparison.
        TOptions o = TOptions::Defaults();
        o.ReloadLastFile = false;
        o.HaltCycles = 42;
        o.ViewsStayOnTop = false;
        o.ConfirmNonASM = false;
        o.IncludeHLTTime = true;
        o.AutoResetDevices = false;
        o.ShowCycleBars = true;
        o.ShowDecimalColumn = true;
        o.ShowFloatValues = true;
        o.DeviceOutputLimit = 2500;
        o.HistoryLimit = 1024;
        o.FontName = "DejaVu Sans Mono";
        o.FontSize = 16;
        o.FontBold = true;
        o.FontItalic = true;
        {
            // The store is confined to this block so that it is closed before Read() opens another
            // one.
            TSettingsStore store(TTempSettings::Key);
            o.Write(store);
        }
        QCOMPARE(Read(), o);
        // Where the settings keep them: the key itself and the Font section.
        QCOMPARE(Stored("", "HaltCycles"), QString("42"));
        // A bool is kept as the text 1, not as "true", which the store would not read as a number.
        QCOMPARE(Stored("", "ShowCycleBars"), QString("1"));
        QCOMPARE(Stored("", "ShowDecimalColumn"), QString("1"));
        QCOMPARE(Stored("", "DeviceOutputLimit"), QString("2500"));
        QCOMPARE(Stored("", "HistoryLimit"), QString("1024"));
        // The font fields lose their prefix in the store: FontName is Name in the section Font.
        // Renaming a key would make options saved earlier fall back to the defaults.
        QCOMPARE(Stored("Font", "Name"), QString("DejaVu Sans Mono"));
    }
};

VORTIK_TEST_MAIN(TestOptionTable)
#include "tst_optiontable.moc"
