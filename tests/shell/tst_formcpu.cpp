// The CPU window over a machine that has run a small program: every register in its row,
// the indicators, and editing a register through the value editor with keys and clicks.
#include "app/Application.h"
#include "app/FormSave.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "shell/FormCPU.h"
#include "shell/FormValueEdit.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Makes TValueType known to Qt's meta types, as it is used for a column of test data below.
Q_DECLARE_METATYPE(TValueType)

namespace {

// Sets overflow, then A, X, I1 to I6, J and the comparison indicator (less).
const std::vector<std::string> Program = {
    "         ORIG 100",
    "START    LDA  BIG",
    "         ADD  BIG          OVERFLOW ON",
    "         ENTA 5",
    "         ENTX -7",
    "         ENT1 1",
    "         ENT2 2",
    "         ENT3 3",
    "         ENT4 4",
    "         ENT5 5",
    "         ENT6 6",
    "         JMP  NEXT         J = 111",
    "NEXT     CMPA =9=          LESS",
    "         HLT",
    "BIG      CON  1000000000",
    "         END  START",
};

// Joins the seven cells of a row with spaces: the register's name, its sign and its five bytes. A
// holding 5 gives "A + 0 0 0 0 5".
QString RowText(TSortGrid* Grid, int Row)
{
    QStringList cells;
    for (int c = 0; c < 7; ++c)
        cells << Grid->Cells(c, Row);
    return cells.join(' ');
}

} // namespace

// Before each test init loads and runs Program on a new machine and shows a CPU window over it, so
// the tests start from the registers that the program left. They change the machine directly or
// through the value editor, then compare the grid with RowText() and the labels with Label(). The
// window keeps a pointer to a CPU that belongs to mix, so the window has to go first.
class TestFormCPU : public QObject {
    Q_OBJECT

    std::unique_ptr<TTempSettings> settings;
    std::unique_ptr<TTestMachine> mix;
    std::unique_ptr<TfrmCPU> window;
    TSortGrid* grid = nullptr;
    // Counts the calls of OnRefreshViews since init, to tell an edit that was written from one
    // that was cancelled.
    int refreshes = 0;

    TMIXCPU& Cpu() { return mix->Machine.CPU(); }
    QString Label(const char* Name) { return window->findChild<QLabel*>(Name)->text(); }

    // Double-clicks the row of a register, as a person opens its editor.
    void DoubleClickRow(int Row)
    {
        // Scrolls back to the top so that the cell is where CellCentre looks for it. The double
        // click opens a modal editor and returns only when that is closed, so callers queue their
        // answer first.
        grid->SetTopRow(0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 3, Row));
    }

