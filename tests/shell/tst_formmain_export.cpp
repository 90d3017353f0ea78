// File > Export Listing... and the listing's cycle bars in the real main
// window: the format chosen by the file type, the listing's counts in the
// file, a file that cannot be written, and bars in proportion that leave the
// numbers as they were.
#include "app/Application.h"
#include "controls/FileDialog.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "machine/MIXMachine.h"
#include "shell/DebugListing.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/ModalAnswerer.h"

#include "tests/support/widgets/TestMain.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(TMIXProfileFormat)

namespace {

QByteArray ReadFile(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

// The format a written file is in, by its first line.
TMIXProfileFormat FormatOf(const QByteArray& Bytes)
{
    if (Bytes.startsWith("{"))
        return pfJSON;
    if (Bytes.startsWith("Line #,Address,"))
        return pfCSV;
    return pfText;
}

} // namespace

class TestFormMainExport : public QObject, protected TIdeTest {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> Dir;

    bool Enabled(QAction* Action) const { return I->Enabled(Action); }
    TMIXMachine& Machine() const { return M->Machine(); }
    QString Path(const QString& Name) const { return Dir->filePath(Name); }
    // Countdown assembled and run to its HLT, answered Stop.
    void RunCountdown()
    {
        QVERIFY(I->Assemble(Countdown));
        TModalAnswerer person;
        person.Queue(TModalAnswerer::Click("Stop"));
        I->Run();
        QCOMPARE(person.Count(), 1);
        QCOMPARE(Machine().Instructions(), 8);
    }
    // File > Export Listing... with the save dialog answered: the name typed
    // and the file type chosen (1 text, 2 CSV, 3 JSON).
    void Export(const QString& Typed, int FilterIndex)
    {
        int shown = 0;
        M->ExportDlg->OnExecute = [&](TFileDialog& Dialog) {
            ++shown;
            Dialog.SetFileName(Typed);
            Dialog.SetFilterIndex(FilterIndex);
            return true;
        };
        QVERIFY(Enabled(M->actFileExportListing));
        M->actFileExportListing->trigger();
        QCOMPARE(shown, 1);
    }
    // The Cycles cell of a row with the bars off and on, at the width the
    // bars give the column; the listing left as it was.
    std::pair<QImage, QImage> CyclesCell(int Row)
    {
        const bool was = M->ShowCycleBars();
        M->SetShowCycleBars(true);
        const QRect rect = I->Grid()->CellRect(6, Row);
        const QImage on = I->Grid()->viewport()->grab().toImage().copy(rect);
        M->SetShowCycleBars(false);
        I->Grid()->SetColWidths(6, rect.width());
        const QImage off = I->Grid()->viewport()->grab().toImage().copy(rect);
        M->SetShowCycleBars(was);
        return {off, on};
    }
    // The first and last column where the bar changed the pixels of the
    // cell's row y; {-1, -1} where nothing changed.
    static std::pair<int, int> Span(const std::pair<QImage, QImage>& Shots, int Y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < Shots.first.width(); ++x)
            if (Shots.first.pixel(x, Y) != Shots.second.pixel(x, Y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }
    // The bar's pixel columns in the row's Cycles cell, measured on its
    // top line, where the number does not reach.
    int BarWidth(int Row)
    {
        const auto shots = CyclesCell(Row);
        const auto [first, last] = Span(shots, 3);
        return first < 0 ? 0 : last - first + 1;
    }

private slots:
    void init()
    {
        StartIde();
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
    }
    void cleanup()
    {
        StopIde();
        Dir.reset();
    }

    void theCommandsAndWhereTheyAre()
    {
        QCOMPARE(M->actFileExportListing->text(), QString("&Export Listing..."));
        QCOMPARE(M->actGridShowCycleBars->text(), QString("Show Cycle Bars"));
        QVERIFY(M->actGridShowCycleBars->isCheckable());
        QMenu* file = M->menuBar()->actions()[0]->menu();
        QStringList names;
        for (QAction* a : file->actions())
            names << (a->isSeparator() ? QString("|") : a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(names.join(' '),
            QString("actFileNew actFileOpen Reopen1 | actFileSave actFileSaveAs | actFileExportListing | Exit1"));
        QCOMPARE(M->GridPopup->actions().last(), M->actGridShowCycleBars);
        // The bars are off by default.
        I->Idle();
        QVERIFY(!M->ShowCycleBars() && !M->actGridShowCycleBars->isChecked());
    }

    // Only a listing that holds a program can be exported.
    void exportNeedsAProgramInTheListing()
    {
        QVERIFY(!Enabled(M->actFileExportListing));
        QVERIFY(!I->Assemble(" FOO 1\n HLT\n END 0"));
        QVERIFY(!Enabled(M->actFileExportListing));
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(Enabled(M->actFileExportListing));
        M->actFileNew->trigger();
        QVERIFY(!Enabled(M->actFileExportListing));
    }

    void formatByFileType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<TMIXProfileFormat>("format");
        QTest::newRow("json by its extension") << "listing.json" << 1 << "listing.json" << pfJSON;
        QTest::newRow("csv by its extension, any case") << "listing.CSV" << 3 << "listing.CSV" << pfCSV;
        QTest::newRow("the extension over the file type") << "listing.txt" << 3 << "listing.txt" << pfText;
        QTest::newRow("no extension: the file type's") << "listing" << 2 << "listing.csv" << pfCSV;
        QTest::newRow("no extension, JSON chosen") << "listing" << 3 << "listing.json" << pfJSON;
        QTest::newRow("another extension: the file type") << "listing.out" << 3 << "listing.out" << pfJSON;
    }
    void formatByFileType()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(TMIXProfileFormat, format);
        RunCountdown();
        Export(Path(typed), filter);
        QVERIFY(I->Errors.isEmpty());
        const QByteArray bytes = ReadFile(Path(written));
        QCOMPARE(FormatOf(bytes), format);
        const QByteArray totals = format == pfJSON ? "\"instructions\": 8,"
            : format == pfCSV                      ? "\r\nInstructions,8\r\n"
                                                   : "\nInstructions: 8\n";
        QVERIFY2(bytes.contains(totals), bytes.constData());
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files).size(), 1);
    }

    // The dialog offers the source's folder and name in the type last chosen.
    void theDialogOffersTheSourcesName()
    {
        QVERIFY(WriteFile(Path("prog.mix"), Countdown.toLatin1()));
        QVERIFY(M->Editor->OpenFile(Path("prog.mix")));
        QVERIFY(I->Assemble(Countdown));
        QStringList offered;
        M->ExportDlg->OnExecute = [&](TFileDialog& Dialog) {
            offered << Dialog.FileName();
            if (offered.size() > 1)
                return false; // cancelled: nothing written
            Dialog.SetFileName(Path("out.json"));
            Dialog.SetFilterIndex(3);
            return true;
        };
        M->actFileExportListing->trigger();
        M->actFileExportListing->trigger();
        QCOMPARE(offered, QStringList({Path("prog.txt"), Path("prog.json")}));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList({"out.json", "prog.mix"}));
    }

    // The file holds what the listing shows, row for row, and the machine's
    // counters.
    void theJsonIsTheListing()
    {
        RunCountdown();
        // A word the program did not place, changed in memory (by the memory
        // window's editor, which refreshes the views): the listing and the
        // file show it as it is now.
        Machine().Memory().Peek(103).SetValue(5);
        M->RefreshViews();
        Export(Path("listing.json"), 3);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(ReadFile(Path("listing.json")), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray lines = json.object()["lines"].toArray();
        TSortGrid* grid = I->Grid();
        QCOMPARE(lines.size(), grid->RowCount() - 1);
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QJsonObject line = lines[row - 1].toObject();
            const auto text = [](const QJsonValue& v) {
                return v.isNull() ? QString() : v.isString() ? v.toString() : QString::number(v.toInteger());
            };
            QCOMPARE(text(line["line"]), grid->Cells(0, row));
            QCOMPARE(text(line["address"]), grid->Cells(2, row));
            QCOMPARE(text(line["assembly"]), grid->Cells(3, row));
            QCOMPARE(text(line["source"]), grid->Cells(4, row));
            QCOMPARE(text(line["passes"]), grid->Cells(5, row));
            QCOMPARE(text(line["cycles"]), grid->Cells(6, row));
        }
        QCOMPARE(grid->Cells(5, 4), QString("3")); // the loop's body, three times
        QCOMPARE(grid->Cells(5, 3), QString("1"));
        QCOMPARE(grid->Cells(3, 6), QString("0 00 00 05 ")); // as changed
        const QJsonObject totals = json.object()["totals"].toObject();
        QCOMPARE(totals["instructions"].toInteger(), Machine().Instructions());
        QCOMPARE(totals["cycles"].toInteger(), Machine().Cycles());
        QCOMPARE(totals["topLines"].toArray()[0].toObject()["line"].toInt(), 6); // the HLT
    }

    // A name typed without an extension gets one after the dialog asked
    // about the name as typed: Export asks before replacing that file.
    void replacingTheFileWithTheAddedExtensionIsAsked()
    {
        RunCountdown();
        QVERIFY(WriteFile(Path("listing.csv"), "old"));
        {
            TModalAnswerer person;
            person.Queue(TModalAnswerer::Click("No"));
            Export(Path("listing"), 2);
            QCOMPARE(person.Count(), 1);
            QCOMPARE(person.Seen()[0].Text,
                QString("%1 already exists.\nDo you want to replace it?")
                    .arg(QDir::toNativeSeparators(Path("listing.csv"))));
        }
        QCOMPARE(ReadFile(Path("listing.csv")), QByteArray("old"));
        {
            TModalAnswerer person;
            person.Queue(TModalAnswerer::Click("Yes"));
            Export(Path("listing"), 2);
            QCOMPARE(person.Count(), 1);
        }
        QCOMPARE(FormatOf(ReadFile(Path("listing.csv"))), pfCSV);
    }

    void aFileThatCannotBeWrittenIsNamedWithTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "no/such/listing.txt"
                                        << "";
        QTest::newRow("a folder") << "folder.json"
                                  << "It is a folder, not a file.";
    }
    void aFileThatCannotBeWrittenIsNamedWithTheReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QVERIFY(QDir(Dir->path()).mkdir("folder.json"));
        RunCountdown();
        Export(Path(name), 1);
        QCOMPARE(I->Errors.size(), 1);
        const QString head =
            QString("Cannot export the listing to \"%1\".\n").arg(QDir::toNativeSeparators(Path(name)));
        QVERIFY2(I->Errors[0].startsWith(head), qPrintable(I->Errors[0]));
        const QString given = I->Errors[0].mid(head.size());
        if (reason.isEmpty())
            QVERIFY2(!given.trimmed().isEmpty(), "no reason given");
        else
            QCOMPARE(given, reason);
        QVERIFY(!QFileInfo::exists(Path("no")));
    }

    // A nearly full disk fails the export whole, whatever the listing's size.
    void anExportOnAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("4 KB") << 4 * 1024;
        QTest::newRow("7 KB") << 7 * 1024;
        QTest::newRow("15 KB") << 15 * 1024;
        QTest::newRow("17 KB") << 17 * 1024;
    }
    void anExportOnAFullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        // A program whose text listing has about that size.
        QString program;
        for (int line = 0; program.size() < size / 2; ++line)
            program += QString("L%1 NOP\n").arg(line);
        QVERIFY(I->Assemble(program + " HLT\n END 0"));
        QVERIFY(WriteFile(Path("listing.txt"), "old"));
        {
            const TFileSizeLimit disk(2048);
            Export(Path("listing.txt"), 1);
        }
        QCOMPARE(I->Errors,
            QStringList{QString("Cannot export the listing to \"%1\".\nFile too large")
                            .arg(QDir::toNativeSeparators(Path("listing.txt")))});
        QCOMPARE(ReadFile(Path("listing.txt")), QByteArray("old"));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"listing.txt"});
        Export(Path("listing.txt"), 1);
        QVERIFY2(
            ReadFile(Path("listing.txt")).size() >= size, QByteArray::number(ReadFile(Path("listing.txt")).size()));
    }

    // The pop-up menu's command ticks and unticks; each line's bar is its
    // share of all cycles, and the numbers are drawn as without bars.
    void cycleBarsInProportion()
    {
        RunCountdown();
        M->GridPopup->popup(I->Grid()->mapToGlobal(QPoint(10, 10)));
        I->Idle();
        QVERIFY(!M->actGridShowCycleBars->isChecked());
        M->actGridShowCycleBars->trigger();
        M->GridPopup->hide();
        I->Idle();
        QVERIFY(M->ShowCycleBars() && M->actGridShowCycleBars->isChecked());

        // The column widens to give the bars room, and narrows again after.
        QVERIFY(I->Grid()->ColWidths(6) >= 16 * QFontMetrics(I->Grid()->font()).horizontalAdvance('x'));
        M->SetShowCycleBars(false);
        const int narrow = I->Grid()->ColWidths(6);
        M->SetShowCycleBars(true);
        QVERIFY(narrow < I->Grid()->ColWidths(6));

        const std::int64_t total = Machine().Cycles();
        for (int row = 1; row < I->Grid()->RowCount(); ++row) {
            bool counted = false;
            const std::int64_t cycles = I->Grid()->Cells(6, row).toLongLong(&counted);
            const int room = I->Grid()->CellRect(6, row).width();
            const int expected = counted ? TDebugListing::CycleBarWidth(cycles, total, room) : 0;
            QCOMPARE(BarWidth(row), expected);
        }
        // The HLT's thousand cycles fill nearly the cell; a loop line's three
        // make a sliver; the remark none.
        const int room = I->Grid()->CellRect(6, 6).width() - 4;
        QVERIFY(BarWidth(6) >= room - 1);
        QVERIFY(BarWidth(4) >= 1 && BarWidth(4) <= 2);
        QCOMPARE(BarWidth(1), 0);

        // The number's dark pixels stay dark, and the bar keeps the
        // background light behind them.
        const auto [off, on] = CyclesCell(6);
        int dark = 0;
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x) {
                const QColor before = off.pixelColor(x, y), after = on.pixelColor(x, y);
                if (before.lightness() < 100) {
                    ++dark;
                    QVERIFY(after.lightness() < 100);
                } else if (before.lightness() > 230) {
                    QVERIFY(after.lightness() > 150);
                }
            }
        QVERIFY(dark > 10); // "1000" is drawn

        M->actGridShowCycleBars->trigger();
        I->Idle();
        QVERIFY(!M->ShowCycleBars() && !M->actGridShowCycleBars->isChecked());
    }

    // Every bar follows the total: a step that adds cycles to one line
    // repaints the bars of the others too, whose numbers did not change.
    void barsFollowEachStep()
    {
        struct TPaintSpy : QObject {
            QRegion Painted;
            bool eventFilter(QObject*, QEvent* Event) override
            {
                if (Event->type() == QEvent::Paint)
                    Painted += static_cast<QPaintEvent*>(Event)->region();
                return false;
            }
        } spy;
        I->Grid()->viewport()->installEventFilter(&spy);
        QVERIFY(I->Assemble(Countdown));
        M->SetShowCycleBars(true);
        QCOMPARE(BarWidth(3), 0);
        const QRect setUp = I->Grid()->CellRect(6, 3);
        I->Step(); // ENT1: all the cycles so far
        QApplication::processEvents();
        QCOMPARE(BarWidth(3), setUp.width() - 4);
        spy.Painted = QRegion();
        I->Step(); // DEC1: half of them
        QApplication::processEvents();
        QVERIFY(spy.Painted.contains(setUp));
        QCOMPARE(BarWidth(3), TDebugListing::CycleBarWidth(1, 2, setUp.width()));
        QCOMPARE(BarWidth(4), TDebugListing::CycleBarWidth(1, 2, setUp.width()));
        // Without bars the set-up line's row is left alone.
        M->SetShowCycleBars(false);
        QApplication::processEvents();
        spy.Painted = QRegion();
        I->Step();
        QApplication::processEvents();
        QVERIFY(!spy.Painted.intersects(I->Grid()->CellRect(6, 3)));
        // A new assembly keeps the choice; nothing ran, so no bars.
        M->SetShowCycleBars(true);
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(M->ShowCycleBars());
        QCOMPARE(BarWidth(3), 0);
        I->Grid()->viewport()->removeEventFilter(&spy);
    }
};

VORTIK_TEST_MAIN(TestFormMainExport)
#include "tst_formmain_export.moc"
