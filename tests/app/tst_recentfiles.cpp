/*
 * Checks a list of recently used files through its whole life: adding, trimming, finding,
 * removing, showing it in a menu, reporting a click, loading and saving. The tests drive
 * TRecentFiles and look at the outcome from three sides: the list by index, the captions of the
 * menu, and the raw keys in the settings file. For the stored side the order matters: the key is
 * set first, then Loaded() reads the names, and the file is looked at only after the object has
 * gone out of scope. An object without a key neither reads nor writes.
 */
#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "tests/support/widgets/TempSettings.h"
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <memory>

namespace {

QStringList FilesOf(const TRecentFiles& recent)
{
    QStringList files;
    for (int i = 0; i < recent.Count(); ++i)
        files << recent.Files(i);
    return files;
}

// Captions come in menu order. text() returns them with their mnemonic marks, so an ampersand
// meant to be seen appears here as two.
QStringList CaptionsOf(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* a : menu.actions())
        captions << a->text();
    return captions;
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;

    // Writes File0, File1 and so on by position. A null QString writes no key at all, while an
    // empty but non-null one writes a key with empty text: {"/0", QString(), "/2"} stores File0
    // and File2 only.
    void StoreFiles(const QStringList& names) // "" leaves a gap
    {
        TSettingsStore store(TTempSettings::Key);
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].isNull())
                store.WriteString("RecentFiles", QStringLiteral("File%1").arg(i), names[i]);
    }

    // Reads the section with a QSettings of its own, not through the store, and returns each key
    // with its value. A leftover key therefore shows up as an extra entry.
    QStringList StoredNames()
    {
        QSettings raw(FTemp->IniPath(), QSettings::IniFormat);
        raw.beginGroup("RecentFiles");
        QStringList names;
        for (const QString& key : raw.childKeys())
            names << key + "=" + raw.value(key).toString();
        return names;
    }

