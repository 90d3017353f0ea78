// The memory window over a machine that has run a small program: finding a cell, the
// highlight colours, redrawing only what changed, the relay of changes, information and edit.
#include "app/Application.h"
#include "app/FormSave.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "model/Globals.h"
#include "session/MIXChangeJournal.h"
#include "shell/FormMemory.h"
#include "shell/FormValueEdit.h"
#include "shell/WordRow.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QPaintEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Reads a card into 500..515 (left locked: the reader is still busy at the
// HLT) and stores 12345 into cell 400, which no source line made.
const std::vector<std::string> Program = {
    "         ORIG 100",
    "START    IN   500(16)",
    "         LDA  DATA",
    "         STA  400",
    "         HLT",
    "DATA     CON  12345",
    "         END  START",
};

// The sender is kept as a bare pointer because a change can come from two unrelated types, the
// memory or the location counter. The defaulted equality lets QCOMPARE compare whole lists of
// relays.
struct TRelayed {
    void* Sender;
    int Address;
    int Kind;
    bool operator==(const TRelayed&) const = default;
};

// Collects what the grid's viewport repaints.
class TPaintSpy : public QObject {
public:
    // Adds up over successive paint events, so a test resets it to an empty region before the step
    // it wants to measure.
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(e)->region();
        // Returning false passes the event on, so the grid still paints itself while it is being
        // watched.
        return false;
    }
};

} // namespace

// Every test starts from the state init() builds: the program has run to its HLT, the window has
// taken the changes and is on screen. Tests then alter the machine directly and call Take() or
// Refresh() to let the window see it. Nothing reaches the window by itself, which is what makes it
// possible to check marks and repaints separately.
class TestFormMemory : public QObject {
    Q_OBJECT

    std::unique_ptr<TTempSettings> settings;
    // The members are declared in order of dependence: the journal listens to this machine, and
    // the window holds pointers into its memory and location counter.
    std::unique_ptr<TTestMachine> mix;
    std::unique_ptr<TMIXChangeJournal> journal;
    std::unique_ptr<TfrmMemory> window;
    TSortGrid* grid = nullptr;
    TNumEdit* edtAddr = nullptr;
    std::vector<TRelayed> relayed;
    // Counts the calls of OnRefreshViews, which the window makes after an edit was accepted.
    // Refresh() called by a test does not count here.
    int refreshes = 0;

    TMIXMemory& Memory() { return mix->Machine.Memory(); }
    TMIXIndex& LC() { return mix->Machine.CPU().LC(); }

    // The main window's refresh, as far as this window goes: it is handed
    // what the journal recorded, then redraws.
    void Take()
    {
        // Marks the changed rows and sends the relays, but leaves the grid's text alone. Tests
        // that check RowChanged() call Take() by itself, because UpdateView() takes the marks away
        // again.
        window->TakeChanges(*journal);
        // Without this the next call would hand over the same changes again, and rows already
        // redrawn would be marked and relayed a second time.
        journal->Clear();
    }
    void Refresh()
    {
        Take();
        window->UpdateView();
    }

    // Joins the seven columns with spaces: address, sign and bytes 1 to 5. A cell 400 holding 64
    // reads "400 + 0 0 0 1 0".
    QString RowText(int Row)
    {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << grid->Cells(c, Row);
        return cells.join(' ');
    }

    // The background of a row's byte-1 cell as painted.
    QColor Background(int Row)
    {
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect r = grid->CellRect(2, Row);
        // A row scrolled out of the viewport, or cut off at its lower edge, gives an invalid
        // colour. That matches no real colour, so a test that forgot to scroll fails instead of
        // comparing a stray pixel.
        if (r.isEmpty() || r.bottom() > grid->viewport()->height())
            return QColor(); // not in view: no colour to compare

        // Two pixels in from the corner samples the cell's fill rather than its edge or the digit.
        return shot.pixelColor(r.topLeft() + QPoint(2, 2));
    }

