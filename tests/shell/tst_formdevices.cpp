// The devices window with its tabs as the media of a machine that runs small programs:
// busy images, loading cards from a file, saving the printer's lines, the edit commands,
// and files that cannot be loaded or saved.
#include "app/Application.h"
#include "app/FormSave.h"
#include "art/Icons.h"
#include "bridge/TextBridge.h"
#include "controls/LinesEdit.h"
#include "controls/FileDialog.h"
#include "devices/MIXDevice.h"
#include "shell/FormDevices.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/StopLongWork.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

// QIcon has no comparison operator, so icons are compared as the 16 by 16 images they draw.
QImage Picture(const QIcon& Icon) { return Icon.pixmap(16, 16).toImage(); }

// A file that will not open gives a marker instead of empty bytes, so a comparison shows
// "<unreadable>" and cannot pass for an empty file.
QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY in a helper returns from the helper alone: the failure is recorded, but the calling test
// runs on. The file closes as the function returns, so the bytes are written out before the caller
// loads them.
void WriteAll(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

} // namespace

// Every test gets its own machine, window and folder from init(). The window's line lists are the
// devices' media: a program run on the machine changes the tabs, and text put in a tab is what the
// devices read. File dialogs are answered through Choose(), message boxes by a TModalAnswerer. The
// class is declared in a .cpp file, so its moc output has to be included at the end.
class TestFormDevices : public QObject {
    Q_OBJECT

    std::unique_ptr<TTempSettings> settings;
    // After init() its devices point at the line lists inside the window. Left to the members' own
    // destruction, last declared first, the window would go before the machine; cleanup() resets
    // them in the order that is needed.
    std::unique_ptr<TTestMachine> mix;
    std::unique_ptr<TfrmDevices> window;
    std::unique_ptr<QTemporaryDir> dir;
    // Belongs to the window and is looked up again by each init(); it points at nothing valid once
    // cleanup() has run.
    QTabWidget* tabs = nullptr;

    // The lines come joined by "\n" whatever the loaded file used, so a break after the last line
    // shows as a final "\n".
    QString Text(int Unit) { return window->MemoForUnit(Unit)->toPlainText(); }
    QString Path(const QString& Name) const { return dir->filePath(Name); }

    // The next Load or Save answers with this file, as a person picking it would.
    void Choose(TFileDialog* Dialog, const QString& File)
    {
        // The handler runs later, when the action opens the dialog, so it holds its own copy of
        // the name. It stays in place until the next Choose(): a second trigger picks the same
        // file again. Returning true stands for the dialog being accepted.
        Dialog->OnExecute = [File](TFileDialog& d) {
            d.SetFileName(File);
            return true;
        };
    }

private slots:
    // Qt Test runs this before each test function, and before each row of a test with data, so
    // rows do not see each other's files or text.
    void init()
    {
        // Made before the window and dropped after it, so that it covers the window's whole life.
        settings = std::make_unique<TTempSettings>();
        dir = std::make_unique<QTemporaryDir>();
        mix = std::make_unique<TTestMachine>();
        window = std::make_unique<TfrmDevices>();
        // Found by object name; if the name changes this is null, and the tests that use tabs fail
        // on it.
        tabs = window->findChild<QTabWidget*>("PageCtrl");
        // As the main window wires it: each device's medium is its tab.
        for (int unit = 16; unit <= 20; ++unit) {
            // The link goes both ways: the device gets the tab's lines as its data, and the window
            // gets the device, whose state the tab image shows.
            mix->Machine.Device(unit).SetData(&window->LinesForUnit(unit));
            window->SetDevice(unit, &mix->Machine.Device(unit));
        }
        window->show();
        // Key clicks, focus and the enabled state of the edit commands are tested on a real shown
        // window, so the test waits for it to appear before activating it.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        mix.reset(); // the devices write into the tabs: they go first
        window.reset();
        // Removes the folder with whatever the test left in it, after the machine and window that
        // could use its files are gone.
        dir.reset();
        settings.reset();
    }