private slots:
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    void cleanup() { FTemp.reset(); }

    void anEmptyListShowsNone()
    {
        QMenu menu;
        TRecentFiles recent;
        recent.SetMenuItem(&menu);
        QCOMPARE(CaptionsOf(menu), QStringList{"<None>"});
        QVERIFY(!menu.actions()[0]->isEnabled());
        // -1 marks the placeholder as no file. Real entries carry their index in the list, counted
        // from 0.
        QCOMPARE(menu.actions()[0]->data().toInt(), -1);
    }

    void addingKeepsTheMostRecentFirst_data()
    {
        QTest::addColumn<int>("numFiles");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("most recent first") << 5 << QStringList{"/a.mix", "/b.mix"} << QStringList{"/b.mix", "/a.mix"};
        // Names are matched without regard to case. The fourth add finds "/x/Prog.mix" in the last
        // place, takes it out and puts the new spelling on top, so the list keeps three names.
        QTest::newRow("second again in other case")
            << 5 << QStringList{"/x/Prog.mix", "/a.mix", "/b.mix", "/X/PROG.MIX"}
            << QStringList{"/X/PROG.MIX", "/b.mix", "/a.mix"};
        QTest::newRow("top again") << 5 << QStringList{"/a.mix", "/a.mix"} << QStringList{"/a.mix"};
        QTest::newRow("sixth drops the oldest")
            << 5 << QStringList{"/1", "/2", "/3", "/4", "/5", "/6"} << QStringList{"/6", "/5", "/4", "/3", "/2"};
        QTest::newRow("keep one") << 1 << QStringList{"/1", "/2"} << QStringList{"/2"};
        // A limit of 0 is valid and keeps nothing, even directly after an add.
        QTest::newRow("keep none") << 0 << QStringList{"/1"} << QStringList{};
    }

    void addingKeepsTheMostRecentFirst()
    {
        QFETCH(int, numFiles);
        QFETCH(QStringList, added);
        QFETCH(QStringList, files);
        TRecentFiles recent;
        // The limit is set before the first add, so the list is trimmed as it grows: with 5,
        // adding "/6" drops "/1".
        recent.SetNumFiles(numFiles);
        for (const QString& name : added)
            recent.AddFile(name);
        QCOMPARE(FilesOf(recent), files);
    }

    void theMenuShowsNumberedFullNames()
    {
        QMenu menu;
        // This action stands for one already in the menu. It has to be gone once the list fills
        // the menu, as the captions below hold the two files only.
        menu.addAction("placed at design time");
        TRecentFiles recent;
        recent.SetMenuItem(&menu);
        recent.AddFile("/home/ann/first.mix");
        recent.AddFile("/home/ann/R&D/second.mix");
        // A single & in a menu text makes the next letter a shortcut and is not shown, so the
        // folder R&D has to be written R&&D.
        QCOMPARE(CaptionsOf(menu), (QStringList{"1:  /home/ann/R&&D/second.mix", "2:  /home/ann/first.mix"}));
        // The caption counts from 1 and the data from 0, so the entry "2:" carries 1.
        QCOMPARE(menu.actions()[1]->data().toInt(), 1);
        QVERIFY(menu.actions()[1]->isEnabled());

        // Moving to another menu empties the old one.
        QMenu other;
        recent.SetMenuItem(&other);
        QCOMPARE(menu.actions().size(), 0);
        QCOMPARE(other.actions().size(), 2);

        // Lowering the limit trims the list and rebuilds the menu at once, without waiting for the
        // next add.
        recent.SetNumFiles(1);
        QCOMPARE(CaptionsOf(other), QStringList{"1:  /home/ann/R&&D/second.mix"});
    }

    void aClickReportsTheFullName()
    {
        QMenu menu;
        TRecentFiles recent;
        recent.SetMenuItem(&menu);
        recent.AddFile("/work/Older.mix");
        recent.AddFile("/work/newer.mix");
        QObject* sender = nullptr;
        QString clicked;
        // The name is copied to clicked before AddFile changes the list that the click came from.
        recent.OnFileClick = [&](QObject* s, const QString& name) {
            sender = s;
            clicked = name;
            recent.AddFile(name); // what opening it does: the menu is rebuilt under the click
        };
        // The menu has to be on the screen before the click, because the place of an action is
        // only meaningful in a menu that has been laid out.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QAction* second = menu.actions()[1];
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(second).center());
        QCOMPARE(clicked, QString("/work/Older.mix"));
        QCOMPARE(sender, &recent);
        QCOMPARE(FilesOf(recent), (QStringList{"/work/Older.mix", "/work/newer.mix"}));
        QCOMPARE(CaptionsOf(menu), (QStringList{"1:  /work/Older.mix", "2:  /work/newer.mix"}));
    }

    void removingAndFindingIgnoreCase()
    {
        QMenu menu;
        TRecentFiles recent;
        recent.SetMenuItem(&menu);
        recent.AddFile("/a.mix");
        recent.AddFile("/B.mix");
        // "/B.mix" was added last and so stands at 0, found in spite of the different case. A name
        // that is not there gives -1.
        QCOMPARE(recent.IndexOfFile("/b.MIX"), 0);
        QCOMPARE(recent.IndexOfFile("/c.mix"), -1);
        QVERIFY(recent.RemoveFile("/b.mix"));
        // The second removal finds nothing and says so by returning false.
        QVERIFY(!recent.RemoveFile("/b.mix"));
        QCOMPARE(FilesOf(recent), QStringList{"/a.mix"});
        QCOMPARE(CaptionsOf(menu), QStringList{"1:  /a.mix"});
        // An index past the end gives a null string and no failure; one name is left here.
        QCOMPARE(recent.Files(5), QString());
    }

    void loadingStopsAtTheFirstGap_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("nothing stored") << QStringList{} << QStringList{};
        // The null entry leaves out File2, so reading ends after File1 and "/3" is never reached.
        // An empty text, as in the next row, ends it in the same way.
        QTest::newRow("File2 missing") << QStringList{"/0", "/1", QString(), "/3"} << QStringList{"/0", "/1"};
        QTest::newRow("File1 empty") << QStringList{"/0", "", "/2"} << QStringList{"/0"};
        QTest::newRow("no File0") << QStringList{QString(), "/1"} << QStringList{};
        // All seven are taken although adding keeps five by default: loading does not trim, nor
        // does it merge names that differ only in case.
        QTest::newRow("more than kept") << QStringList{"/0", "/1", "/2", "/3", "/4", "/5", "/6"}
                                        << QStringList{"/0", "/1", "/2", "/3", "/4", "/5", "/6"};
        QTest::newRow("duplicates as stored") << QStringList{"/a", "/A"} << QStringList{"/a", "/A"};
    }

    void loadingStopsAtTheFirstGap()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, loaded);
        StoreFiles(stored);
        TRecentFiles recent;
        recent.SetRegKey(TTempSettings::Key);
        // Loaded() goes by the key set last, so clearing it here undoes the line before and the
        // list stays empty.
        recent.SetRegKey(QString()); // no key: nothing is read
        recent.Loaded();
        QCOMPARE(recent.Count(), 0);
        recent.SetRegKey(TTempSettings::Key);
        recent.Loaded();
        QCOMPARE(FilesOf(recent), loaded);
        recent.SetRegKey(QString()); // leave the store as it was
    }

    void theNextAddTrimsWhatWasLoaded()
    {
        StoreFiles({"/0", "/1", "/2", "/3", "/4", "/5", "/6"});
        TRecentFiles recent;
        recent.SetRegKey(TTempSettings::Key);
        recent.Loaded();
        recent.AddFile("/new");
        // The add puts "/new" on top of the seven loaded names and then trims to five, which drops
        // "/4", "/5" and "/6".
        QCOMPARE(FilesOf(recent), (QStringList{"/new", "/0", "/1", "/2", "/3"}));
    }

    void savingRewritesTheSectionExactly()
    {
        // File3 is missing, so only "/0", "/1" and "/2" are loaded. "/4", "/5" and the key Stray
        // were never in the list, and saving has to remove them.
        StoreFiles({"/0", "/1", "/2", QString(), "/4", "/5"});
        TSettingsStore(TTempSettings::Key).WriteString("RecentFiles", "Stray", "x");
        {
            QMenu menu;
            TRecentFiles recent;
            recent.SetRegKey(TTempSettings::Key);
            recent.SetMenuItem(&menu);
            recent.Loaded();
            recent.AddFile("/new");
            recent.RemoveFile("/0");
        } // the program ends
        // The names are numbered afresh from File0 with no gaps: "/new" was added on top and "/0"
        // removed, which leaves "/1" and "/2" behind it.
        QCOMPARE(StoredNames(), (QStringList{"File0=/new", "File1=/1", "File2=/2"}));
    }

    void noKeyNoStore()
    {
        StoreFiles({"/kept"});
        {
            TRecentFiles recent;
            recent.AddFile("/other");
        }
        // "/other" was in a list without a key, so it reaches no file and the stored name stays.
        QCOMPARE(StoredNames(), QStringList{"File0=/kept"});
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
