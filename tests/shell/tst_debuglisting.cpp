// The debugger listing: its rows, cell texts, colours and marks, a step's
// changes shown by the refresh that follows it, the mouse rules and the
// commands that act on the listing.
#include "assembler/MIXAssembler.h"
#include "controls/MEditor.h"
#include "machine/MIXMachine.h"
#include "model/MIXProgram.h"
#include "session/MIXChangeJournal.h"
#include "shell/DebugListing.h"
#include "shell/WordRow.h"

#include "tests/support/widgets/Pixels.h"
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The listing with everything it works on: an editor holding the source, the
// assembler reading it, the machine with its change journal, and a refresh
// that relays, as the memory window does, the journal's changes of cells with
// a source line, then refreshes the listing.
struct TListingBench {
    TMEditor Editor;
    TMIXMachine Machine;
    TMIXChangeJournal Journal{Machine};
    TMIXAssembler Assembler{Editor.Lines()};
    TSortGrid Grid;
    TDebugListing Listing{&Grid, Machine, Assembler, &Editor};
    int Refreshes = 0;

    TListingBench()
    {
        Listing.OnRefreshViews = [this] { Refresh(); };
        Listing.OnGutterClick = [this] { Listing.ToggleBreakpoint(); };
        Grid.resize(640, 260);
        Grid.show();
    }

    void Refresh()
    {
        ++Refreshes;
        TMIXMemory& memory = Machine.Memory();
        for (const TMIXChangeJournal::TCellChange& c : Journal.Changes())
            if (memory.Cell(c.Address).SourceLine() != -1)
                Listing.MemoryChanged(&memory, c.Address, c.Kind);
        if (Journal.LocationMoved())
            Listing.MemoryChanged(&Machine.CPU().LC(), -1, 0);
        Journal.Clear();
        Listing.RefreshListing();
    }
    // What the main window's Assemble does to the listing.
    bool Assemble(const QString& text)
    {
        Editor.setPlainText(text);
        Machine.Reset();
        Assembler.Reset();
        Listing.ResetState();
        Listing.BuildListing();
        if (!Assembler.Assemble())
            return false;
        Machine.Load(Assembler.Program());
        Journal.Clear(); // the listing is built from memory: nothing loaded is relayed
        Listing.BuildListing();
        return true;
    }
    void Step()
    {
        Machine.Step();
        Refresh();
    }
    QStringList Row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < Grid.ColCount(); ++c)
            cells << Grid.Cells(c, r);
        return cells;
    }
    TFormatOptions Format(int Col, int Row, TGridDrawState State = 0)
    {
        TFormatOptions f;
        f.Font = Grid.font();
        f.Brush = QBrush(Qt::white);
        f.AlignmentHorz = taCenter;
        Listing.GridGetCellFormat(Col, Row, State, f);
        return f;
    }
    QPoint Centre(int Col, int Row) const { return Grid.CellRect(Col, Row).center(); }
};

const QString Squares = "* SQUARES\n"     // 1
                        " ORIG 100\n"     // 2
                        "START LDA =5=\n" // 3: 100
                        "\tJMP NEXT\n"    // 4: 101
                        "NEXT STA TEMP\n" // 5: 102
                        " hlt\n"          // 6: 103
                        "TEMP CON 0\n"    // 7: 104
                        " END START";     // 8, then the literal's line 9: 105

// How the listing shows a line: upper case, tabs to multiples of 12.
const QString Jmp = "            JMP NEXT";

} // namespace

class TestDebugListing : public QObject {
    Q_OBJECT
    std::unique_ptr<TListingBench> B;

private slots:
    void init() { B = std::make_unique<TListingBench>(); }
    void cleanup() { B.reset(); }