    void theWindowAsCreated()
    {
        QCOMPARE(window->windowTitle(), QString("Devices"));
        QVERIFY(window->windowFlags() & Qt::Tool);
        QVERIFY(window->StayOnTop());
        QCOMPARE(window->FormSave()->RegSection(), QString("DevicesForm"));
        QVERIFY(!window->FormSave()->AutoSave());
        // geometry() leaves out the window frame, so the figures do not depend on the platform's
        // title bar and borders.
        QCOMPARE(window->geometry(), QRect(60, 60, 451, 211));
        const QStringList captions = {
            "Card Reader (16)", "Card Punch (17)", "Line Printer (18)", "Typewriter (19)", "Paper Tape (20)"};
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            // Page i carries glyph i, and unit 16 + i is its device: page 2 is the printer, unit
            // 18. The tests below rely on this numbering.
            QCOMPARE(Picture(tabs->tabIcon(i)), Picture(VortikIcons::DeviceGlyph(i)));
            TLinesEdit* memo = window->MemoForUnit(16 + i);
            // The memo may lie at any depth in its page, so ancestry is checked and not the direct
            // parent.
            QVERIFY(tabs->widget(i)->isAncestorOf(memo));
            // family() returns the name that was asked for, even where that font is not installed;
            // the width check below is what tells whether the font really used has a fixed pitch.
            QCOMPARE(memo->font().family(), QString("Courier New"));
            QCOMPARE(memo->font().pixelSize(), 13);
            // Without Courier New, a fixed-pitch font stands in for it.
            const QFontMetrics metrics(memo->font());
            QCOMPARE(metrics.horizontalAdvance("iiiii"), metrics.horizontalAdvance("WWWWW"));
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(window->ActiveMemo(), window->MemoForUnit(16));
        // Outside 16 to 20 the two lookups differ: MemoForUnit() gives null, while LinesForUnit()
        // returns a reference, has nothing to refer to, and throws.
        QVERIFY(!window->MemoForUnit(15));
        QVERIFY(!window->MemoForUnit(21));
        QVERIFY_THROWS_EXCEPTION(std::exception, window->LinesForUnit(21));

        // The menu is flattened to one string per entry, "-" for a separator and otherwise text
        // and shortcut, so a single comparison covers order, mnemonics and keys.
        QStringList items;
        for (QAction* a : window->PopupMenu()->actions())
            items << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
        QCOMPARE(items,
            QStringList({"&Load From File... Ctrl+O", "&Save To File... Ctrl+S", "-", "&Undo Ctrl+Z", "Cu&t Ctrl+X",
                "&Copy Ctrl+C", "&Paste Ctrl+V", "-", "Select &All Ctrl+A"}));
        QCOMPARE(window->OpenDlg()->Title(), QString("Load From File"));
        QCOMPARE(window->SaveDlg()->Title(), QString("Save To File"));
        // Captions and patterns alternate between the bars, so these six parts make three filters.
        QCOMPARE(window->OpenDlg()->Filter(),
            QString("Text Files (*.txt)|*.txt|MIX Files (*.mix)|*.mix|All Files (*.*)|*.*"));
        QCOMPARE(window->SaveDlg()->DefaultExt(), QString("txt"));
    }

    void tabImagesFollowTheDevices()
    {
        // OUT starts the printer, and JBUS jumps to itself as long as unit 18 is busy, so HLT is
        // reached only after the printing has finished.
        QVERIFY(mix->Load({
            "         ORIG 100",
            "START    OUT  1000(18)",
            "WAIT     JBUS WAIT(18)",
            "         HLT",
            "         END  START",
        }));
        // One step executes the OUT alone and leaves the machine standing while the printer is
        // still busy.
        mix->Machine.Step(); // the OUT
        window->UpdateTabImages();
        QCOMPARE(window->TabImage(2), int(VortikIcons::dgBusy));
        QCOMPARE(Picture(tabs->tabIcon(2)), Picture(VortikIcons::DeviceGlyph(VortikIcons::dgBusy)));
        // The other pages keep their own glyphs: an idle page's image number equals its page
        // number.
        for (int page : {0, 1, 3, 4})
            QCOMPARE(window->TabImage(page), page);
        mix->Run(); // waits out the printer
        window->UpdateTabImages();
        QCOMPARE(window->TabImage(2), 2);
        QCOMPARE(Picture(tabs->tabIcon(2)), Picture(VortikIcons::DeviceGlyph(2)));
        QCOMPARE(mix->Machine.Device(18).BusyCount(), 0);

        window->SetDevice(19, nullptr); // no device: shown as busy, nothing fails
        window->UpdateTabImages();
        // Page 3 is unit 19, the one that has just lost its device.
        QCOMPARE(window->TabImage(3), int(VortikIcons::dgBusy));
    }

