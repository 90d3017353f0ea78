// Values where the eye is, in the real IDE: a symbol's tooltip in the editor
// and the listing, the CPU and memory windows' word tooltips with float values
// on request, and the memory window's Decimal column, kept across a restart.
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/ListingModel.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/TempSettings.h"

#include "tests/support/widgets/TestMain.h"
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {

// The tooltip that a rest of the mouse at Point over Viewport shows; empty for none.
QString TipAt(QWidget* Viewport, QPoint Point)
{
    // A tip hides a moment after it is told to: the one before must be gone.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<the last tip stays>");
    QHelpEvent help(QEvent::ToolTip, Point, Viewport->mapToGlobal(Point));
    QApplication::sendEvent(Viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The middle of the Index-th character of an editor line.
QPoint EditorCharCentre(TMEditor* Editor, int Line, int Index)
{
    QTextCursor c(Editor->document()->findBlockByNumber(Line));
    c.setPosition(c.block().position() + Index);
    const QRect left = Editor->cursorRect(c);
    c.movePosition(QTextCursor::NextCharacter);
    return QPoint((left.left() + Editor->cursorRect(c).left()) / 2, left.center().y());
}

// A point over the first character of Symbol in a grid cell.
QPoint GridSymbolPoint(TSortGrid* Grid, int Col, int Row, const QString& Symbol)
{
    const qsizetype at = Grid->Cells(Col, Row).indexOf(Symbol);
    const QRect cell = Grid->CellRect(Col, Row);
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (Grid->TextIndexAt(Col, Row, x) == at)
            return QPoint(x + 1, cell.center().y());
    return {};
}

// Excess-32 exponent 33, fraction one half: the float 32.
constexpr std::uint32_t Float32 = (33u << 24) | (32u << 18);

} // namespace

class TestValueViews : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FSettings;
    std::unique_ptr<TIde> I;

private slots:
    void init()
    {
        FSettings = std::make_unique<TTempSettings>();
        I = std::make_unique<TIde>();
        QVERIFY(I->Assemble(Countdown));
    }
    void cleanup()
    {
        I.reset();
        FSettings.reset();
    }

    // LOOP is 101, which holds DEC1 1; START is 100, which holds ENT1 3.
    void editorTipsShowASymbolsValueAndWord_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tip");
        QTest::newRow("a use") << 4 << 6 << "LOOP = 101\nCell 101: + 0 1 0 1 49 = +262257";
        QTest::newRow("a definition") << 3 << 1 << "LOOP = 101\nCell 101: + 0 1 0 1 49 = +262257";
        QTest::newRow("the END's address") << 6 << 5 << "START = 100\nCell 100: + 0 3 0 2 49 = +786609";
        QTest::newRow("a mnemonic") << 4 << 2 << "";
        QTest::newRow("a word in the comment") << 0 << 3 << "";
        QTest::newRow("a blank") << 4 << 0 << "";
    }
    void editorTipsShowASymbolsValueAndWord()
    {
        QFETCH(int, line);
        QFETCH(int, index);
        TMEditor* editor = I->Main->Editor;
        I->Main->PageCtrl->setCurrentWidget(I->Main->tabEditor);
        QTEST(TipAt(editor->viewport(), EditorCharCentre(editor, line, index)), "tip");
    }

    // The tip follows the machine: after a step the word shown is the cell's word now.
    void listingTipsShowTheWordAsItIsNow()
    {
        TSortGrid* grid = I->Grid();
        const int row = I->Main->Listing().RowOfAddress(102);
        const QPoint over = GridSymbolPoint(grid, TListingModel::colSource, row, "LOOP");
        QVERIFY(!over.isNull());
        QCOMPARE(TipAt(grid->viewport(), over), QString("LOOP = 101\nCell 101: + 0 1 0 1 49 = +262257"));
        I->Main->Machine().Memory().Peek(101).SetBits(TMIXWord::SignBit | 7);
        QCOMPARE(TipAt(grid->viewport(), over), QString("LOOP = 101\nCell 101: - 0 0 0 0 7 = -7"));
        // The J1P over it is a mnemonic, the address column no source at all.
        const QPoint mnemonic = GridSymbolPoint(grid, TListingModel::colSource, row, "J1P");
        QCOMPARE(TipAt(grid->viewport(), mnemonic), QString());
        QCOMPARE(TipAt(grid->viewport(), grid->CellRect(TListingModel::colAddress, row).center()), QString());
    }

    void memoryAndCpuTipsShowDecimalAndOnRequestFloat()
    {
        TfrmMemory* memory = I->Memory;
        TfrmCPU* cpu = I->CPU;
        I->Main->Machine().Memory().Peek(2000).SetBits(Float32);
        I->Main->Machine().CPU().Register(0).SetBits(Float32);
        I->Main->Machine().CPU().Register(1).SetBits(TMIXWord::SignBit | 5); // I1
        QCOMPARE(memory->RowHint(2000), QString("Decimal: +562036736"));
        QCOMPARE(cpu->RowHint(0), QString("Decimal: +562036736"));
        // The memory window's pop-up starts with the two; the watch commands follow.
        QCOMPARE(memory->GridPopup()->actions().mid(0, 2),
            QList<QAction*>({I->Main->actMemoryDecimalColumn, I->Main->actShowFloatValues}));
        QCOMPARE(cpu->GridPopup()->actions(), QList<QAction*>({I->Main->actShowFloatValues}));
        QCOMPARE(I->Main->actShowFloatValues->text(), QString("Show &Float Values"));

        I->Main->ExecuteAction(I->Main->actShowFloatValues);
        I->Idle();
        QVERIFY(I->Main->actShowFloatValues->isChecked());
        QCOMPARE(memory->RowHint(2000), QString("Decimal: +562036736\nFloat: 32"));
        QCOMPARE(cpu->RowHint(0), QString("Decimal: +562036736\nFloat: 32"));
        // An index register holds no float.
        QCOMPARE(cpu->RowHint(2), QString("Decimal: -5"));
        QCOMPARE(cpu->RowHint(1), QString("Decimal: +0\nFloat: 0"));
        // The tip shows over any column of a row of a grid, but not over the address.
        auto* grid = memory->findChild<TSortGrid*>("grdMemory");
        memory->show();
        grid->SetTopRow(2000);
        QCOMPARE(TipAt(grid->viewport(), grid->CellRect(3, 2000).center()), QString("Decimal: +562036736\nFloat: 32"));
        QCOMPARE(TipAt(grid->viewport(), grid->CellRect(0, 2000).center()), QString());
    }

    void decimalColumnFollowsTheWordsAndIsKept()
    {
        TfrmMemory* memory = I->Memory;
        auto* grid = memory->findChild<TSortGrid*>("grdMemory");
        QCOMPARE(grid->ColCount(), 7);
        QVERIFY(!memory->ShowDecimal());
        I->Main->ExecuteAction(I->Main->actMemoryDecimalColumn);
        QVERIFY(memory->ShowDecimal());
        QCOMPARE(grid->ColCount(), 8);
        QCOMPARE(grid->Cells(7, 101), QString("+262257"));
        QCOMPARE(grid->Cells(7, 3999), QString("+0"));
        QVERIFY(grid->ColWidths(7) > grid->fontMetrics().horizontalAdvance("-1073741823"));
        // A cell a program changes shows its new value at the refresh.
        I->Main->Machine().Memory().Peek(101).SetBits(TMIXWord::SignBit);
        I->Main->RefreshViews();
        QCOMPARE(grid->Cells(7, 101), QString("-0"));

        I->Main->ExecuteAction(I->Main->actShowFloatValues);
        I->Close();
        QCOMPARE(Stored("", "ShowDecimalColumn"), QString("1"));
        QCOMPARE(Stored("", "ShowFloatValues"), QString("1"));
        I = std::make_unique<TIde>();
        grid = I->Memory->findChild<TSortGrid*>("grdMemory");
        QVERIFY(I->Memory->ShowDecimal() && I->Memory->ShowFloat() && I->CPU->ShowFloat());
        QCOMPARE(grid->ColCount(), 8);
        QCOMPARE(grid->Cells(7, 0), QString("+0"));
        I->Main->ExecuteAction(I->Main->actMemoryDecimalColumn);
        QCOMPARE(grid->ColCount(), 7);
        I->Close();
        QCOMPARE(Stored("", "ShowDecimalColumn"), QString("0"));
    }
};

VORTIK_TEST_MAIN(TestValueViews)
#include "tst_valueviews.moc"
