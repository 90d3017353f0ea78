/*
 * Checks a settings store that keeps its values as text in an ini file, with QSettings as the
 * measure for both reading and writing. Most tests put raw bytes into the file, open a store by
 * its key and compare what it returns. Written values are held in memory, shared by the stores
 * open on the same file, and reach the disk on Flush or when the last of those stores closes. That
 * is why many tests close a store in an inner block before they look at the file.
 */
#include "app/Settings.h"
#include "files/FileError.h"
#include "tests/support/core/FileLimit.h"
#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include "tests/support/widgets/TempSettings.h"
#include <QTest>
#include <memory>

namespace {

// The text QSettings itself reads for a key (how the file has always been
// read), "<list>" joined with commas, or "<none>".
QString AsQtReads(QSettings& Settings, const QString& Key)
{
    const QVariant v = Settings.value(Key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return QStringLiteral("<none>");
}

// A file as the store finds it, every key that QSettings finds there read by
// both the same way. Keys the store cannot be asked for (empty names) are
// left out. QSettings reads its own copy: it takes a file rewritten within
// the same millisecond at the same size for the file it has read.
void ReadsAsQtReads(const TTempSettings& Temp, const QByteArray& Content)
{
    // The count runs on through all calls, so each copy gets a name that QSettings has not met
    // before in this process.
    static int copies = 0;
    Temp.WriteRaw(Content);
    const QString copy = QFileInfo(Temp.IniPath()).dir().filePath(QStringLiteral("qt%1.ini").arg(++copies));
    QFile file(copy);
    // A failed QVERIFY or QCOMPARE here leaves only this helper, not the test that called it. A
    // caller that loops has to ask QtTest whether the test has failed.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size());
    // Closed before QSettings opens it, so that no bytes are still waiting in the buffer.
    file.close();
    QSettings qt(copy, QSettings::IniFormat);
    const TSettingsStore store(TTempSettings::Key);
    for (const QString& key : qt.allKeys()) {
        if (key.isEmpty() || key.endsWith(QLatin1Char('/')))
            continue;
        // The last slash parts the section from the name: "a/b/z" is z in the section "a/b", and a
        // key without a slash belongs to the empty section.
        const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        QCOMPARE(store.ReadString(section, name, QStringLiteral("<none>")), AsQtReads(qt, key));
    }
    // Removes the copy so that hundreds of random files do not pile up beside the settings.
    QFile::remove(copy);
}

} // namespace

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
        // The sign is accepted in a number, but the text is returned as it stands, plus sign
        // included.
        QTest::newRow("plus sign") << QByteArray("V=+5") << 5 << true << true << "+5";
        QTest::newRow("zero is false") << QByteArray("V=0") << 0 << false << false << "0";
        QTest::newRow("two is true") << QByteArray("V=2") << 2 << true << true << "2";
        QTest::newRow("blanks around") << QByteArray("V=  12  ") << 12 << true << true << "12";
        // A number has to fill the whole text. "12abc" is not read as 12; it gives the default,
        // for the bool as well.
        QTest::newRow("trailing letters") << QByteArray("V=12abc") << 1000 << true << false << "12abc";
        QTest::newRow("word") << QByteArray("V=abc") << 1000 << true << false << "abc";
        // A bool is read as a number where 0 is false and anything else true. The word "true" is
        // no number, so it gives whichever default was passed.
        QTest::newRow("true is no number") << QByteArray("V=true") << 1000 << true << false << "true";
        // The key exists here, so ReadString returns its empty text and not "none". As a number,
        // empty text is unreadable and gives the default.
        QTest::newRow("empty") << QByteArray("V=") << 1000 << true << false << "";
        QTest::newRow("hex") << QByteArray("V=0x10") << 1000 << true << false << "0x10";
        QTest::newRow("fraction") << QByteArray("V=1.5") << 1000 << true << false << "1.5";
        QTest::newRow("largest") << QByteArray("V=2147483647") << 2147483647 << true << true << "2147483647";
        // The cast is needed because 2147483648 does not fit an int, so the literal has a wider
        // type before the minus is applied, and the column takes an int exactly.
        QTest::newRow("smallest") << QByteArray("V=-2147483648") << int(-2147483648LL) << true << true << "-2147483648";
        // One above the largest int gives the default and does not wrap round to -2147483648.
        QTest::newRow("too large") << QByteArray("V=2147483648") << 1000 << true << false << "2147483648";
        QTest::newRow("far too large") << QByteArray("V=99999999999999999999999") << 1000 << true << false
                                       << "99999999999999999999999";
        QTest::newRow("sign only") << QByteArray("V=-") << 1000 << true << false << "-";
        QTest::newRow("unquoted comma") << QByteArray("V=1,2") << 1000 << true << false << "1,2";
        // A value of another type counts as no text at all, so even ReadString gives its default,
        // as it does for the byte array below.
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
        // Read with both defaults, because one alone could not tell a stored value from a
        // fallback: "1" would give true twice, while unreadable text gives back each default in
        // turn.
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
        // The whole section is compared as one piece, which also fixes the order of the keys and
        // that nothing stands between them. The bool false is written as 0.
        QVERIFY2(raw.contains("[Font]\nBold=0\nName=Courier New\n"), raw.constData());
        QVERIFY2(raw.contains("[MainForm]\nLeft=-20\n"), raw.constData());