    // Goes through the address box as a person would. Besides testing the search, it is used to
    // move the selected row away from the rows under test, since a selected row is painted in the
    // selection colours and would hide the highlight.
    void Find(const QString& Typed)
    {
        edtAddr->setFocus();
        // Selecting first makes the typed digits replace the address left by an earlier search
        // instead of being added to it.
        edtAddr->selectAll();
        QTest::keyClicks(edtAddr, Typed);
        QTest::keyClick(edtAddr, Qt::Key_Return);
    }

private slots:
    void init()
    {
        settings = std::make_unique<TTempSettings>();
        mix = std::make_unique<TTestMachine>();
        mix->Media[0].Assign({"HELLO"});
        journal = std::make_unique<TMIXChangeJournal>(mix->Machine);
        window = std::make_unique<TfrmMemory>();
        grid = window->findChild<TSortGrid*>("grdMemory");
        edtAddr = window->findChild<TNumEdit*>("edtAddr");
        relayed.clear();
        refreshes = 0;
        // As the main window wires it: the relay, the memory, the counter;
        // a loaded program's cells are marked, not relayed.
        window->OnMemoryChange = [this](void* sender, int address, std::uint8_t kind) {
            relayed.push_back({sender, address, kind});
        };
        // An accepted edit ends up here, so the edit tests see the new text in the grid without
        // refreshing by hand.
        window->OnRefreshViews = [this] {
            ++refreshes;
            Refresh();
        };
        window->AttachMemory(&Memory());
        window->AttachLocationCounter(&LC());
        // The five words land in cells 100 to 104: the IN, the LDA, the STA, the HLT and the
        // constant DATA. The tests below use these addresses as numbers, so a line added to the
        // program shifts them.
        QVERIFY(mix->Load(Program));
        // Marks the rows without relaying, unlike TakeChanges(). The journal is then cleared so
        // that the Refresh() after the run hands over the run's changes and not the load's.
        window->MarkChanges(*journal);
        journal->Clear();
        mix->Run();
        Refresh();
        window->show();
        // The colour tests grab the viewport and the key tests need focus, so the window has to be
        // on screen and active before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // The window goes first because it was given pointers to the machine's memory and location
        // counter.
        window.reset();
        journal.reset(); // before the machine whose events it listens to
        mix.reset();
        settings.reset();
    }

    void theWindowAsCreated()
    {
        QCOMPARE(window->windowTitle(), QString("Memory"));
        QVERIFY(window->windowFlags() & Qt::Tool);
        QVERIFY(window->StayOnTop());
        QCOMPARE(window->FormSave()->RegSection(), QString("MemoryForm"));
        QVERIFY(!window->FormSave()->AutoSave());
        QCOMPARE(window->geometry(), QRect(40, 40, 216, 320));
        QCOMPARE(window->findChild<QToolButton*>("btnEdit")->toolTip(), QString("Inspect/Edit"));
        QCOMPARE(window->findChild<QToolButton*>("btnInfo")->toolTip(), QString("Counts/Info"));
        QCOMPARE(grid->RowCount(), 4000);
        QCOMPARE(grid->TopRow(), 0);
        QCOMPARE(grid->Row(), 0);
        QCOMPARE(grid->Cells(0, 0), QString("0"));
        QCOMPARE(grid->Cells(0, 3999), QString("3999"));
        // The address column must hold the widest address, four digits, in the grid's own font.
        QVERIFY(grid->ColWidths(0) >= grid->fontMetrics().horizontalAdvance("3999"));
    }

    void theRunShowsInTheRows()
    {
        QCOMPARE(RowText(400), QString("400 + 0 0 3 0 57")); // 12345 = 3 * 4096 + 57
        QCOMPARE(Memory().Peek(400).Value(), 12345);
    }

