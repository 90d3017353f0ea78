#include "app/Settings.h"
#include "tests/support/helper_settings.h"
#include <QTest>
#include <memory>

class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;

private slots:
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    void cleanup() { FTemp.reset(); }

    void keyNamesTheFile()
    {
        TSettingsStore store(TTempSettings::Key);
        QCOMPARE(store.FileName(), FTemp->IniPath());
    }

    void readsForgivingly_data()
    {
        QTest::addColumn<QByteArray>("line"); // as a person could have left it in the file
        QTest::addColumn<int>("integer");     // ReadInteger with default 1000
        QTest::addColumn<bool>("boolTrue");   // ReadBool with default true
        QTest::addColumn<bool>("boolFalse");  // ReadBool with default false
        QTest::addColumn<QString>("text");    // ReadString with default "none"
        QTest::newRow("missing") << QByteArray() << 1000 << true << false << "none";
        QTest::newRow("number") << QByteArray("V=42") << 42 << true << true << "42";
        QTest::newRow("negative") << QByteArray("V=-7") << -7 << true << true << "-7";
        QTest::newRow("plus sign") << QByteArray("V=+5") << 5 << true << true << "+5";
        QTest::newRow("zero is false") << QByteArray("V=0") << 0 << false << false << "0";
        QTest::newRow("two is true") << QByteArray("V=2") << 2 << true << true << "2";
        QTest::newRow("blanks around") << QByteArray("V=  12  ") << 12 << true << true << "12";
        QTest::newRow("trailing letters") << QByteArray("V=12abc") << 1000 << true << false << "12abc";
        QTest::newRow("word") << QByteArray("V=abc") << 1000 << true << false << "abc";
        QTest::newRow("true is no number") << QByteArray("V=true") << 1000 << true << false << "true";
        QTest::newRow("empty") << QByteArray("V=") << 1000 << true << false << "";
        QTest::newRow("hex") << QByteArray("V=0x10") << 1000 << true << false << "0x10";
        QTest::newRow("fraction") << QByteArray("V=1.5") << 1000 << true << false << "1.5";
        QTest::newRow("largest") << QByteArray("V=2147483647") << 2147483647 << true << true << "2147483647";
        QTest::newRow("smallest") << QByteArray("V=-2147483648") << int(-2147483648LL) << true << true << "-2147483648";
        QTest::newRow("too large") << QByteArray("V=2147483648") << 1000 << true << false << "2147483648";
        QTest::newRow("far too large") << QByteArray("V=99999999999999999999999") << 1000 << true << false
                                       << "99999999999999999999999";
        QTest::newRow("sign only") << QByteArray("V=-") << 1000 << true << false << "-";
        QTest::newRow("unquoted comma") << QByteArray("V=1,2") << 1000 << true << false << "1,2";
        QTest::newRow("rectangle") << QByteArray("V=@Rect(1 2 3 4)") << 1000 << true << false << "none";
        QTest::newRow("byte array") << QByteArray("V=@ByteArray(12)") << 1000 << true << false << "none";
    }

    void readsForgivingly()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, integer);
        QFETCH(bool, boolTrue);
        QFETCH(bool, boolFalse);
        QFETCH(QString, text);
        FTemp->WriteRaw("[Sect]\n" + line + "\n");
        TSettingsStore store(TTempSettings::Key);
        QCOMPARE(store.ReadInteger("Sect", "V", 1000), integer);
        QCOMPARE(store.ReadBool("Sect", "V", true), boolTrue);
        QCOMPARE(store.ReadBool("Sect", "V", false), boolFalse);
        QCOMPARE(store.ReadString("Sect", "V", "none"), text);
    }

    void writesEveryValueAsText()
    {
        {
            TSettingsStore store(TTempSettings::Key);
            store.WriteInteger("", "HaltCycles", 1000);
            store.WriteBool("", "ReloadLastFile", true);
            store.WriteBool("Font", "Bold", false);
            store.WriteString("Font", "Name", "Courier New");
            store.WriteInteger("MainForm", "Left", -20);
        }
        const QByteArray raw = FTemp->ReadRaw();
        QVERIFY2(raw.contains("HaltCycles=1000\n"), raw.constData());
        QVERIFY2(raw.contains("ReloadLastFile=1\n"), raw.constData());
        QVERIFY2(raw.contains("[Font]\nBold=0\nName=Courier New\n"), raw.constData());
        QVERIFY2(raw.contains("[MainForm]\nLeft=-20\n"), raw.constData());

        TSettingsStore again(TTempSettings::Key);
        QCOMPARE(again.ReadInteger("", "HaltCycles", 0), 1000);
        QCOMPARE(again.ReadBool("", "ReloadLastFile", false), true);
        QCOMPARE(again.ReadString("Font", "Name", ""), QString("Courier New"));
        QCOMPARE(again.ReadInteger("MainForm", "Left", 0), -20);
        QVERIFY(!again.ValueExists("Font", "Left"));
    }

    void erasingASectionLeavesTheOthers()
    {
        TSettingsStore store(TTempSettings::Key);
        store.WriteString("RecentFiles", "File0", "/a.mix");
        store.WriteString("RecentFiles", "File1", "/b.mix");
        store.WriteString("MainForm", "Left", "5");
        store.WriteString("", "HaltCycles", "7");
        store.EraseSection("RecentFiles");
        QVERIFY(!store.ValueExists("RecentFiles", "File0"));
        QVERIFY(!store.ValueExists("RecentFiles", "File1"));
        QCOMPARE(store.ReadInteger("MainForm", "Left", 0), 5);
        QCOMPARE(store.ReadInteger("", "HaltCycles", 0), 7);
    }

    void damagedFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray binary;
        for (int i = 0; i < 512; ++i)
            binary.append(char((i * 73 + 11) & 0xFF));
        QTest::newRow("binary garbage") << binary;
        QTest::newRow("nul bytes") << QByteArray("[General]\nHaltCycles=\0\0\0\n\0[Font\0]\n", 30);
        QTest::newRow("truncated") << QByteArray("[General]\nHaltCycles=12\n[Font]\nSi");
        QTest::newRow("unbalanced brackets") << QByteArray("[[[Font\nSize=]]]\n[]\n=\n==\n[General");
        QTest::newRow("bad variant") << QByteArray("[Font]\nSize=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5Hello)\n"
                                                   "Name=@Variant(\\xff\\xff\\xff\\xff)\nBold=@Invalid()\n");
        QTest::newRow("odd escapes") << QByteArray("[Font]\nSize=\"12\nName=\\x\\u\\\nBold=\"\"\"\n");
    }

    void damagedFilesReadAsDefaults()
    {
        QFETCH(QByteArray, content);
        FTemp->WriteRaw(content);
        {
            TSettingsStore store(TTempSettings::Key);
            QCOMPARE(store.ReadInteger("Font", "Size", 10), 10);
            QCOMPARE(store.ReadBool("Font", "Bold", false), false);
            const QString name = store.ReadString("Font", "Name", "Courier New");
            Q_UNUSED(name); // whatever text survives is fine; it must only not crash
            store.WriteInteger("Font", "Size", 14);
        }
        TSettingsStore again(TTempSettings::Key);
        QCOMPARE(again.ReadInteger("Font", "Size", 10), 14);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
