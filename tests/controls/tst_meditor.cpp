/*
 * Drives a real TMEditor widget with Qt Test through opening, saving, closing, caret moves,
 * character case and the edit commands. Input arrives as key events or files in a temporary
 * folder, and results are read back from the editor, the disk and the recent list. File dialogs
 * are replaced by scripted ones and message boxes are answered by TModalAnswerer, so answers have
 * to be queued before the call that asks for them. Each test, and each data row, gets a new
 * editor, folder, dialogs and recent list; the clipboard alone is shared between them.
 */
#include "controls/MEditor.h"
#include "app/RecentFiles.h"
#include "bridge/FilePath.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/StopLongWork.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

// A file dialog answered from a script: each run takes the next name, or
// cancels when the name is null; the names it was preset with are kept.
struct TScriptedDialog {
    TFileDialog Dialog;
    std::deque<QString> Answers;
    // Holds the file name found in the dialog at the start of each run, so a test can check both
    // what was suggested and, by the size, how often the dialog ran.
    QStringList Presets;

    explicit TScriptedDialog(TFileDialogKind kind) : Dialog(kind)
    {
        Dialog.SetDefaultExt("mix");
        // The handler captures this, so the object must stay where it was built; the fixture keeps
        // it behind a unique_ptr.
        Dialog.OnExecute = [this](TFileDialog& d) {
            // Recorded before an answer replaces the name, and also for runs that end in a cancel.
            Presets << d.FileName();
            // A run beyond the end of the script gives a null name and so cancels, just like a
            // queued QString().
            const QString answer = Answers.empty() ? QString() : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            // Tests for null, not for empty: a queued "" would count as a chosen name.
            if (answer.isNull())
                return false;
            d.SetFileName(answer);
            return true;
        };
    }
};

class TestMEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    // Holds pointers to both dialogs, and its callback uses FRecent, so these must outlive it;
    // cleanup() sees to the order.
    std::unique_ptr<TMEditor> FEditor;
    std::unique_ptr<TScriptedDialog> FOpen, FSave;
    std::unique_ptr<TRecentFiles> FRecent;

    // Only builds the path and creates nothing. The name has to be relative, because
    // QTemporaryDir::filePath() refuses absolute ones.
    QString PathOf(const QString& name) const { return FDir->filePath(name); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        // WriteOnly truncates, so an older file of the same name is replaced. The file is closed
        // when the function returns, so the bytes are on disk before the caller hands the path to
        // the editor.
        QFile f(PathOf(name));
        // QVERIFY cannot be used here, since it expands to a plain return and this function
        // returns a value.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write a test file");
        f.write(bytes);
        return PathOf(name);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // The marker tells a missing file from an empty one, which would otherwise both compare as
        // no bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Text typed by a person, which marks the document modified.
    void Type(const QString& text)
    {
        const QStringList lines = text.split('\n');
        // Return is pressed before each piece but the first: "C\nD" becomes C, Return, D. A
        // trailing line break leaves an empty last piece and so ends with Return.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(FEditor.get(), Qt::Key_Return);
            for (const QChar c : lines[i]) {
                if (c.unicode() < 0x80)
                    QTest::keyClick(FEditor.get(), c.toLatin1());
                else // no key of its own on the test keyboard: send the text
                    QTest::sendKeyEvent(QTest::Click, FEditor.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // The text as the editor holds it (toPlainText() would show a no-break
    // space as a blank).
    QString HeldText() const { return FEditor->document()->toRawText().replace(QChar::ParagraphSeparator, '\n'); }

private slots:
    void init()
    {
        // Qt Test calls init() and cleanup() around each data row too, so no row sees the files or
        // the text of another.
        FDir = std::make_unique<QTemporaryDir>();
        FEditor = std::make_unique<TMEditor>();
        FOpen = std::make_unique<TScriptedDialog>(fdOpen);
        FSave = std::make_unique<TScriptedDialog>(fdSave);
        FRecent = std::make_unique<TRecentFiles>();
        FEditor->SetOpenDlg(&FOpen->Dialog);
        FEditor->SetSaveDlg(&FSave->Dialog);
        // The recent list learns of files through this callback alone, so what FRecent holds after
        // a test shows when the editor reported a name.
        FEditor->OnFileNamed = [this](const QString& FileName) { FRecent->AddFile(FileName); };
        FEditor->show();
    }

    void cleanup()
    {
        // The editor goes first because it refers to the dialogs and, through OnFileNamed, to the
        // recent list. The folder goes last and takes its files with it.
        FEditor.reset();
        FRecent.reset();
        FOpen.reset();
        FSave.reset();
        FDir.reset();
    }

    void displayNameIsTheBareFileName()
    {
        QCOMPARE(FEditor->DisplayName(), QString("<Untitled>"));
        QVERIFY(FEditor->OpenFile(WriteFile("Prog.mix", "HLT\n")));
        QCOMPARE(FEditor->DisplayName(), QString("Prog.mix"));
        QCOMPARE(FEditor->FileName(), PathOf("Prog.mix"));
    }

    // An unmodified document may be closed or replaced without a question. The count is checked at
    // the end, so it covers both QueryClose() and NewFile().
    void noQuestionWithoutChanges()
    {
        TModalAnswerer answerer(TModalAnswerer::MessageBoxes);
        FEditor->setPlainText("LDA 1");
        FEditor->SetModified(false);
        QCOMPARE(FEditor->QueryClose(true), int(mrYes));
        QVERIFY(FEditor->NewFile());
        QCOMPARE(FEditor->toPlainText(), QString());
        QCOMPARE(answerer.Count(), 0);
    }

    void theDiscardQuestion_data()
    {
        // In the answers, mrYes means the changes may be dropped and mrNo that they are kept.
        // allowCancel decides whether the box has a third button.
        QTest::addColumn<bool>("allowCancel");
        QTest::addColumn<int>("pressed"); // a QMessageBox button, or NoButton for Escape
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << true << int(QMessageBox::Yes) << int(mrYes);
        QTest::newRow("No") << true << int(QMessageBox::No) << int(mrNo);
        QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << int(mrCancel);
        QTest::newRow("Escape") << true << int(QMessageBox::NoButton) << int(mrCancel);
        QTest::newRow("Yes, no cancel") << false << int(QMessageBox::Yes) << int(mrYes);
        QTest::newRow("No, no cancel") << false << int(QMessageBox::No) << int(mrNo);
        // With no Cancel button to stand for it, Escape counts as No, so a dismissed box never
        // drops the text.
        QTest::newRow("Escape, no cancel") << false << int(QMessageBox::NoButton) << int(mrNo);
    }

    void theDiscardQuestion()
    {
        QFETCH(bool, allowCancel);
        QFETCH(int, pressed);
        QFETCH(int, answer);
        // The file is opened empty and then typed into: opening gives the question its name,
        // Sum.mix, and typing marks the document modified, without which there would be no
        // question.
        QVERIFY(FEditor->OpenFile(WriteFile("Sum.mix", "")));
        Type("HLT");
        TModalAnswerer answerer(TModalAnswerer::MessageBoxes);
        // Nothing is queued for the Escape rows; the answerer then dismisses the box.
        if (pressed != QMessageBox::NoButton)
            answerer.Queue(QMessageBox::StandardButton(pressed));
        QCOMPARE(FEditor->QueryClose(allowCancel), answer);
        QCOMPARE(answerer.Count(), 1);
        const TModalSeen& box = answerer.Last();
        QCOMPARE(box.Title, QString("Confirmation"));
        QCOMPARE(box.Text, QString("Do you want to close Sum.mix without saving changes?"));
        QCOMPARE(box.Icon, QMessageBox::Question);
        // The default button is what Enter presses: with Cancel on offer it drops the changes,
        // without it the changes are kept.
        if (allowCancel) {
            QCOMPARE(box.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(box.Default, QMessageBox::Yes);
        } else {
            QCOMPARE(box.Buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.Default, QMessageBox::No);
        }
    }

    void keepingTheChangesKeepsEverything()
    {
        const QString path = WriteFile("Keep.mix", "ORIG");
        QVERIFY(FEditor->OpenFile(path));
        Type("X");
        // One No for each call below, NewFile() and then OpenFile().
        TModalAnswerer answerer({QMessageBox::No, QMessageBox::No});
        QVERIFY(!FEditor->NewFile());
        // The other file does exist, so the refusal can only come from the answer, not from a
        // failed open.
        QVERIFY(!FEditor->OpenFile(WriteFile("Other.mix", "OTHER")));
        // The caret stands at the start after opening, so the typed X comes before ORIG.
        QCOMPARE(FEditor->toPlainText(), QString("XORIG"));
        QCOMPARE(FEditor->FileName(), path);
        QVERIFY(FEditor->Modified());
    }

    void droppingTheChangesClears()
    {
        QVERIFY(FEditor->OpenFile(WriteFile("Drop.mix", "ORIG")));
        Type("X");
        TModalAnswerer answerer({QMessageBox::Yes});
        QVERIFY(FEditor->NewFile());
        QCOMPARE(FEditor->toPlainText(), QString());
        QCOMPARE(FEditor->FileName(), QString());
        QVERIFY(!FEditor->Modified());
    }

    // A file keeps its own line ends; a mixed one takes the end most of its lines have.
    void openingNormalisesLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("CR LF") << QByteArray("A\r\nB") << "A\nB" << QByteArray("A\r\nB");
        QTest::newRow("LF") << QByteArray("A\nB\n") << "A\nB\n" << QByteArray("A\nB\n");
        QTest::newRow("CR") << QByteArray("A\rB") << "A\nB" << QByteArray("A\rB");
        // LF CR is read as one break, not two, but it is not kept as a line end of its own: the
        // save writes CR LF.
        QTest::newRow("LF CR") << QByteArray("A\n\rB") << "A\nB" << QByteArray("A\r\nB");
        // The four bytes hold an LF CR pair in the middle. Pairing them from the left gives two
        // breaks, so two empty lines come before A.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nA") << "\n\nA" << QByteArray("\r\n\r\nA");
        // Two CR LF against three LF: LF wins and the save rewrites all five breaks with it.
        QTest::newRow("mixed, mostly LF") << QByteArray("A\r\nB\nC\nD\r\nE\n") << "A\nB\nC\nD\nE\n"
                                          << QByteArray("A\nB\nC\nD\nE\n");
        QTest::newRow("mixed, mostly CR LF")
            << QByteArray("A\nB\r\nC\r\nD") << "A\nB\nC\nD" << QByteArray("A\r\nB\r\nC\r\nD");
        // One break of each kind is a tie, which goes to CR LF.
        QTest::newRow("mixed, as many of each")
            << QByteArray("A\r\nB\nC\rD") << "A\nB\nC\nD" << QByteArray("A\r\nB\r\nC\r\nD");
        // Each byte becomes the character with the same code and is written back as that byte. The
        // no-break space, 0xA0, is the reason the test compares HeldText().
        QTest::newRow("8-bit") << QByteArray("\xa2\xac\xe9\xa0.") << QString::fromUtf8("\u00a2\u00ac\u00e9\u00a0.")
                               << QByteArray("\xa2\xac\xe9\xa0.");
        // The length is given because a QByteArray made from a plain C string would stop at the
        // NUL.
        QTest::newRow("nul byte") << QByteArray("A\0B", 3) << QString(QStringLiteral("A") + QChar(0) + "B")
                                  << QByteArray("A\0B", 3);
    }

    void openingNormalisesLineBreaks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);
        const QString path = WriteFile("in.mix", bytes);
        QVERIFY(FEditor->OpenFile(path));
        QCOMPARE(HeldText(), text);
        QVERIFY(!FEditor->Modified());
        // The document is unmodified, yet the save must still write the file: the LF CR row and
        // two of the mixed rows expect bytes that differ from those opened.
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        QCOMPARE(ReadFile(path), saved);
    }

    // Lines typed into an opened file get the file's line end; a new document, and a file of one line,
    // get LF.
    void typedLinesTakeTheDocumentsLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("CR LF file") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\nC\r\nD");
        QTest::newRow("LF file") << QByteArray("A\nB\n") << QByteArray("A\nB\nC\nD");
        QTest::newRow("one line") << QByteArray("A") << QByteArray("AC\nD");
        // No bytes at all marks the row that uses NewFile() instead of opening a file.
        QTest::newRow("new document") << QByteArray() << QByteArray("C\nD");
    }

    void typedLinesTakeTheDocumentsLineEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        // A CR LF file first: what it leaves must not reach the next document.
        QVERIFY(FEditor->OpenFile(WriteFile("before.mix", "X\r\nY")));
        QString path = PathOf("new.mix");
        if (bytes.isEmpty()) {
            QVERIFY(FEditor->NewFile());
            // A new document has no name, so the save below runs the dialog and needs an answer;
            // the other rows save to the file they opened.
            FSave->Answers = {path};
        } else {
            path = WriteFile("in.mix", bytes);
            QVERIFY(FEditor->OpenFile(path));
        }
        // Opening leaves the caret at the start, and the typed lines belong after the file's own.
        FEditor->moveCursor(QTextCursor::End);
        Type("C\nD");
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        QCOMPARE(ReadFile(path), saved);
    }

    void openingTellsTheRecentList()
    {
        // An entry already in the list makes the check on Files(0) prove that the opened file goes
        // on top, not merely that it was added.
        FRecent->AddFile("/elsewhere/old.mix");
        const QString path = WriteFile("new.mix", "NOP");
        QVERIFY(FEditor->OpenFile(path));
        QCOMPARE(FRecent->Files(0), path);
        QCOMPARE(FEditor->Lines().Count(), 1);
        QCOMPARE(FEditor->Lines().Line(0), std::string("NOP"));
    }

    // The old document is given up once the question is answered, before the new file is found to
    // be missing. The failed open therefore cannot bring it back, and the editor ends up empty and
    // untitled.
    void aVanishedFileLeavesAnEmptyUntitledDocument()
    {
        QVERIFY(FEditor->OpenFile(WriteFile("Was.mix", "TEXT")));
        Type("X");
        TModalAnswerer answerer({QMessageBox::Yes});
        QVERIFY(!FEditor->OpenFile(PathOf("gone.mix")));
        QCOMPARE(answerer.Count(), 1); // the discard question only, no error
        QCOMPARE(FEditor->toPlainText(), QString());
        QCOMPARE(FEditor->DisplayName(), QString("<Untitled>"));
        // Looks for the one name instead of counting, since Was.mix was opened and is rightly in
        // the list.
        QCOMPARE(FRecent->IndexOfFile(PathOf("gone.mix")), -1);
    }

    void anUnreadableFileIsReported()
    {
        // A folder exists under that name but cannot be read as a file, which gives an open that
        // fails for a reason other than a missing file.
        QDir(FDir->path()).mkdir("folder.mix");
        TModalAnswerer answerer({QMessageBox::Ok});
        QVERIFY(!FEditor->OpenFile(PathOf("folder.mix")));
        QCOMPARE(answerer.Count(), 1);
        const TModalSeen& box = answerer.Last();
        QVERIFY2(box.Text.startsWith("Unable to open folder.mix:\r\n\r\n"), qPrintable(box.Text));
        QVERIFY(box.Text.size() > QString("Unable to open folder.mix:\r\n\r\n").size()); // the reason
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Unlike a missing file, an unreadable one leaves its name on the empty document, though
        // the recent list is not told of it.
        QCOMPARE(FEditor->FileName(), PathOf("folder.mix"));
        QCOMPARE(FEditor->toPlainText(), QString());
        QCOMPARE(FRecent->Count(), 0);
    }

    // Refused at once with the reason: never a wait in open() for a writer, nor
    // a read without end or a file larger than memory.
    void aFileThatIsNoSourceIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("device") << "/dev/zero"
                                << "Unable to open zero:\r\n\r\nIt is a device, not a file.";
        QTest::newRow("FIFO") << "pipe.mix"
                              << "Unable to open pipe.mix:\r\n\r\nIt is a pipe (FIFO), not a file.";
        QTest::newRow("3 GB") << "Big.mix"
                              << "Unable to open Big.mix:\r\n\r\n"
                                 "Big.mix is too large for a MIX source (3,221,225,472 bytes; at most 16 MB)";
        QTest::newRow("link loop") << "loop.mix"
                                   << "Unable to open loop.mix:\r\n\r\nToo many levels of symbolic links";
    }
    void aFileThatIsNoSourceIsRefusedAtOnce()
    {
        // The row names the one file to open, but the pipe, the big file and the link are made for
        // each row alike.
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(mkfifo(QFile::encodeName(PathOf("pipe.mix")).constData(), 0600), 0);
        QFile big(PathOf("Big.mix"));
        // 3 << 30 is 3,221,225,472, the byte count the message quotes. The shift needs qint64, as
        // the result does not fit a 32-bit int.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64{3} << 30)); // sparse: takes no room
        big.close();
        // The first argument is the link's target, a relative name, which is resolved in the
        // link's own folder. The link thus points to itself.
        QVERIFY(QFile::link("loop.mix", PathOf("loop.mix")));
        TModalAnswerer answerer({QMessageBox::Ok});
        // /dev/zero is passed as it stands, because PathOf() takes only relative names.
        QVERIFY(!FEditor->OpenFile(name.startsWith('/') ? name : PathOf(name)));
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().Text, text);
        QCOMPARE(FEditor->toPlainText(), QString());
        QVERIFY(!FEditor->Modified());
    }

    // A name in an older encoding opens as the runner opens it: by its bytes.
    void aFileNameThatIsNoUtf8Opens()
    {
        // The byte 0xE9 followed by a dot is not valid UTF-8. The file is made with C stdio so
        // that its name reaches the disk byte for byte, and FilePathText() then gives the form the
        // editor takes.
        const std::string path = FilePathBytes(FDir->path()) + "/caf\xe9.mix";
        FILE* file = std::fopen(path.c_str(), "wb");
        QVERIFY(file);
        std::fputs(" HLT\n", file);
        std::fclose(file);
        const QString name = FilePathText(path);
        QVERIFY(FEditor->OpenFile(name));
        QCOMPARE(FEditor->toPlainText(), QString(" HLT\n"));
        FEditor->setPlainText(" NOP");
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        FILE* saved = std::fopen(path.c_str(), "rb");
        QVERIFY(saved);
        // Larger than the four bytes expected, so leftovers of the old five-byte contents would
        // show in the comparison.
        char bytes[16] = {};
        const size_t count = std::fread(bytes, 1, sizeof bytes, saved);
        std::fclose(saved);
        QCOMPARE(QByteArray(bytes, static_cast<qsizetype>(count)), QByteArray(" NOP"));
        // A save that encoded the name differently would leave a second file here, as would a
        // temporary file left behind.
        const auto entries = std::filesystem::directory_iterator(FilePathBytes(FDir->path()));
        QCOMPARE(int(std::distance(begin(entries), end(entries))), 1); // nothing written beside it
    }

    // A large source shows its progress; cancelled, it leaves an empty untitled document, so that a
    // part of it can never be saved over the whole file.
    void openingALargeSourceCanBeCancelled()
    {
        // 35 bytes a line times 60000 makes 2,100,000 bytes: large enough for the progress to
        // appear, yet well below the 16 MB limit.
        const QString path = WriteFile("Large.mix", QByteArray(" LDA 1000 A LINE OF A LARGE SOURCE\n").repeated(60000));
        {
            // Both helpers live only in this block, so the second open below runs uncancelled.
            TStopLongWork progress;
            TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
            QVERIFY(!FEditor->OpenFile(path));
            QCOMPARE(progress.Count(), 1);
            QCOMPARE(progress.Label, QString("Opening Large.mix..."));
            QCOMPARE(boxes.Count(), 0);
        }
        QCOMPARE(FEditor->toPlainText(), QString());
        QCOMPARE(FEditor->FileName(), QString());
        QVERIFY(!FEditor->Modified());
        QCOMPARE(FRecent->Count(), 0);

        // Left alone, the whole file is there, the caret at its start, with nothing to undo.
        QVERIFY(FEditor->OpenFile(path));
        // The last line break is followed by an empty block, hence 60001 blocks for 60000 lines.
        // Block 59999, counted from 0, is the last one with text.
        QCOMPARE(FEditor->blockCount(), 60001);
        QCOMPARE(FEditor->document()->findBlockByNumber(59999).text(), QString(" LDA 1000 A LINE OF A LARGE SOURCE"));
        QCOMPARE(FEditor->textCursor().position(), 0);
        QVERIFY(!FEditor->Modified());
        QVERIFY(!FEditor->document()->isUndoAvailable());
    }

    void openingThroughTheDialog()
    {
        const QString path = WriteFile("Picked.mix", "HLT");
        // The null name cancels the first run and the path answers the second.
        FOpen->Answers = {QString(), path};
        QVERIFY(!FEditor->OpenWithDialog()); // cancelled
        QVERIFY(FEditor->OpenWithDialog());
        QCOMPARE(FEditor->FileName(), path);
        // Without a dialog the command simply reports that nothing was opened.
        FEditor->SetOpenDlg(nullptr);
        QVERIFY(!FEditor->OpenWithDialog());
    }

    void savingAnUntitledDocumentAsksForAName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The extension added is the "mix" that TScriptedDialog sets as the default.
        QTest::newRow("no extension") << "prog"
                                      << "prog.mix";
        QTest::newRow("own extension") << "prog.txt"
                                       << "prog.txt";
        // A trailing dot counts as an extension, if an empty one, so nothing is appended.
        QTest::newRow("trailing dot") << "prog."
                                      << "prog.";
        // Only the last part of the path is searched for a dot; the one in dir.d must not stop the
        // extension from being added.
        QTest::newRow("dot in the folder only") << "dir.d/prog"
                                                << "dir.d/prog.mix";
    }

    void savingAnUntitledDocumentAsksForAName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // The folder must exist for the last row, as the save is expected to succeed there.
        QDir(FDir->path()).mkdir("dir.d");
        Type("LDA 1\nHLT");
        FSave->Answers = {PathOf(chosen)};
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        QCOMPARE(FEditor->FileName(), PathOf(written));
        QCOMPARE(ReadFile(PathOf(written)), QByteArray("LDA 1\nHLT"));
        QVERIFY(!FEditor->Modified());
        QCOMPARE(FRecent->Files(0), PathOf(written));
    }

    void cancellingTheSaveDialogSavesNothing()
    {
        Type("HLT");
        FSave->Answers = {QString()};
        // A cancelled dialog gives mrCancel, while a save that cannot be done gives mrNo, as the
        // tests with no dialog or a failed write show.
        QCOMPARE(FEditor->SaveFile(false), int(mrCancel));
        QVERIFY(FEditor->Modified());
        QCOMPARE(FEditor->FileName(), QString());
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList());
    }

    void untitledWithoutADialogSavesNothing()
    {
        FEditor->SetSaveDlg(nullptr);
        Type("HLT");
        QCOMPARE(FEditor->SaveFile(true), int(mrNo));
        QVERIFY(FEditor->Modified());
    }

    void aPlainSaveLeavesTheRecentListAlone()
    {
        const QString path = WriteFile("Named.mix", "NOP");
        QVERIFY(FEditor->OpenFile(path));
        // Put on top after the open, so the check at the end fails if a plain save reports the
        // name again.
        FRecent->AddFile("/later.mix");
        Type("X");
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        QCOMPARE(FSave->Presets.size(), 0); // no dialog for a named document
        QCOMPARE(ReadFile(path), QByteArray("XNOP"));
        QCOMPARE(FRecent->Files(0), QString("/later.mix"));
    }

    void saveAsPresetsTheNameAndPutsTheNewOneOnTop()
    {
        const QString path = WriteFile("Old.mix", "NOP");
        QVERIFY(FEditor->OpenFile(path));
        FRecent->AddFile("/later.mix");
        // The true passed to SaveFile() asks for a name even though the document has one, so an
        // answer is needed here.
        FSave->Answers = {PathOf("Copy.mix")};
        QCOMPARE(FEditor->SaveFile(true), int(mrYes));
        QCOMPARE(FSave->Presets, QStringList{path});
        QCOMPARE(FRecent->Files(0), PathOf("Copy.mix"));
        QCOMPARE(FEditor->DisplayName(), QString("Copy.mix"));
        QCOMPARE(ReadFile(PathOf("Copy.mix")), QByteArray("NOP"));
    }

    void aFailedSaveIsReportedAndLosesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason"); // empty: the system's own
        // The message names only Out.mix, without the folder, so both rows share one prefix.
        QTest::newRow("no such folder") << "HLT"
                                        << "missing/Out.mix"
                                        << "";
        // The euro sign, U+20AC, has no single-byte form here. The save must find this out before
        // it touches the old file, whose contents are checked below.
        QTest::newRow("character beyond 8 bits")
            << QString::fromUtf8("LDA 1 \u20ac") << "Out.mix"
            << QString::fromUtf8("The character \u20ac in line 1 cannot be written as 8-bit text.");
    }

    void aFailedSaveIsReportedAndLosesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        const QString path = PathOf(target);
        if (QDir(FDir->path()).exists("Out.mix") || target == "Out.mix")
            WriteFile("Out.mix", "OLD CONTENTS");
        Type(typed);
        FSave->Answers = {path};
        TModalAnswerer answerer({QMessageBox::Ok});
        QCOMPARE(FEditor->SaveFile(false), int(mrNo));
        QCOMPARE(answerer.Count(), 1);
        const QString prefix = "Unable to save Out.mix:\r\n\r\n";
        QVERIFY2(answerer.Last().Text.startsWith(prefix), qPrintable(answerer.Last().Text));
        if (!reason.isEmpty())
            QCOMPARE(answerer.Last().Text, prefix + reason);
        QCOMPARE(answerer.Last().Icon, QMessageBox::Critical);
        QVERIFY(FEditor->Modified());
        QCOMPARE(FEditor->toPlainText(), typed);
        if (target == "Out.mix")
            QCOMPARE(ReadFile(path), QByteArray("OLD CONTENTS"));
        QCOMPARE(FRecent->Count(), 0);
    }

    // A nearly full disk fails the save whole, whatever the file's size: the
    // old file stays, the message gives the reason, the text stays modified.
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
        // 998 + 2 = 1000 bytes, which is below the limit set later. Its single break makes CR LF
        // the line end, and setPlainText() does not change that.
        const QByteArray old = QByteArray(998, 'O') + "\r\n"; // a CR LF file: six bytes a line below
        QVERIFY(FEditor->OpenFile(WriteFile("Prog.mix", old)));
        FEditor->setPlainText(QString(" NOP\n").repeated(size / 6));
        // Besides adding three bytes, typing marks the document modified, which setPlainText()
        // does not do.
        Type("HLT");
        TModalAnswerer answerer({QMessageBox::Ok});
        {
            // Writing past 2048 bytes fails while this object lives, and each size in the table is
            // beyond that. The limit ends with the block, so that the second save can succeed.
            const TFileSizeLimit disk(2048);
            QCOMPARE(FEditor->SaveFile(false), int(mrNo));
        }
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().Text, QString("Unable to save Prog.mix:\r\n\r\nFile too large"));
        QVERIFY(FEditor->Modified());
        QCOMPARE(ReadFile(PathOf("Prog.mix")), old);
        // Hidden files are listed too, so a temporary file left by the failed save would be found
        // even if its name began with a dot.
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Prog.mix"});
        QCOMPARE(FEditor->SaveFile(false), int(mrYes));
        // Each line takes six bytes on disk, " NOP" and CR LF. For 4 KB, 4096 / 6 gives 682 lines,
        // and 682 * 6 + 3 is 4095 bytes.
        QCOMPARE(ReadFile(PathOf("Prog.mix")).size(), (size / 6) * 6 + 3);
    }

    void goToLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("selectLine");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("selected");
        // The text is "ONE\nTWO\nTHREE\n"; the selection starts as (1, 2).
        QTest::newRow("first, selected") << 0 << true << true << 0 << "ONE";
        QTest::newRow("second, caret only") << 1 << false << true << 4 << "";
        QTest::newRow("third, selected") << 2 << true << true << 8 << "THREE";
        // The final line break opens an empty fourth line, which is a valid target at position 14
        // with nothing to select.
        QTest::newRow("empty last line") << 3 << true << true << 14 << "";
        // A line that does not exist is refused and leaves the old selection, the N at position 1,
        // as it was.
        QTest::newRow("beyond the last") << 4 << true << false << 1 << "N";
        QTest::newRow("negative") << -1 << false << false << 1 << "N";
    }

    void goToLine()
    {
        QFETCH(int, line);
        QFETCH(bool, selectLine);
        QFETCH(bool, exists);
        QFETCH(int, start);
        QFETCH(QString, selected);
        FEditor->setPlainText("ONE\nTWO\nTHREE\n");
        QTextCursor c = FEditor->textCursor();
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the selection takes effect only once it is set back.
        FEditor->setTextCursor(c);
        QCOMPARE(FEditor->GoToLine(line, selectLine), exists);
        QCOMPARE(FEditor->textCursor().selectionStart(), start);
        QCOMPARE(FEditor->textCursor().selectedText(), selected);
    }

    void caretPosition_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("caret"); // column, line
        // The text is "ABC\nDEFG\nHI": lines start at 0, 4 and 9.
        QTest::newRow("start") << 0 << 0 << QPoint(0, 0);
        // Position 6 less the line start 4 is column 2, and the line is number 1, counted from 0.
        QTest::newRow("inside the second line") << 6 << 6 << QPoint(2, 1);
        QTest::newRow("end of the text") << 11 << 11 << QPoint(2, 2);
        QTest::newRow("selected downwards") << 1 << 6 << QPoint(2, 1);
        QTest::newRow("selected upwards") << 6 << 1 << QPoint(1, 0);
        // Position 9 is the start of the third line, not the end of the second.
        QTest::newRow("down to a line start") << 1 << 9 << QPoint(0, 2);
        QTest::newRow("within a line, backwards") << 7 << 5 << QPoint(1, 1);
    }

    void caretPosition()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QPoint, caret);
        FEditor->setPlainText("ABC\nDEFG\nHI");
        QTextCursor c = FEditor->textCursor();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        FEditor->setTextCursor(c);
        QCOMPARE(FEditor->GetCaretPos(), caret);
    }

    void typingAndPastingFollowTheCharCase_data()
    {
        QTest::addColumn<int>("charCase");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("entered");
        QTest::newRow("upper") << int(ecUpperCase) << QString::fromUtf8("lda 2000,1 \u00e9")
                               << QString::fromUtf8("LDA 2000,1 \u00c9");
        // The capitals of these characters lie beyond 8 bits or, for the sharp s, take two
        // letters. They stay as typed, since a character beyond 8 bits could not be saved.
        QTest::newRow("upper keeps 8-bit text")
            << int(ecUpperCase) << QString::fromUtf8("\u00ff\u00b5\u00df") << QString::fromUtf8("\u00ff\u00b5\u00df");
        QTest::newRow("lower") << int(ecLowerCase) << "LDA X"
                               << "lda x";
        QTest::newRow("normal") << int(ecNormal) << "Lda x"
                                << "Lda x";
    }

    void typingAndPastingFollowTheCharCase()
    {
        QFETCH(int, charCase);
        QFETCH(QString, input);
        QFETCH(QString, entered);
        FEditor->SetCharCase(TEditCharCase(charCase));
        Type(input);
        QCOMPARE(FEditor->toPlainText(), entered);
        FEditor->clear();
        // Pasted text takes another way in than keys do, so it is checked separately, with a line
        // break to show that it survives the conversion.
        QGuiApplication::clipboard()->setText(input + "\n" + input);
        QTest::keyClick(FEditor.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(FEditor->toPlainText(), entered + "\n" + entered);
    }

    void shortcutsStillWorkInUpperCase()
    {
        FEditor->SetCharCase(ecUpperCase);
        Type("abc");
        QTest::keyClick(FEditor.get(), Qt::Key_A, Qt::ControlModifier); // select all
        // Replaces the whole selection and must count as a single undo step, because one Ctrl+Z is
        // expected to bring back ABC.
        Type("x");
        QCOMPARE(FEditor->toPlainText(), QString("X"));
        QTest::keyClick(FEditor.get(), Qt::Key_Z, Qt::ControlModifier); // undo
        QCOMPARE(FEditor->toPlainText(), QString("ABC"));
    }

    void editCommandsFollowSelectionAndClipboard_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("clipboardText");
        QTest::addColumn<bool>("canCut");
        QTest::addColumn<bool>("canCopy");
        QTest::addColumn<bool>("canPaste");
        QTest::newRow("nothing selected") << false << false << true << false << false << true;
        QTest::newRow("selection") << true << false << true << true << true << true;
        // Copying leaves the text alone and so stays possible, while cutting and pasting would
        // change it.
        QTest::newRow("read-only") << true << true << true << false << true << false;
        QTest::newRow("empty clipboard") << true << false << false << true << true << false;
    }

    void editCommandsFollowSelectionAndClipboard()
    {
        QFETCH(bool, selection);
        QFETCH(bool, readOnly);
        QFETCH(bool, clipboardText);
        QFETCH(bool, canCut);
        QFETCH(bool, canCopy);
        QFETCH(bool, canPaste);
        FEditor->setPlainText("LDA 1");
        // Selects the first character with the keyboard, before the editor may be made read-only.
        if (selection)
            QTest::keyClick(FEditor.get(), Qt::Key_Right, Qt::ShiftModifier);
        FEditor->setReadOnly(readOnly);
        // The clipboard outlives each test, so it is set or cleared explicitly; text left by the
        // paste test would otherwise decide CanPaste().
        if (clipboardText)
            QGuiApplication::clipboard()->setText("HLT");
        else
            QGuiApplication::clipboard()->clear();
        QCOMPARE(FEditor->CanCut(), canCut);
        QCOMPARE(FEditor->CanCopy(), canCopy);
        QCOMPARE(FEditor->CanPaste(), canPaste);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file has to be included after
// the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestMEditor)
#include "tst_meditor.moc"