        // The first store is closed by now, so these values have gone through the file.
        TSettingsStore again(TTempSettings::Key);
        QCOMPARE(again.ReadInteger("", "HaltCycles", 0), 1000);
        QCOMPARE(again.ReadBool("", "ReloadLastFile", false), true);
        QCOMPARE(again.ReadString("Font", "Name", ""), QString("Courier New"));
        QCOMPARE(again.ReadInteger("MainForm", "Left", 0), -20);
        // Left exists in MainForm only; a name found in another section does not count.
        QVERIFY(!again.ValueExists("Font", "Left"));
    }

    void erasingASectionLeavesTheOthers()
    {
        TSettingsStore store(TTempSettings::Key);
        store.WriteString("RecentFiles", "File0", "/a.mix");
        store.WriteString("RecentFiles", "File1", "/b.mix");
        store.WriteString("MainForm", "Left", "5");
        store.WriteString("", "HaltCycles", "7");
        // Nothing has been written to the disk yet, so erasing has to work on values that are
        // still pending, and the names in the empty section must survive it.
        store.EraseSection("RecentFiles");
        QVERIFY(!store.ValueExists("RecentFiles", "File0"));
        QVERIFY(!store.ValueExists("RecentFiles", "File1"));
        QCOMPARE(store.ReadInteger("MainForm", "Left", 0), 5);
        QCOMPARE(store.ReadInteger("", "HaltCycles", 0), 7);
    }

    // Files as people and earlier versions left them read exactly as they
    // always have: quotes, escapes, lists, "@" values, UTF-8, odd sections.
    void readsEveryFileAsBefore_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("quotes and blanks") << QByteArray("a=\"  x  \"\nb=  x \\t \nc=x\\\n  y\nj=\"a;b\"\ni=x;c\n");
        QTest::newRow("escapes") << QByteArray("k=\\x41\\x4a2\nl=\\101\\60\nm=\\q\nn=a\\\r\nb\no=\\\np= \\ \n");
        // A leading @ announces a typed value, and @@ stands for a plain text that begins with
        // one, so d reads as "@at".
        QTest::newRow("at signs") << QByteArray("d=@@at\ne=@at\nf=a, @b\ng=a, @@b\nx=@String(hi)\ny=@Rect(1 2)\n"
                                                "z=@Size(3 4)\nw=@Point(1 2 3)\nv=@DateTime(abc)\n");
        QTest::newRow("sections") << QByteArray("[%General]\nx=1\n[general]\ny=2\n[a%2Fb]\nz=3\n[s]\nk%20y=4\n"
                                                "k\\y=5\n%U00e9=6\n[]\nq=7\n");
        // The literal is split after the mark because "a" is a hex digit: written in one piece, it
        // would be taken into the escape before it.
        QTest::newRow("byte order mark and CR LF") << QByteArray("\xef\xbb\xbf"
                                                                 "a=1\r\nb=2\r\n\r\n[s]\r\nc = 3 \r\n");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9=\xe2\x82\xac\n[\xc3\xa9]\nk=\"\xc3\xa9, \xc3\xa9\"\n");
        QTest::newRow("a quote across lines") << QByteArray("[s\"x]\ny=1\n[t]\nz=\"a\nb\"\nw=1\n");
        QTest::newRow("paths") << QByteArray("[RecentFiles]\nFile0=/home/a b/c,d.mix\nFile1=\"/x, y.mix\"\n");
    }
    void readsEveryFileAsBefore()
    {
        QFETCH(QByteArray, content);
        ReadsAsQtReads(*FTemp, content);
    }

    // The same, for files of random bytes from the characters that matter.
    void readsRandomFilesAsBefore()
    {
        // The bytes c3 and a9 make one letter in UTF-8 only when they meet, so random order yields
        // broken sequences too.
        const char alphabet[] = "ab =,;\"\\\n\r\t[]%@x0()Uu17 \xc3\xa9\x01\xff";
        // The seed is fixed, so each run makes the same files and a failure can be repeated.
        QRandomGenerator random(15);
        for (int n = 0; n < 400; ++n) {
            QByteArray content;
            // The upper bound is excluded, so a file has 1 to 59 bytes. Below, sizeof less 1
            // leaves out the zero that ends the literal.
            for (int i = random.bounded(1, 60); i > 0; --i)
                content += alphabet[random.bounded(int(sizeof alphabet - 1))];
            ReadsAsQtReads(*FTemp, content);
            // The loop goes on after a failure and the test stays marked as failed, so later files
            // are printed as well. The first one printed is where it began.
            if (QTest::currentTestFailed())
                qInfo() << "file:" << content;
        }
    }

    // The file written is the file QSettings writes for the same values.
    void writesWhatQtWrites()
    {
        // The values are picked for what needs quoting or escaping: a comma, a leading blank, a
        // leading @, control characters, letters beyond ASCII, and a quote in a key. The "1" after
        // \x01 is added separately, or it would become part of the escape.
        const QList<std::pair<QString, QString>> values = {{"HaltCycles", "1000"}, {"Font/Name", "Courier New"},
            {"MainForm/Left", "-20"}, {"RecentFiles/File0", "/home/a b/c,d.mix"}, {"RecentFiles/File1", " lead"},
            {"RecentFiles/File2", "@at"}, {"RecentFiles/File3", QString("tab\there\x01") + "1"},
            {"RecentFiles/File4", QString::fromUtf8("caf\u00e9 \u20ac")}, {"View/CPU", "0"},
            {"x/q\"uote", "a\"b\\c;d=e"}};
        {
            TSettingsStore store(TTempSettings::Key);
            // section() splits at the last slash: "Font/Name" gives Font and Name, and
            // "HaltCycles" gives an empty section.
            for (const auto& [key, value] : values)
                store.WriteString(key.section('/', 0, -2), key.section('/', -1), value);
        }
        const QByteArray ours = FTemp->ReadRaw();
        const QString qtPath = QDir(QFileInfo(FTemp->IniPath()).path()).filePath("qt.ini");
        {
            // QSettings writes its file at the latest when it is destroyed, so the block has to
            // end before the file is read.
            QSettings qt(qtPath, QSettings::IniFormat);
            for (const auto& [key, value] : values)
                qt.setValue(key, value);
        }
        QFile qtFile(qtPath);
        QVERIFY(qtFile.open(QIODevice::ReadOnly));
        QCOMPARE(ours, qtFile.readAll());
    }

    // Stores of one file see each other's values; the file is written once,
    // by the last, and keeps what another process wrote in the meantime.
    void storesShareTheFileAndMergeOnWriting()
    {
        FTemp->WriteRaw("[Font]\nSize=9\n");
        {
            TSettingsStore first(TTempSettings::Key);
            first.WriteString("Font", "Name", "Mono");
            {
                TSettingsStore second(TTempSettings::Key);
                // The first store has written nothing to the disk yet, so this value can only come
                // from memory the two share.
                QCOMPARE(second.ReadString("Font", "Name", ""), QString("Mono"));
                second.WriteString("View", "CPU", "1");
            }
            // The second store has closed, but the first is still open, so the file is untouched.
            QCOMPARE(FTemp->ReadRaw(), QByteArray("[Font]\nSize=9\n"));
            QCOMPARE(first.ReadString("View", "CPU", ""), QString("1"));
            FTemp->WriteRaw("[Font]\nSize=9\nBold=1\n[RecentFiles]\nFile0=/a.mix\n"); // another Vortik closed
            // This process knows Size and Name in Font but not the Bold just added from outside.
            // So Size goes, Bold stays, and Name is set again by the next line.
            first.EraseSection("Font");
            first.WriteString("Font", "Name", "Mono");
        }
        // The section erased is the section as this process knew it: the other's Bold stays.
        QCOMPARE(FTemp->ReadRaw(),
            QByteArray("[Font]\nBold=1\nName=Mono\n\n[RecentFiles]\nFile0=/a.mix\n\n[View]\nCPU=1\n"));
    }

    // A full disk: Flush says why, the old file stays whole, and the values
    // stay pending until a later write succeeds.
    void aFullDiskKeepsTheOldFile()
    {
        // Each of the hundred lines has at least 36 bytes, so the file is well over the 1024
        // allowed below. Changing a single value is then enough to make rewriting it fail.
        QByteArray old = "[RecentFiles]\n";
        for (int i = 0; i < 100; ++i)
            old += "File" + QByteArray::number(i) + "=/home/someone/programs/p" + QByteArray::number(i) + ".mix\n";
        FTemp->WriteRaw(old);
        TSettingsStore store(TTempSettings::Key);
        store.WriteInteger("", "HaltCycles", 7);
        QString reason;
        {
            // The limit holds for this block only; the second Flush further down runs without it.
            const TFileSizeLimit disk(1024);
            try {
                store.Flush();
            } catch (const EFileError& e) {
                reason = e.what();
            }
        }
        // If Flush did not throw, reason would still be empty and this would fail.
        QCOMPARE(reason, QString("File too large"));
        QCOMPARE(FTemp->ReadRaw(), old);
        // Hidden files are listed too, so a half-written temporary file left behind would be
        // noticed even if its name began with a dot.
        QCOMPARE(
            QDir(QFileInfo(FTemp->IniPath()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vortik.ini"});
        // No value is written again before this, so it can only succeed in storing 7 if the failed
        // attempt left it pending.
        store.Flush();
        QCOMPARE(TSettingsStore(TTempSettings::Key).ReadInteger("", "HaltCycles", 0), 7);
        // The last of the old lines is still at the end, so the file was written beyond the point
        // where the limit had stopped it.
        QVERIFY(FTemp->ReadRaw().endsWith("File99=/home/someone/programs/p99.mix\n"));
    }

    void damagedFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray binary;
        // 73 is odd, so the low byte runs through all 256 values before it repeats. The 512 bytes
        // hold each one twice, zero included.
        for (int i = 0; i < 512; ++i)
            binary.append(char((i * 73 + 11) & 0xFF));
        QTest::newRow("binary garbage") << binary;
        // The length is passed because the constructor would otherwise stop at the first zero
        // byte.
        QTest::newRow("nul bytes") << QByteArray("[General]\nHaltCycles=\0\0\0\n\0[Font\0]\n", 30);
        // The file ends within a key name. "Si" is not Size, so the size still comes from the
        // default.
        QTest::newRow("truncated") << QByteArray("[General]\nHaltCycles=12\n[Font]\nSi");
        QTest::newRow("unbalanced brackets") << QByteArray("[[[Font\nSize=]]]\n[]\n=\n==\n[General");
        QTest::newRow("bad variant") << QByteArray("[Font]\nSize=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5Hello)\n"
                                                   "Name=@Variant(\\xff\\xff\\xff\\xff)\nBold=@Invalid()\n");
        // The quote before 12 is not closed on its line, so Size must give the default 10 and not
        // 12.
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
            // Writing over the damage has to work as well: after this block the file is written,
            // and the new store below must find 14 in it.
            store.WriteInteger("Font", "Size", 14);
        }
        TSettingsStore again(TTempSettings::Key);
        QCOMPARE(again.ReadInteger("Font", "Size", 10), 14);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