    void gridAsResourced()
    {
        TSortGrid& g = B->Grid;
        QCOMPARE(g.ColCount(), 7);
        QCOMPARE(g.FixedCols(), 2);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.RowCount(), 2);
        QCOMPARE(g.DefaultRowHeight(), 21);
        QCOMPARE(B->Row(0), QStringList({"Line #", "", "Address", "Assembly", "Source Code", "Passes", "Cycles"}));
        QVERIFY(!(g.Options() & (goRangeSelect | goRowSelect | goEditing)));
        QVERIFY(g.Options() & goColSizing);
        QCOMPARE(g.font().family(), QString("Courier New"));
    }

    void rowsOfAProgram()
    {
        QVERIFY(B->Assemble(Squares));
        QCOMPARE(B->Grid.RowCount(), 1 + 9);
        QCOMPARE(B->Row(1), QStringList({"1", "", "", "", "* SQUARES", "", ""}));
        QCOMPARE(B->Row(2), QStringList({"2", "", "", "", " ORIG 100", "", ""}));
        // The source column shows the assembler's working line, in which a
        // literal names the line generated for it.
        QCOMPARE(B->Row(3),
            QStringList({"3", "", "100", "105 00 05 08 ", "START       LDA         =5= ;LITCON0000", "0", "0"}));
        QCOMPARE(B->Row(4), QStringList({"4", "", "101", "102 00 00 39 ", Jmp, "0", "0"}));
        QCOMPARE(B->Row(6), QStringList({"6", "", "103", "0 00 02 05 ", " HLT", "0", "0"}));
        QCOMPARE(B->Row(8), QStringList({"8", "", "", "", " END START", "", ""}));
        // The literal's generated line comes last.
        QCOMPARE(B->Row(9), QStringList({"9", "", "105", "0 00 00 05 ", "LITCON0000  CON         5", "0", "0"}));
        // The current-line mark is on the start instruction.
        QCOMPARE(B->Listing.CurrentRow(), 3);
        QVERIFY(B->Journal.Empty());
    }

    void instructionTextOfANegativeAddress()
    {
        QVERIFY(B->Assemble(" LDA -5,0(5)\n HLT\n END 0"));
        QCOMPARE(B->Grid.Cells(3, 1), QString("-5 00 05 08 "));
    }

    void emptyAndFailedProgramsLeaveOneBlankRow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("assembles");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("an error") << " LDA UNDEFINED(99)\n END 0" << false;
    }
    void emptyAndFailedProgramsLeaveOneBlankRow()
    {
        QFETCH(QString, source);
        QFETCH(bool, assembles);
        QVERIFY(B->Assemble(Squares));
        QCOMPARE(B->Assemble(source), assembles);
        QCOMPARE(B->Grid.RowCount(), 2);
        QCOMPARE(B->Row(1), QStringList({"", "", "", "", "", "", ""}));
        QCOMPARE(B->Listing.CurrentRow(), -1);
        // A location counter set by hand finds no row, whatever the image holds.
        B->Machine.CPU().LC().SetValue(100);
        QCOMPARE(B->Listing.CurrentRow(), -1);
        B->Listing.GridSelectCell(2, 1);
        QVERIFY(!B->Listing.CanToggleBreakpoint());
        QCOMPARE(B->Listing.ReferencedLine(), -1);
    }

    // A step's cell changes wait in the journal; the refresh that ends the
    // step shows them.
    void aStepWaitsForTheRefresh()
    {
        QVERIFY(B->Assemble(Squares));
        B->Machine.Step();
        QCOMPARE(B->Grid.Cells(5, 3), QString("0"));
        using TChange = TMIXChangeJournal::TCellChange;
        QCOMPARE(B->Journal.Changes(), (std::vector<TChange>{{100, ckPassCount}, {100, ckCycles}}));
        QCOMPARE(B->Listing.CurrentRow(), 3);
        B->Refresh();
        QCOMPARE(B->Grid.Cells(5, 3), QString("1"));
        QCOMPARE(B->Grid.Cells(6, 3), QString("2"));
        QVERIFY(B->Journal.Empty());
        QCOMPARE(B->Listing.CurrentRow(), 4);
    }

    // STA into a word of the program rewrites its row, marks it "Mod" and
    // italicises its data cells; the program image follows memory.
    void selfModifyingCode()
    {
        QVERIFY(B->Assemble(" ORIG 100\nSTART LDA W\n STA TARGET\nTARGET NOP\n HLT\nW ENTA 7\n END START"));
        QVERIFY(!B->Format(4, 4).Font.italic());
        B->Step();
        B->Machine.Step(); // the store
        QCOMPARE(B->Grid.Cells(3, 4), QString("0 00 00 00 "));
        const std::vector<TMIXChangeJournal::TCellChange> changes = B->Journal.Changes();
        QVERIFY(
            std::find(changes.begin(), changes.end(), TMIXChangeJournal::TCellChange{102, ckValue}) != changes.end());
        B->Refresh();
        QCOMPARE(B->Grid.Cells(1, 4), QString("Mod"));
        QCOMPARE(B->Grid.Cells(3, 4), QString("7 00 02 48 "));
        QCOMPARE(B->Assembler.Program().Instructions().AtAddress(102)->Word().Value(),
            B->Machine.Memory().Peek(102).Value());
        for (int c = 2; c <= 6; ++c)
            QVERIFY(B->Format(c, 4).Font.italic());
        QVERIFY(!B->Format(0, 4).Font.italic());
        QVERIFY(!B->Format(4, 3).Font.italic());
        // The modified instruction runs as modified.
        B->Step();
        B->Step();
        QCOMPARE(B->Machine.CPU().A().Value(), 7);
        // "Mod" lasts until the listing is built again.
        QVERIFY(B->Assemble(" ORIG 100\nSTART LDA W\n STA TARGET\nTARGET NOP\n HLT\nW ENTA 7\n END START"));
        QCOMPARE(B->Grid.Cells(1, 4), QString());
    }

    // A step that modifies a word repaints the whole row at once, so every
    // data cell turns italic together, not only the Assembly cell.
    void aModifiedRowRepaintsWhole()
    {
        QVERIFY(B->Assemble(Squares));
        QVERIFY(QTest::qWaitForWindowExposed(&B->Grid));
        B->Step(); // LDA
        B->Step(); // JMP
        QCoreApplication::processEvents();
        struct TPaints : QObject {
            QRegion Painted;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    Painted += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } paints;
        B->Grid.viewport()->installEventFilter(&paints);
        B->Step(); // STA TEMP: the row of TEMP turns "Mod"
        QCOMPARE(B->Grid.Cells(1, 7), QString("Mod"));
        QTRY_VERIFY(!paints.Painted.isEmpty());
        for (int c = 2; c <= 6; ++c)
            QVERIFY2(paints.Painted.contains(B->Grid.CellRect(c, 7)), qPrintable(QString("column %1").arg(c)));
    }

    // The first current cell of a listing is the Address cell of the first
    // row that has one, never the empty one of a comment row above it.
    void theFirstCurrentCellHasAnAddress()
    {
        QVERIFY(B->Assemble(Squares));
        QCOMPARE(B->Grid.Row(), 3);
        QCOMPARE(B->Grid.Col(), 2);
        QCOMPARE(B->Grid.Cells(2, 3), QString("100"));
        // Toggle Breakpoint still waits for a row to be chosen.
        QCOMPARE(B->Listing.ClickRow(), 0);
        // Assembled again after a walk down the listing, it starts there again.
        B->Grid.SetRow(8);
        QVERIFY(B->Assemble(Squares));
        QCOMPARE(B->Grid.Row(), 3);
        // Without an address anywhere, on the first row.
        QVERIFY(!B->Assemble("* ONLY A REMARK"));
        QCOMPARE(B->Grid.Row(), 1);
        QCOMPARE(B->Grid.Col(), 2);
    }

    // A change made outside a step (the memory window's editor, the CPU
    // window's location counter) shows at the refresh the edit ends with.
    void anEditOutsideAStepShowsAtTheRefresh()
    {
        QVERIFY(B->Assemble(Squares));
        B->Machine.Memory().Cell(104).Word().SetValue(-1);
        QCOMPARE(B->Grid.Cells(1, 7), QString());
        B->Refresh();
        QCOMPARE(B->Grid.Cells(1, 7), QString("Mod"));
        QCOMPARE(B->Grid.Cells(3, 7), QString("0 00 00 01 ")); // -1: a minus zero address
        // A cell without a source line never reaches the listing.
        B->Machine.Memory().Cell(200).Word().SetValue(5);
        B->Refresh();
        QCOMPARE(B->Grid.RowCount(), 10);
        // The location counter moved by hand: the listing asks for no refresh
        // of its own; the refresh that relays the move moves the mark.
        const int before = B->Refreshes;
        B->Machine.CPU().LC().SetValue(103);
        QCOMPARE(B->Refreshes, before);
        B->Refresh();
        QCOMPARE(B->Listing.CurrentRow(), 6);
    }

    void cellFormat()
    {
        QVERIFY(B->Assemble(Squares));
        const QColor current = ToQColor(CurrentLocationColor), breakpoint = ToQColor(BreakpointColor),
                     locked = ToQColor(LockedCellColor), white(Qt::white);
        B->Machine.Memory().Cell(101).SetBreakpoint(true);
        // Alignment: header centred, numbers right, the source left.
        QCOMPARE(B->Format(3, 0, gdFixed).AlignmentHorz, taCenter);
        QCOMPARE(B->Format(0, 4, gdFixed).AlignmentHorz, taCenter);
        for (int c : {2, 3, 5, 6})
            QCOMPARE(B->Format(c, 4).AlignmentHorz, taRightJustify);
        QCOMPARE(B->Format(4, 4).AlignmentHorz, taLeftJustify);
        // The header and the fixed columns in the window's font.
        QCOMPARE(B->Format(0, 4, gdFixed).Font, B->Listing.WindowFont());
        QCOMPARE(B->Format(3, 0, gdFixed).Font, B->Listing.WindowFont());
        QCOMPARE(B->Format(3, 4).Font.family(), QString("Courier New"));
        // Backgrounds: source column grey, breakpoint row red, current row green.
        QCOMPARE(B->Format(2, 2).Brush.color(), white);
        QCOMPARE(B->Format(4, 2).Brush.color(), locked);
        for (int c = 2; c <= 6; ++c) {
            QCOMPARE(B->Format(c, 4).Brush.color(), breakpoint);
            QCOMPARE(B->Format(c, 3).Brush.color(), current);
        }
        QCOMPARE(B->Format(1, 4, gdFixed).Brush.color(), white);
        // The current row wins over a breakpoint; a selected cell keeps the selection's colours.
        B->Machine.Memory().Cell(100).SetBreakpoint(true);
        QCOMPARE(B->Format(5, 3).Brush.color(), current);
        QCOMPARE(B->Format(5, 3, gdSelected).Brush.color(), white);
    }

    // The stop sign and the arrow share the gutter of a stopped row.
    void gutterMarks()
    {
        QVERIFY(B->Assemble(Squares));
        B->Machine.Memory().Cell(100).SetBreakpoint(true);
        B->Machine.Memory().Cell(102).SetBreakpoint(true);
        QApplication::processEvents();
        const QImage image = B->Grid.viewport()->grab().toImage();
        const QRect both = B->Grid.CellRect(1, 3), stop = B->Grid.CellRect(1, 5), none = B->Grid.CellRect(1, 4);
        QVERIFY(CountPixels(image, stop, Reddish) > 40);
        QCOMPARE(CountPixels(image, stop, Greenish), 0);
        QVERIFY(CountPixels(image, both, Greenish) > 30);
        QVERIFY(CountPixels(image, both, Reddish) > 5);
        QCOMPARE(CountPixels(image, none, Reddish) + CountPixels(image, none, Greenish), 0);
    }

    void drawMarkCentresTheGlyph()
    {
        QImage image(27, 21, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TDebugListing::DrawMark(p, QRect(0, 0, 27, 21), 17);
        p.end();
        // (27 - 16) div 2 = 5 and (21 - 16) div 2 = 2: nothing outside 5..20 x 2..17.
        const auto painted = [](QColor c) { return c != QColor(Qt::white); };
        QCOMPARE(CountPixels(image, QRect(0, 0, 27, 21), painted), CountPixels(image, QRect(5, 2, 16, 16), painted));
        QVERIFY(CountPixels(image, QRect(5, 2, 16, 16), Reddish) > 30);
    }

    void gutterClicksToggleBreakpoints()
    {
        QVERIFY(B->Assemble(Squares));
        TMIXMemoryCell& cell = B->Machine.Memory().Cell(101);
        QTest::mouseClick(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(1, 4));
        QVERIFY(cell.Breakpoint());
        QTest::mouseClick(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(1, 4));
        QVERIFY(!cell.Breakpoint());
        // A press on one row and a release on another do nothing.
        QTest::mousePress(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(1, 3));
        QTest::mouseRelease(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(1, 4));
        QVERIFY(!cell.Breakpoint() && !B->Machine.Memory().Cell(100).Breakpoint());
        QVERIFY(!B->Listing.GridLeftDown());
        // Nor does a click with a key held, or one on a data cell.
        QTest::mouseClick(B->Grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, B->Centre(1, 4));
        QTest::mouseClick(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(3, 4));
        QVERIFY(!cell.Breakpoint());
        // The gutter of a comment row has nothing to toggle.
        QTest::mouseClick(B->Grid.viewport(), Qt::LeftButton, {}, B->Centre(1, 1));
        QVERIFY(!B->Listing.CanToggleBreakpoint());
        for (int a = 0; a < 4000; ++a)
            QVERIFY(!B->Machine.Memory().Cell(a).Breakpoint());
    }

    void rightClicks_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row"); // -1: below the last row
        QTest::addColumn<QPoint>("selected");
        QTest::newRow("source code") << 4 << 5 << QPoint(4, 5);
        QTest::newRow("line number") << 0 << 5 << QPoint(2, 5);
        QTest::newRow("gutter") << 1 << 4 << QPoint(2, 4);
        QTest::newRow("header") << 5 << 0 << QPoint(5, 1);
        QTest::newRow("below the last row") << 3 << -1 << QPoint(2, 1);
    }
    void rightClicks()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QPoint, selected);
        QVERIFY(B->Assemble(Squares));
        const QPoint at =
            row >= 0 ? B->Centre(col, row) : QPoint(B->Centre(col, 9).x(), B->Grid.CellRect(col, 9).bottom() + 20);
        QTest::mouseClick(B->Grid.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(QPoint(B->Listing.ClickCol(), B->Listing.ClickRow()), selected);
        QCOMPARE(QPoint(B->Grid.Col(), B->Grid.Row()), selected);
        QCOMPARE(B->Grid.Selection(), (TGridRect{selected.x(), selected.y(), selected.x(), selected.y()}));
    }

    void rightClickThenToggleActsOnThatRow()
    {
        QVERIFY(B->Assemble(Squares));
        QTest::mouseClick(B->Grid.viewport(), Qt::RightButton, {}, B->Centre(4, 5));
        QVERIFY(B->Listing.CanToggleBreakpoint());
        B->Listing.ToggleBreakpoint();
        QVERIFY(B->Machine.Memory().Cell(102).Breakpoint());
        // The keyboard retargets it too.
        QTest::keyClick(&B->Grid, Qt::Key_Down);
        QCOMPARE(B->Listing.ClickRow(), 6);
        B->Listing.ToggleBreakpoint();
        QVERIFY(B->Machine.Memory().Cell(103).Breakpoint());
    }

    void referencedAddress_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("line");
        QTest::newRow("JMP NEXT") << 4 << 4;
        QTest::newRow("LDA of the literal") << 3 << 8;
        QTest::newRow("STA into a word") << 5 << 6;
        QTest::newRow("HLT: address 0 holds no word") << 6 << -1;
        QTest::newRow("a comment") << 1 << -1;
        QTest::newRow("ORIG") << 2 << -1;
    }
    void referencedAddress()
    {
        QFETCH(int, row);
        QFETCH(int, line);
        QVERIFY(B->Assemble(Squares));
        B->Grid.SetRow(row);
        QCOMPARE(B->Listing.ReferencedLine(), line);
        QCOMPARE(B->Listing.CanGotoInstrAddr(), line != -1);
        B->Listing.GotoInstrAddr();
        if (line != -1)
            QCOMPARE(QPoint(B->Grid.Col(), B->Grid.Row()), QPoint(2, line + 1));
        else
            QCOMPARE(B->Grid.Row(), row);
    }

    void referencedAddressOutsideMemory()
    {
        QVERIFY(B->Assemble(" JMP -5\n JMP 3999\n HLT\n END 0"));
        for (int row : {1, 2}) {
            B->Grid.SetRow(row);
            QCOMPARE(B->Listing.ReferencedLine(), -1);
        }
    }

    void goToSourceLine()
    {
        bool editorShown = false;
        B->Listing.OnShowEditor = [&] { editorShown = true; };
        QVERIFY(B->Assemble(Squares));
        B->Grid.SetRow(9); // the literal's generated line
        QVERIFY(!B->Listing.CanGotoSourceLine());
        B->Grid.SetRow(5);
        QVERIFY(B->Listing.CanGotoSourceLine());
        B->Listing.GotoSourceLine();
        QVERIFY(editorShown);
        QCOMPARE(B->Editor.textCursor().blockNumber(), 4);
        QCOMPARE(B->Editor.textCursor().positionInBlock(), 0);
        QVERIFY(!B->Editor.textCursor().hasSelection());
    }

    // The refresh scrolls only when the current row leaves the view.
    void refreshScrollsToTheCurrentRow()
    {
        QString source = " ORIG 0\nSTART NOP\n";
        for (int i = 0; i < 200; ++i)
            source += " NOP\n";
        source += " HLT\n END START";
        QVERIFY(B->Assemble(source));
        QCOMPARE(B->Grid.TopRow(), 1);
        B->Machine.CPU().LC().SetValue(5);
        B->Refresh();
        QCOMPARE(B->Grid.TopRow(), 1);
        B->Machine.CPU().LC().SetValue(150);
        B->Refresh();
        QCOMPARE(B->Listing.CurrentRow(), 152);
        QCOMPARE(B->Grid.TopRow(), 152);
        B->Machine.CPU().LC().SetValue(151);
        B->Refresh();
        QCOMPARE(B->Grid.TopRow(), 152);
        B->Machine.CPU().LC().SetValue(20);
        B->Refresh();
        QCOMPARE(B->Grid.TopRow(), 22);
    }

    // The columns are fitted as the grid's own AutoSizeColumns(false, 5)
    // fits them, after building and after a word was modified, also when
    // the modified word's text is the widest.
    // A grid that was never shown has no size yet: whether the current row
    // is in view is decided when it shows.
    void aGridNotYetShownScrollsWhenItShows_data()
    {
        QTest::addColumn<int>("remarks");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("start in view") << 5 << false;
        QTest::newRow("start far down") << 300 << true;
    }
    void aGridNotYetShownScrollsWhenItShows()
    {
        QFETCH(int, remarks);
        QFETCH(bool, scrolls);
        TMEditor editor;
        TMIXMachine machine;
        TMIXAssembler assembler(editor.Lines());
        TSortGrid grid;
        TDebugListing listing(&grid, machine, assembler, &editor);
        listing.OnRefreshViews = [&listing] { listing.RefreshListing(); };
        editor.setPlainText(QString("* REMARK\n").repeated(remarks) + " ORIG 100\nSTART NOP\n HLT\n END START");
        QVERIFY(assembler.Assemble());
        machine.Load(assembler.Program());
        listing.BuildListing();
        const int start = remarks + 2;
        QCOMPARE(listing.CurrentRow(), start);
        grid.resize(640, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(start >= grid.TopRow() && start < grid.TopRow() + grid.VisibleRowCount());
        QCOMPARE(grid.TopRow() != 1, scrolls);
    }

    void columnsFitTheirWidestText()
    {
        QVERIFY(B->Assemble(Squares));
        const auto widths = [this] {
            QList<int> w;
            for (int c = 0; c < 7; ++c)
                w << B->Grid.ColWidths(c);
            return w;
        };
        const auto fitted = [this, &widths] {
            const QList<int> mine = widths();
            B->Grid.AutoSizeColumns(false, 5);
            return mine == widths();
        };
        QVERIFY(fitted());
        const QFontMetrics fm(B->Grid.font());
        QVERIFY(B->Grid.ColWidths(4) >= fm.horizontalAdvance("LITCON0000  CON         5") + 5);
        B->Machine.Memory().Cell(104).Word().SetValue(-1073741823); // -4095 63 63 63
        B->Refresh();
        QCOMPARE(B->Grid.Cells(3, 7), QString("-4095 63 63 63 "));
        QVERIFY(fitted());
        // A count with more digits than the column had room for widens it.
        const int passes = B->Grid.ColWidths(5);
        B->Machine.Memory().Cell(101).SetPassCount(123456789012);
        B->Refresh();
        QCOMPARE(B->Grid.Cells(5, 4), QString("123456789012"));
        QVERIFY(B->Grid.ColWidths(5) > passes);
        QVERIFY(fitted());
        QFont bigger = B->Grid.font();
        bigger.setPixelSize(20);
        B->Grid.setFont(bigger);
        QVERIFY(fitted()); // the new font (the Options dialog's) at once
        QVERIFY(B->Grid.DefaultRowHeight() >= QFontMetrics(bigger).height()); // rows as tall as its lines
        QFont usual = bigger;
        usual.setPixelSize(13);
        B->Grid.setFont(usual);
        QCOMPARE(B->Grid.DefaultRowHeight(), 21);
        B->Grid.setFont(bigger);
        B->Machine.Memory().Cell(100).Word().SetValue(1);
        B->Refresh();
        QVERIFY(fitted());
    }
};

QTEST_MAIN(TestDebugListing)
#include "tst_debuglisting.moc"