    void cardsLoadedFromAFileAreReadAndPutBack()
    {
        // The file ends its lines with CR LF while the tab's text below has "\n" only: the line
        // ends are taken off on loading and do not become part of a card.
        WriteAll(Path("deck.txt"), "CARD ONE\r\nCARD TWO\r\nCARD THREE\r\nCARD FOUR\r\nCARD FIVE\r\n");
        Choose(window->OpenDlg(), Path("deck.txt"));
        window->actLoad->trigger();
        // The five cards, each ending with its break; the tab's view shows no
        // empty row after the last one (the line view's own test).
        const QString deck = "CARD ONE\nCARD TWO\nCARD THREE\nCARD FOUR\nCARD FIVE\n";
        QCOMPARE(Text(16), deck);
        // Each IN takes one card from the front of the tab. All three read into the same place, as
        // only the number of cards used up matters here.
        QVERIFY(mix->Load({
            "         ORIG 100",
            "START    IN   1000(16)",
            "         IN   1000(16)",
            "         IN   1000(16)",
            "         HLT",
            "         END  START",
        }));
        mix->Run();
        // Three of the five cards are gone from the tab, so the last two remain.
        QCOMPARE(Text(16), QString("CARD FOUR\nCARD FIVE\n"));
        // The reader put its cards aside and did not drop them: a reset gives back the whole deck
        // in its old order.
        mix->Machine.ResetDevices();
        QCOMPARE(Text(16), deck);
    }

    void thePrinterTabIsSavedWithCrLf()
    {
        // A printer line is 24 words of 5 characters. LINE1 fills 1000 to 1023, so LINE2 at 1100
        // does not overlap it. Only the first word of each is set; the zero words after it print
        // as blanks.
        QVERIFY(mix->Load({
            "         ORIG 100",
            "START    OUT  LINE1(18)",
            "         OUT  LINE2(18)",
            "         HLT",
            "         ORIG 1000",
            "LINE1    ALF HELLO",
            "         ORIG 1100",
            "LINE2    ALF WORLD",
            "         END  START",
        }));
        mix->Run();
        // Save has no unit of its own to go by: it takes the lines of the current tab, here page
        // 2.
        tabs->setCurrentIndex(2);
        Choose(window->SaveDlg(), Path("printer.txt"));
        window->actSave->trigger();
        const QByteArray saved = ReadAll(Path("printer.txt"));
        const QList<QByteArray> lines = saved.split('\n');
        QCOMPARE(lines.size(), 3); // two lines and nothing after the last break
        // Two lines of 120 characters, each with CR and LF, make 244 bytes: trailing blanks are
        // kept.
        QCOMPARE(saved.size(), 2 * (120 + 2));
        // The split removed the LF but not the CR: 120 + 1.
        QCOMPARE(lines[0].size(), 121);
        QVERIFY(lines[0].endsWith('\r'));
        QVERIFY(lines[0].contains("HELLO"));
        QVERIFY(lines[1].contains("WORLD"));
        QCOMPARE(lines[2], QByteArray());
    }

    void cutAndCopyNeedASelectionPasteNeedsText()
    {
        TLinesEdit* memo = window->MemoForUnit(16);
        memo->setFocus();
        QTest::keyClicks(memo, "ABC");
        // The clipboard is shared and may still hold text from before; Paste would then be
        // enabled.
        QApplication::clipboard()->clear();
        QVERIFY(!window->actCut->isEnabled());
        QVERIFY(!window->actCopy->isEnabled());
        QVERIFY(!window->actPaste->isEnabled());
        QVERIFY(window->actUndo->isEnabled());
        // The caret stands after "ABC", so Shift+Left selects the "C".
        QTest::keyClick(memo, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(window->actCut->isEnabled());
        QVERIFY(window->actCopy->isEnabled());
        window->actCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("C"));
        QVERIFY(window->actPaste->isEnabled());
        window->actCut->trigger();
        QCOMPARE(memo->toPlainText(), QString("AB"));
        QVERIFY(!window->actCut->isEnabled());
        // Pasting over the selected "AB" must count as one edit: the single Undo below brings "AB"
        // back.
        window->actSelectAll->trigger();
        window->actPaste->trigger();
        QCOMPARE(memo->toPlainText(), QString("C"));
        window->actUndo->trigger();
        QCOMPARE(memo->toPlainText(), QString("AB"));
        // The commands follow the memo of the current tab, so the selection state of the first tab
        // no longer counts.
        tabs->setCurrentIndex(1); // another tab, nothing selected there
        QVERIFY(!window->actCopy->isEnabled());
    }