private slots:
    void init()
    {
        settings = std::make_unique<TTempSettings>();
        mix = std::make_unique<TTestMachine>();
        QVERIFY(mix->Load(Program));
        mix->Run();
        window = std::make_unique<TfrmCPU>();
        grid = window->findChild<TSortGrid*>("grdCPU");
        window->SetCPU(&Cpu());
        refreshes = 0;
        // The handler stands in for the rest of the shell: it counts the call and redraws this
        // window, as the tests read the grid right after an edit.
        window->OnRefreshViews = [this] {
            ++refreshes;
            window->UpdateView();
        };
        window->show();
        // Clicks and the grabbed picture need a window that is really on the screen, so init waits
        // for it before giving the grid the focus.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // Window first, then the machine it points into, then the settings, the reverse of the
        // order in init.
        window.reset();
        mix.reset();
        settings.reset();
    }

    void theWindowAsCreated()
    {
        QCOMPARE(window->windowTitle(), QString("CPU"));
        QVERIFY(window->windowFlags() & Qt::Tool);
        QVERIFY(window->StayOnTop());
        QCOMPARE(window->FormSave()->RegSection(), QString("CPUForm"));
        QVERIFY(!window->FormSave()->AutoSave());
        // The stated size, unless the platform's font needs more room.
        QCOMPARE(window->size(), QSize(187, 320).expandedTo(window->minimumSizeHint()));
        QVERIFY(window->minimumSizeHint().width() <= 200);
        QCOMPARE(window->findChild<QToolButton*>("btnEdit")->toolTip(), QString("Inspect/Edit"));
        QCOMPARE(grid->ColCount(), 7);
        // A, X, I1 to I6, J and LC make ten rows. The seven columns are name, sign and five bytes,
        // with the name column fixed.
        QCOMPARE(grid->RowCount(), 10);
        QCOMPARE(grid->FixedCols(), 1);
        QCOMPARE(grid->FixedRows(), 0);
        QCOMPARE(grid->TopRow(), 0);
        QCOMPARE(grid->Row(), 0);
    }

    void everyRowShowsItsRegister_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << 0 << "A + 0 0 0 0 5";
        QTest::newRow("X") << 1 << "X - 0 0 0 0 7";
        for (int i = 1; i <= 6; ++i)
            QTest::addRow("I%d", i) << i + 1 << QString("I%1 + 0 0 0 0 %1").arg(i);
        // A byte holds 0 to 63. The program starts at 100 and JMP is its eleventh instruction, at
        // 110, so J gets 111, which is 1 * 64 + 47.
        QTest::newRow("J") << 8 << "J + 0 0 0 1 47";
    }
    void everyRowShowsItsRegister()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(RowText(grid, row), text);
    }

    void theLocationCounterAndTheIndicators()
    {
        // The expected text is worked out from the counter itself, so the test does not depend on
        // where HLT leaves it. Two bytes are enough for an address below 4096.
        const int lc = Cpu().LC().Value();
        QCOMPARE(RowText(grid, 9), QString("LC + 0 0 0 %1 %2").arg(lc / 64).arg(lc % 64));
        QCOMPARE(Label("lblOverflow"), QString("Overflow"));
        QCOMPARE(Label("lblComparison"), QString("Less"));

        mix->Machine.Reset();
        window->UpdateView();
        QCOMPARE(Label("lblOverflow"), QString());
        QCOMPARE(Label("lblComparison"), QString("Equal"));
        Cpu().SetComparison(2);
        window->UpdateView();
        QCOMPARE(Label("lblComparison"), QString("Greater"));
        Cpu().SetComparison(7); // no such state: the label keeps its text
        window->UpdateView();
        QCOMPARE(Label("lblComparison"), QString("Greater"));
    }

    void aNegativeZeroShowsItsSign()
    {
        // An int has no negative zero, so the value is cleared first and the sign is then set
        // alone, through field 0:0.
        Cpu().A().SetValue(0);
        Cpu().A().SetField(0, 0, -1);
        window->UpdateView();
        QCOMPARE(RowText(grid, 0), QString("A - 0 0 0 0 0"));
    }

    // Bytes 1 to 3 of I1..I6, J and LC are painted as bare background; A and X show theirs.
    void indexRowsShowBytesOneToThreeBlank()
    {
        // The selection is kept on A's row, since a highlighted row would differ from the plain
        // background and count as ink.
        grid->SetRow(0);
        const QImage shot = grid->viewport()->grab().toImage();
        auto hasInk = [&](int col, int row) {
            // One pixel is left off on each side so that grid lines are not taken for ink.
            const QRect r = grid->CellRect(col, row).adjusted(1, 1, -1, -1);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (shot.pixelColor(x, y) != grid->Color())
                        return true;
            return false;
        };
        // The cells still hold a 0, as RowText() shows for I1 to J, and are blank only when
        // painted, so the test has to look at pixels. Columns 2 to 4 are bytes 1 to 3.
        for (int row = 2; row <= 9; ++row)
            for (int col = 2; col <= 4; ++col)
                QVERIFY2(!hasInk(col, row), qPrintable(QString("cell %1,%2").arg(col).arg(row)));
        // These two prove that hasInk can find a digit at all; without them a blank picture would
        // pass.
        QVERIFY(hasInk(2, 1)); // X's byte 1 shows its 0
        QVERIFY(hasInk(5, 2)); // I1's byte 4 shows its 0
    }

    void theEditorOpensInTheRegistersType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<TValueType>("type");
        QTest::newRow("A") << 0 << vtWord;
        QTest::newRow("X") << 1 << vtWord;
        QTest::newRow("I3") << 4 << vtIndex;
        QTest::newRow("J") << 8 << vtIndex;
        QTest::newRow("LC") << 9 << vtIndex;
    }
    void theEditorOpensInTheRegistersType()
    {
        QFETCH(int, row);
        QFETCH(TValueType, type);
        TModalAnswerer person(TModalAnswerer::Dialogs);
        // No row expects vtFloat, so the test cannot pass on the starting value if the editor is
        // never read.
        TValueType seen = vtFloat;
        int shown = 0;
        person.Queue([&](QWidget* d) {
            // The cast is unchecked and holds only because a double click on a register row opens
            // the value editor.
            auto* editor = static_cast<TfrmValueEdit*>(d);
            seen = editor->ValueType();
            shown = editor->EditedWord().Value();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        DoubleClickRow(row);
        QCOMPARE(person.Count(), 1);
        QCOMPARE(seen, type);
        QCOMPARE(shown, Cpu().Register(TfrmCPU::RegisterOfRow(row)).Value());
    }

    void enterOpensTheEditorWithoutMovingTheSelection()
    {
        QTest::keyClick(grid, Qt::Key_Home);
        // Two steps down from A reach row 2, which is I1. Enter must open the editor there and not
        // move on to the next row.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), 2);
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(person.Count(), 1);
        QCOMPARE(grid->Row(), 2);
        // The selection is the whole row from column 1 to 6; the fixed name column stays out of
        // it.
        QCOMPARE(grid->Selection(), (TGridRect{1, 2, 6, 2}));
    }

    void anEditOfAIsWrittenAndEveryViewRefreshed()
    {
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            TypeWholeValue(d, "-123456");
            QTest::keyClick(d->findChild<TNumEdit*>("edtValue"), Qt::Key_Return); // Set
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        DoubleClickRow(0);
        QCOMPARE(Cpu().A().Value(), -123456);
        QCOMPARE(refreshes, 1);
        // 123456 is 30 * 4096 + 9 * 64 + 0, which gives the last three bytes.
        QCOMPARE(RowText(grid, 0), QString("A - 0 0 30 9 0"));
    }

    void withoutARefreshHandlerTheWindowRedrawsItself()
    {
        window->OnRefreshViews = nullptr;
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            TypeWholeValue(d, "65");
            // Enter is not pressed here, so OK by itself has to take over the typed value: 65 is 1
            // * 64 + 1.
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        DoubleClickRow(1);
        QCOMPARE(RowText(grid, 1), QString("X + 0 0 0 1 1"));
    }

    void cancelChangesNothing()
    {
        // The raw bits are compared, so a change of sign would be noticed as well as one of value.
        const std::uint32_t before = Cpu().X().Bits();
        const QString shown = RowText(grid, 1);
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            QTest::keyClick(d->findChild<TSortGrid*>("grdValue"), Qt::Key_Return);
            QTest::keyClicks(d->findChild<TNumEdit*>("edtValue"), "99");
            QTest::mouseClick(d->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        });
        DoubleClickRow(1);
        QCOMPARE(person.Count(), 1);
        QCOMPARE(Cpu().X().Bits(), before);
        QCOMPARE(RowText(grid, 1), shown);
        QCOMPARE(refreshes, 0);
    }

    // Through Word mode a person can give J a byte 1: J refuses it, keeps
    // bytes 4 and 5, and the error box names the value.
    void jRefusesAByteOne()
    {
        // Two answerers work side by side: person fills in the value editor, and boxes presses OK
        // on the message that follows.
        TModalAnswerer boxes({QMessageBox::Ok});
        TModalAnswerer person(TModalAnswerer::Dialogs);
        person.Queue([](QWidget* d) {
            QTest::mouseClick(d->findChild<QRadioButton*>("rbWord"), Qt::LeftButton);
            auto* g = d->findChild<TSortGrid*>("grdValue");
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(*g, 1, 0));
            TypeWholeValue(d, "1");
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        DoubleClickRow(8);
        QCOMPARE(boxes.Count(), 1);
        // Byte 1 counts 64 to the fourth power, 16777216. With the 111 that J already held, the
        // edited word is 16777327.
        QCOMPARE(boxes.Last().Text, QString("16777327 will not fit in a MIXIndex"));
        QCOMPARE(boxes.Last().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Cpu().J().Value(), 111);
        QCOMPARE(Cpu().J().GetField(1, 3), 0);
        // The refused value still leads to one refresh, so the grid shows what J really holds.
        QCOMPARE(refreshes, 1);
        QCOMPARE(RowText(grid, 8), QString("J + 0 0 0 1 47"));
    }

    void withoutARegisterSetNothingIsDrawnOrEdited()
    {
        // This window never gets SetCPU(), so UpdateView() must leave the label with its starting
        // text and the cells empty.
        TfrmCPU bare;
        bare.show();
        bare.UpdateView();
        QCOMPARE(bare.findChild<QLabel*>("lblComparison")->text(), QString("lblComparison"));
        QCOMPARE(bare.findChild<TSortGrid*>("grdCPU")->Cells(1, 0), QString());
        TModalAnswerer person(TModalAnswerer::Dialogs);
        bare.btnEditClick();
        // Gives a dialog the chance to appear before the count is checked; no answer is queued,
        // because none should open.
        QCoreApplication::processEvents();
        QCOMPARE(person.Count(), 0);
    }
};

VORTIK_TEST_MAIN(TestFormCPU)

#include "tst_formcpu.moc"