    void findAnAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("atTheBottom");
        QTest::newRow("0") << "0" << 0 << false;
        QTest::newRow("1234") << "1234" << 1234 << false;
        QTest::newRow("3999") << "3999" << 3999 << true;
        QTest::newRow("5000 is clamped") << "5000" << 3999 << true;
    }
    void findAnAddress()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(bool, atTheBottom);
        // Starts from the middle of memory, so that the small addresses need a scroll up and 3999
        // a scroll down. A search that did not scroll would fail in every row of the table.
        grid->SetTopRow(2000);
        Find(typed);
        QCOMPARE(grid->Row(), row);
        // The box shows the address actually reached: 5000 typed comes back as 3999.
        QCOMPARE(edtAddr->text(), QString::number(row));
        if (atTheBottom) {
            // The last page of memory fills the grid, the row in its last line.
            const QRect cell = grid->CellRect(1, 3999);
            QVERIFY(!cell.isEmpty());
            QVERIFY(cell.bottom() <= grid->viewport()->height());
            // The space left under row 3999 is less than one row high, so no empty line follows
            // the end of memory.
            QVERIFY(grid->viewport()->height() - cell.bottom() < grid->DefaultRowHeight());
        } else {
            // Elsewhere the row found becomes the top line of the grid.
            QCOMPARE(grid->TopRow(), row);
        }
    }

    // Current location over breakpoint over lock; a selected row keeps the selection colours.
    void highlightColours()
    {
        const QColor current = ToQColor(CurrentLocationColor), breakpoint = ToQColor(BreakpointColor),
                     locked = ToQColor(LockedCellColor);
        // Cell 505 lies in the locked block 500 to 515, so with the counter and a breakpoint on it
        // all three reasons for a colour meet there. Cell 506 has two, 507 the lock alone and 520
        // the breakpoint alone.
        LC().SetValue(505);
        Memory().Cell(505).SetBreakpoint(true);
        Memory().Cell(506).SetBreakpoint(true);
        Memory().Cell(520).SetBreakpoint(true);
        Refresh();
        // Selects a row far from the block, then the view is scrolled back; scrolling does not
        // move the selection.
        Find("700");
        grid->SetTopRow(503);
        QCOMPARE(Background(505), current);    // current, breakpoint and locked
        QCOMPARE(Background(506), breakpoint); // breakpoint and locked
        QCOMPARE(Background(507), locked);
        // Shows both sides of the end of the lock: sixteen cells from 500 end at 515.
        grid->SetTopRow(514);
        QCOMPARE(Background(515), locked);
        QCOMPARE(Background(516), grid->Color()); // past the locked block
        QCOMPARE(Background(520), breakpoint);
        // The same cell 505 again, now selected: the selection colour wins even over the current
        // location. Row 506 checks that its neighbour is not affected.
        Find("505");
        grid->SetTopRow(503);
        QCOMPARE(Background(505), grid->palette().color(QPalette::Highlight));
        QCOMPARE(Background(506), breakpoint);
    }

    void aZeroTurningNegativeRewritesOnlyTheSign()
    {
        grid->SetCells(2, 300, "x"); // would vanish if the bytes were written again
        // Field (0:0) is the sign alone, so the cell becomes minus zero. As a number it equals the
        // old value, which is why a comparison of values would miss the change.
        Memory().Peek(300).SetField(0, 0, -1);
        Take();
        QVERIFY(window->RowChanged(300));
        window->UpdateView();
        QCOMPARE(grid->Cells(1, 300), QString("-"));
        QCOMPARE(grid->Cells(2, 300), QString("x"));
        QVERIFY(!window->RowChanged(300));
    }

    void onlyChangedRowsAreLookedAt()
    {
        // Plants a text memory does not hold. As long as it stays, the row has not been rewritten.
        grid->SetCells(3, 400, "x");
        window->UpdateView(); // row 400 is not marked: its text stays as it is
        QCOMPARE(grid->Cells(3, 400), QString("x"));
        Memory().Peek(400).SetValue(64);
        Refresh();
        // 64 is 1 * 64 + 0, so byte 4 is 1 and byte 5 is 0. Byte 2, where the x was planted, is 0
        // before and after, yet it has to show 0 again.
        QCOMPARE(RowText(400), QString("400 + 0 0 0 1 0"));
    }

    // A step moves the green row: both rows are marked, repainted and recoloured.
    void aStepMovesTheCurrentLocation()
    {
        // Loading again puts the location counter back to START, cell 100, from where the run had
        // left it.
        QVERIFY(mix->Load(Program));
        Refresh();
        Find("200");
        grid->SetTopRow(95);
        QCOMPARE(Background(100), ToQColor(CurrentLocationColor));
        TPaintSpy spy;
        grid->viewport()->installEventFilter(&spy);
        // Lets the paints still pending from the scroll arrive before the region is emptied;
        // otherwise they would be counted as caused by the step.
        QCoreApplication::processEvents();
        spy.Painted = QRegion();
        // Executes the IN at 100, which moves the counter to 101.
        mix->Machine.Step();
        Take();
        QVERIFY(window->RowChanged(100));
        QVERIFY(window->RowChanged(101));
        window->UpdateView();
        // The repaint is asked for by UpdateView() but is delivered by the event loop, so the spy
        // sees nothing until events are processed.
        QCoreApplication::processEvents();
        QVERIFY(spy.Painted.contains(grid->CellRect(3, 100).center()));
        QVERIFY(spy.Painted.contains(grid->CellRect(3, 101).center()));
        // Row 110 is in view but did not change; painting it would mean the whole grid was
        // redrawn.
        QVERIFY(!spy.Painted.contains(grid->CellRect(3, 110).center()));
        QCOMPARE(Background(100), grid->Color());
        QCOMPARE(Background(101), ToQColor(CurrentLocationColor));
        QCOMPARE(window->LastLocation(), 101);
    }

    // Outside memory the counter marks no row and fails nothing, and the
    // highlight comes back where it re-enters.
    void aLocationOutsideMemory()
    {
        LC().SetValue(150);
        Refresh();
        // Beyond 3999, so there is no row to mark for the new location. The row being left, 150,
        // must still be marked, or its highlight would stay.
        LC().SetValue(4090);
        Take();
        QCOMPARE(window->LastLocation(), 4090);
        QVERIFY(window->RowChanged(150));
        window->UpdateView();
        // A move from one outside location to another, this time below zero: neither end has a
        // row.
        LC().SetValue(-5);
        Take();
        QCOMPARE(window->LastLocation(), -5);
        window->UpdateView();
        LC().SetValue(155);
        Take();
        QVERIFY(window->RowChanged(155));
        window->UpdateView();
        Find("200");
        grid->SetTopRow(148);
        // Row 150 lost its colour on the way out and must not get it back when the counter returns
        // at 155.
        QCOMPARE(Background(150), grid->Color());
        QCOMPARE(Background(155), ToQColor(CurrentLocationColor));
    }

    // At the refresh, in the journal's order: cells by address, then the
    // location counter; only cells with a source line are relayed.
    void theRelayOfChanges()
    {
        // Drops what the run in init() relayed, so the list holds this test's changes alone.
        relayed.clear();
        Memory().Peek(400).SetValue(1); // no source line: marked, not relayed
        Take();
        QVERIFY(window->RowChanged(400));
        QVERIFY(relayed.empty());
        // The changes are made in the opposite order, counter first and cell 101 last, so the
        // expected list can come out right only if it is sorted by address with the counter at the
        // end.
        LC().SetValue(102);
        Memory().Peek(104).SetValue(7);         // DATA
        Memory().Cell(101).SetBreakpoint(true); // the LDA's cell
        QVERIFY(relayed.empty());               // nothing before the refresh
        Take();
        // The counter has no cell, so its relay carries the address -1 and the kind 0.
        const std::vector<TRelayed> expected = {
            {&Memory(), 101, ckBreakpoint}, {&Memory(), 104, ckValue}, {&LC(), -1, 0}};
        QCOMPARE(relayed, expected);
    }

    void aLoadMarksRowsAndRelaysNothing()
    {
        relayed.clear();
        QVERIFY(mix->Load(Program));
        window->MarkChanges(*journal);
        journal->Clear();
        QVERIFY(relayed.empty());
        QVERIFY(window->RowChanged(104));
        // No line of the program assembles into cell 400, yet its row must be marked as well,
        // since it still shows the 12345 the run stored there.
        QVERIFY(window->RowChanged(400));
        // Shows that the relay works again after the load: the step at least moves the counter
        // from 100 to 101.
        mix->Machine.Step();
        Take();
        QVERIFY(!relayed.empty());
    }

    void theInformationBox_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<bool>("breakpoint");
        QTest::addColumn<QString>("text");
        QTest::newRow("fresh cell") << 3000 << false
                                    << "Locked By: <Memory Not Locked>\r\n\r\nSource Line: <No Source Line>\r\n\r\n"
                                       "Pass Count: 0\r\n\r\nBreakpoint: False";
        QTest::newRow("the IN") << 100 << true
                                << "Locked By: <Memory Not Locked>\r\n\r\nSource Line: 2\r\n\r\n"
                                   "Pass Count: 1\r\n\r\nBreakpoint: True";
        // Cell 503 is inside the card's block, and the lock is reported by the number of the
        // device in the IN, 16.
        QTest::newRow("the card") << 503 << false
                                  << "Locked By: 16\r\n\r\nSource Line: <No Source Line>\r\n\r\n"
                                     "Pass Count: 0\r\n\r\nBreakpoint: False";
    }
    void theInformationBox()
    {
        QFETCH(int, address);
        QFETCH(bool, breakpoint);
        QFETCH(QString, text);
        Memory().Cell(address).SetBreakpoint(breakpoint);
        Find(QString::number(address));
        // Has to exist before the click: the message box is modal, and the click does not return
        // until something has answered it.
        TModalAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(window->findChild<QToolButton*>("btnInfo"), Qt::LeftButton);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QString("Memory Information"));
        QCOMPARE(boxes.Last().Text, text);
        QCOMPARE(boxes.Last().Icon, QMessageBox::Information);
        QCOMPARE(boxes.Last().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void anEditIsWrittenAndTheViewsRefreshed()
    {
        Find("2000");
        TModalAnswerer person(TModalAnswerer::Dialogs);
        // The handler runs while the editor is open, inside the key press on the grid below. It
        // must close the dialog, or that key press would not return.
        person.Queue([](QWidget* d) {
            QCOMPARE(static_cast<TfrmValueEdit*>(d)->ValueType(), vtWord);
            TypeWholeValue(d, "-4097");
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(person.Count(), 1);
        QCOMPARE(grid->Row(), 2000);
        // 4097 is 1 * 4096 + 1, so byte 3 and byte 5 are 1 and the sign is minus, as the row shows
        // below.
        QCOMPARE(Memory().Peek(2000).Value(), -4097);
        QCOMPARE(refreshes, 1);
        QCOMPARE(RowText(2000), QString("2000 - 0 0 1 0 1"));

        // The second way in, a double click, this time given up with Escape. Neither the value nor
        // the number of refreshes may change.
        person.Queue([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 4, 2000));
        QCOMPARE(person.Count(), 2);
        QCOMPARE(Memory().Peek(2000).Value(), -4097);
        QCOMPARE(refreshes, 1);
    }

    // The cell takes the value and reports the change as an error; the row
    // shows what memory now holds.
    void editingALockedCell()
    {
        Find("505");
        // Two answerers work side by side: this one takes the error box, the other the editor
        // itself.
        TModalAnswerer boxes({QMessageBox::Ok});
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            TypeWholeValue(d, "7");
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Text, QString("Locked memory cell #505 changed"));
        QCOMPARE(boxes.Last().Icon, QMessageBox::Critical);
        QCOMPARE(Memory().Peek(505).Value(), 7);
        QCOMPARE(RowText(505), QString("505 + 0 0 0 0 7"));
    }

    void withoutMemoryNothingHappens()
    {
        // A second window that was never given a memory or a counter, apart from the one init()
        // built.
        TfrmMemory bare;
        bare.show();
        bare.UpdateView();
        QCOMPARE(bare.findChild<TSortGrid*>("grdMemory")->Cells(1, 0), QString());
        TModalAnswerer person(TModalAnswerer::Dialogs);
        bare.btnEditClick();
        bare.btnInfoClick();
        // Gives a dialog opened late the chance to appear before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(person.Count(), 0);
    }
};

VORTIK_TEST_MAIN(TestFormMemory)

#include "tst_formmemory.moc"