    // Every way a text file can end its lines, and what else a person may load.
    void lineEnds_data()
    {
        // Column names and types must match the QFETCH lines of lineEnds().
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("A\nB\n") << QStringList{"A", "B"};
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("lone CR") << QByteArray("A\rB\r") << QStringList{"A", "B"};
        // CR LF counts as one end, so "A" is followed by one empty line, ended by the lone LF, and
        // not two. "C" has no end and is still a line.
        QTest::newRow("mixed, no final end") << QByteArray("A\r\n\nB\rC") << QStringList{"A", "", "B", "C"};
        // No bytes give no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // Each byte becomes the Latin-1 character of the same value. The byte A2 standing alone
        // would not be valid UTF-8.
        QTest::newRow("8-bit characters")
            << QByteArray("PRICE 5\xa2\n") << QStringList{QString::fromLatin1("PRICE 5\xa2")};
        QTest::newRow("a long line") << QByteArray(200000, 'X') + "\nY" << QStringList{QString(200000, 'X'), "Y"};
        QTest::newRow("control bytes") << QByteArray("A\x01\x7f\tB") << QStringList{QString("A\x01\x7f\tB")};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // Old text shows that a load replaces the tab's content, also when the file is empty.
        window->MemoForUnit(16)->setPlainText("OLD");
        WriteAll(Path("in.txt"), bytes);
        Choose(window->OpenDlg(), Path("in.txt"));
        TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
        window->actLoad->trigger();
        QCOMPARE(boxes.Count(), 0);
        TMIXLineList& medium = window->LinesForUnit(16);
        QStringList got;
        // The line list is read and not the tab's text, because the text is "" both for no line
        // and for one empty line.
        for (int i = 0; i < medium.Count(); ++i)
            got << ToQString(medium.Line(i));
        QCOMPARE(got, lines);
    }

    void aFileThatCannotBeLoadedChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // No such file is created by the test below.
        QTest::newRow("vanished") << "gone.txt"
                                  << "No such file or directory";
        QTest::newRow("folder") << "folder"
                                << "It is a folder, not a file.";
        // Bytes are counted from 1 in the message: "A", "B", then the NUL as byte 3.
        QTest::newRow("binary") << "binary.bin"
                                << "It is not a text file: byte 3 is a NUL character.";
        // Refused at once: never a wait in open() for a writer, nor a read without end.
        QTest::newRow("device") << "/dev/zero"
                                << "It is a device, not a file.";
        QTest::newRow("FIFO") << "pipe.txt"
                              << "It is a pipe (FIFO), not a file.";
        // 3 * 1024 * 1024 * 1024 = 3,221,225,472, the size the test gives the file.
        QTest::newRow("3 GB") << "big.txt"
                              << "big.txt is too large for a device file (3,221,225,472 bytes; at most 64 MB)";
        QTest::newRow("link loop") << "loop.txt"
                                   << "Too many levels of symbolic links";
    }
    void aFileThatCannotBeLoadedChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // All the obstacles are created for each row, and the row's name picks the one to load.
        QDir(dir->path()).mkdir("folder");
        // The length is given because a plain C string would end at the NUL and leave just "AB".
        WriteAll(Path("binary.bin"), QByteArray("AB\0CD", 5));
        QCOMPARE(mkfifo(QFile::encodeName(Path("pipe.txt")).constData(), 0600), 0);
        QFile big(Path("big.txt"));
        // The shift is done in 64 bits: 3 << 30 does not fit a 32-bit int.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64{3} << 30)); // sparse: takes no room
        big.close();
        // A relative link target is resolved in the link's own folder, so this link points to
        // itself.
        QVERIFY(QFile::link("loop.txt", Path("loop.txt")));
        TLinesEdit* memo = window->MemoForUnit(16);
        memo->setPlainText("TYPED BY HAND\nSECOND");
        const QString path = name.startsWith('/') ? name : Path(name);
        Choose(window->OpenDlg(), path);
        TModalAnswerer boxes({QMessageBox::Ok});
        window->actLoad->trigger();
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Icon, QMessageBox::Critical);
        // Both values go into one arg() call, so a "%2" within the path would not be taken for a
        // place to fill.
        QCOMPARE(boxes.Last().Text, QString("Cannot load \"%1\".\n%2").arg(QDir::toNativeSeparators(path), reason));
        QCOMPARE(memo->toPlainText(), QString("TYPED BY HAND\nSECOND"));
    }

    // A large file shows its progress; stopped, the tab keeps what it had, with no message.
    void aLongLoadCanBeStopped()
    {
        // 20000 cards of 22 characters and CR LF are 480,000 bytes: long enough to show progress,
        // yet far below the 64 MB limit.
        WriteAll(Path("deck.txt"), QByteArray("A CARD OF A LARGE DECK\r\n").repeated(20000));
        TLinesEdit* memo = window->MemoForUnit(16);
        memo->setPlainText("TYPED BY HAND");
        Choose(window->OpenDlg(), Path("deck.txt"));
        {
            // Stops long work only within this block; the load after it has to run to its end.
            TStopLongWork person;
            TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
            window->actLoad->trigger();
            QCOMPARE(person.Count(), 1);
            QCOMPARE(person.Label, QString("Loading deck.txt..."));
            QCOMPARE(boxes.Count(), 0);
        }
        QCOMPARE(memo->toPlainText(), QString("TYPED BY HAND"));

        Choose(window->OpenDlg(), Path("deck.txt"));
        window->actLoad->trigger();
        // The same file loaded again is complete, so the stopped load left nothing behind that
        // hinders the next one.
        QCOMPARE(window->LinesForUnit(16).Count(), 20000);
        QCOMPARE(window->LinesForUnit(16).Line(19999), std::string("A CARD OF A LARGE DECK"));
    }

    void aFailedSaveLeavesTheOldFile()
    {
        window->MemoForUnit(16)->setPlainText("NEW");
        WriteAll(Path("keep.txt"), "OLD\r\n");
        QDir(dir->path()).mkdir("folder");
        // One Ok for each of the two saves that fail below.
        TModalAnswerer boxes({QMessageBox::Ok, QMessageBox::Ok});
        Choose(window->SaveDlg(), Path("no such folder/out.txt"));
        window->actSave->trigger();
        QCOMPARE(boxes.Count(), 1);
        // Only the beginning is compared, and the reason after it is left open; on a failure the
        // full text is printed.
        QVERIFY2(boxes.Last().Text.startsWith(
                     QString("Cannot save \"%1\".\n").arg(QDir::toNativeSeparators(Path("no such folder/out.txt")))),
            qPrintable(boxes.Last().Text));
        // Saving does not create the missing folder.
        QVERIFY(!QFile::exists(Path("no such folder/out.txt")));
        Choose(window->SaveDlg(), Path("folder"));
        window->actSave->trigger();
        QCOMPARE(boxes.Count(), 2);
        QCOMPARE(boxes.Last().Text,
            QString("Cannot save \"%1\".\nIt is a folder, not a file.").arg(QDir::toNativeSeparators(Path("folder"))));
        QCOMPARE(ReadAll(Path("keep.txt")), QByteArray("OLD\r\n"));
        QCOMPARE(window->MemoForUnit(16)->toPlainText(), QString("NEW"));
    }

    // A nearly full disk fails the save whole, whatever the tab holds.
    void aSaveOnAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("4 KB") << 4 * 1024;
        QTest::newRow("7 KB") << 7 * 1024;
        QTest::newRow("15 KB") << 15 * 1024;
        QTest::newRow("17 KB") << 17 * 1024;
    }
    void aSaveOnAFullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        // Printed lines of 120 characters and their line ends.
        const int lines = size / 122 + 1;
        // The last line has no break after it, so that the tab holds exactly this number of lines
        // and no empty one at the end.
        window->MemoForUnit(18)->setPlainText(
            QString(QString(120, 'P') + "\n").repeated(lines - 1) + QString(120, 'P'));
        tabs->setCurrentIndex(2);
        WriteAll(Path("printer.txt"), "OLD\r\n");
        Choose(window->SaveDlg(), Path("printer.txt"));
        TModalAnswerer boxes({QMessageBox::Ok});
        {
            // The limit of 2048 is below the smallest case and ends with the block, before the old
            // file is read back and the save tried again.
            const TFileSizeLimit disk(2048);
            window->actSave->trigger();
        }
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Text,
            QString("Cannot save \"%1\".\nFile too large").arg(QDir::toNativeSeparators(Path("printer.txt"))));
        QCOMPARE(ReadAll(Path("printer.txt")), QByteArray("OLD\r\n"));
        // Hidden files are listed too: a failed save may not leave a partly written file beside
        // the old one.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"printer.txt"});
        // The dialog still answers with the same file. Without the limit the save succeeds, and
        // the box count stays at 1.
        window->actSave->trigger();
        QCOMPARE(boxes.Count(), 1);
        // The last line gets its CR LF in the file although the tab's text has no break there: 34
        // * 122 = 4148 in the first case.
        QCOMPARE(ReadAll(Path("printer.txt")).size(), lines * 122);
    }
};

VORTIK_TEST_MAIN(TestFormDevices)

#include "tst_formdevices.moc"
