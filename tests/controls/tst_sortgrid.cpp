// The grid as its windows use it: fixed cells, the format callback and drawing, design-time
// rows, auto-sizing, repainting one row, selection and the current cell.
#include "controls/SortGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {

using Cell = QPair<int, int>; // column, row

// Usable for cells in view; CellRect gives an empty rectangle for a cell scrolled out of sight.
QPoint CellCentre(TSortGrid& Grid, int Col, int Row) { return Grid.CellRect(Col, Row).center(); }

// Lets pending repaints and focus changes happen before a test looks at their results.
void Flush()
{
    // Handling one event may post another, so a single round could leave work undone.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Most tests call Make for a shown grid, act on it with keys, clicks or calls, and check its state
// or the pixels of Shot(). Tests that need no window use a local grid instead.
class TestSortGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TSortGrid> grid;
    // The cells painted, in painting order, as the handler set in Make records them. Clear it
    // right before the action to be measured.
    QList<Cell> drawn;

    // A shown grid of Cols x Rows with one fixed row and column, every cell "c,r".
    void Make(int Cols, int Rows, QSize Size = QSize(300, 200))
    {
        grid = std::make_unique<TSortGrid>();
        grid->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows);
        // Fixed cells get text as well, so the corner cell reads "0,0".
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        grid->resize(Size);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The focus changes how the current cell is drawn and where keys go, so the window is
        // activated before the grid takes the focus.
        grid->activateWindow();
        grid->setFocus();
        Flush();
        // Set after the first painting has been flushed, so those cells are not recorded. A test
        // that sets its own OnDrawCell replaces this one, and drawn then stays empty.
        grid->OnDrawCell = [this](TSortGrid*, QPainter&, int c, int r, const QRect&, TGridDrawState) {
            drawn.append({c, r});
        };
    }

    // The grab paints the visible cells, so calling Shot() also runs the format and draw handlers;
    // some tests call it for that alone.
    QImage Shot() { return grid->viewport()->grab().toImage(); }

    // Offset counts from the cell's top left corner. Left-aligned text starts 2 pixels in, so the
    // default of 1,1 reads the background.
    QColor PixelIn(const QImage& Image, int Col, int Row, QPoint Offset = QPoint(1, 1))
    {
        return Image.pixelColor(grid->CellRect(Col, Row).topLeft() + Offset);
    }

private slots:
    void cleanup()
    {
        // The grid goes first because its handlers refer to drawn and to locals of the finished
        // test.
        grid.reset();
        drawn.clear();
    }

    void textOffsets_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("left") << int(taLeftJustify) << 24 << 10 << 2;
        // Text keeps 2 pixels from the side it is aligned to: 24 - 10 - 2 = 12. Centred text gets
        // half of the spare room: (24 - 10) / 2 = 7.
        QTest::newRow("right") << int(taRightJustify) << 24 << 10 << 12;
        QTest::newRow("centre") << int(taCenter) << 24 << 10 << 7;
        // The spare room is -1, and halving it truncates toward zero, giving 0. With -3 in the
        // next row the result is -1, where rounding down would give -2.
        QTest::newRow("centre, text one wider than the cell") << int(taCenter) << 24 << 25 << 0;
        QTest::newRow("centre, text three wider") << int(taCenter) << 24 << 27 << -1;
        // The right margin is kept even when the text doesn't fit: 24 - 30 - 2 = -8, so the
        // overflow is on the left.
        QTest::newRow("right, text too wide") << int(taRightJustify) << 24 << 30 << -8;
    }
    void textOffsets()
    {
        QFETCH(int, align);
        QFETCH(int, cell);
        QFETCH(int, text);
        QFETCH(int, offset);
        QCOMPARE(HorzTextOffset(TAlignment(align), cell, text), offset);
    }

    void vertOffsets_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("top") << int(taTopJustify) << 21 << 15 << 2;
        // 21 - 15 leaves 6 spare pixels; an offset of 3 keeps 3 of them below the text.
        QTest::newRow("bottom") << int(taBottomJustify) << 21 << 15 << 3;
        QTest::newRow("middle") << int(taMiddle) << 21 << 15 << 3;
        // As with the horizontal centre, (20 - 21) / 2 truncates to 0.
        QTest::newRow("middle, text one taller") << int(taMiddle) << 20 << 21 << 0;
    }
    void vertOffsets()
    {
        QFETCH(int, align);
        QFETCH(int, cell);
        QFETCH(int, text);
        QFETCH(int, offset);
        QCOMPARE(VertTextOffset(TVertAlignment(align), cell, text), offset);
    }

    // The text is placed at the offsets and clipped to its cell.
    void textDrawnAtOffsetAndClipped()
    {
        Make(3, 3);
        grid->SetColWidths(1, 24);
        grid->SetAlignmentHorz(taCenter);
        grid->SetCells(1, 1, QStringLiteral("WWWWWWWW")); // far wider than 24 pixels
        // White under black for each cell, so a lightness of 128 clearly parts ink from
        // background.
        grid->OnGetCellFormat = [](TSortGrid*, int, int, TGridDrawState, TFormatOptions& f) {
            f.Brush = QBrush(Qt::white);
            f.FontColor = Qt::black;
        };
        // Moves the selection away from the cell under test, so that it is drawn as an ordinary
        // one.
        grid->SetSelection({2, 2, 2, 2});
        const QImage img = Shot();
        const QRect cell = grid->CellRect(1, 1);
        int firstInk = -1;
        // Goes through the cell column by column from the left and stops at the first one with a
        // dark pixel.
        for (int x = cell.left(); x <= cell.right() && firstInk < 0; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (img.pixelColor(x, y).lightness() < 128) {
                    firstInk = x;
                    break;
                }
        QVERIFY(firstInk >= cell.left() && firstInk <= cell.left() + 3); // starts at offset 0
        // Nothing of it spills into the next cell.
        const QRect next = grid->CellRect(2, 1);
        // One pixel in lies ahead of the neighbour's own text, so a dark pixel there could only
        // have spilled over.
        for (int y = next.top(); y <= next.bottom(); ++y)
            QVERIFY(img.pixelColor(next.left() + 1, y).lightness() > 128);
    }

    void itemsBuildGrid_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstRow");
        // Items become rows and are split at "|". Six delimiters in the first item make seven
        // columns, and the other items, having none, fill column 0.
        QTest::newRow("register rows") << QStringList{"A||||||", "X", "I1", "I2", "I3", "I4", "I5", "I6", "J", "LC"}
                                       << 0 << 7 << 10 << QStringList{"A", "", "", "", "", "", ""};
        // Two delimiters in a row make an empty heading. One item gives two rows here because a
        // row that isn't fixed must remain below the fixed one.
        QTest::newRow("listing header") << QStringList{"Line #||Address|Assembly|Source Code|Passes|Cycles"} << 1 << 7
                                        << 2
                                        << QStringList{
                                               "Line #", "", "Address", "Assembly", "Source Code", "Passes", "Cycles"};
        // A delimiter at the end opens one more, empty column.
        QTest::newRow("trailing delimiter") << QStringList{"a|"} << 0 << 2 << 1 << QStringList{"a", ""};
    }
    void itemsBuildGrid()
    {
        QFETCH(QStringList, items);
        QFETCH(int, fixedRows);
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(QStringList, firstRow);
        TSortGrid g;
        // Set before the items, as the number of rows depends on it.
        g.SetFixedRows(fixedRows);
        g.SetItems(items);
        QCOMPARE(g.ColCount(), cols);
        QCOMPARE(g.RowCount(), rows);
        for (int c = 0; c < cols; ++c)
            QCOMPARE(g.Cells(c, 0), firstRow[c]);
        for (int r = 1; r < rows; ++r) {
            // A row beyond the items, such as the spare one under the listing header, must be
            // empty.
            QCOMPARE(g.Cells(0, r), r < items.size() ? items[r] : QString());
            for (int c = 1; c < cols; ++c)
                QVERIFY(g.Cells(c, r).isEmpty());
        }
    }

    // Scrolled to the end of 4000 rows, the heading row and the address column still show,
    // in the fixed colour, and clicks on them select nothing.
    void fixedCellsStayInViewAndAreNeverSelected()
    {
        Make(7, 4000);
        grid->SetFixedColor(QColor(200, 100, 50));
        grid->SetColor(Qt::white);
        // Ctrl+End goes to the last cell, here column 6 of row 3999, which scrolls the view to its
        // end.
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->Row(), 3999);
        QVERIFY(grid->TopRow() > 3900);
        QCOMPARE(grid->CellRect(0, 0).topLeft(), QPoint(0, 0));
        // Column 0 is fixed and row 3999 is now in view, so their cell has a rectangle. Row 10 has
        // scrolled away, so its cell has none.
        QVERIFY(!grid->CellRect(0, 3999).isEmpty());
        QVERIFY(grid->CellRect(3, 10).isEmpty());
        const QImage img = Shot();
        // LeftCol and TopRow name the first scrolling cell in view, so these two pixels lie in the
        // heading row and in the fixed column.
        QCOMPARE(PixelIn(img, grid->LeftCol(), 0, QPoint(3, 3)), QColor(200, 100, 50));
        QCOMPARE(PixelIn(img, 0, grid->TopRow() + 1, QPoint(3, 3)), QColor(200, 100, 50));

        // With sorting on, a click on a heading could reorder the rows; here it is to show just
        // that fixed cells take no selection.
        grid->SetClickSorting(false);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, grid->LeftCol(), 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 0, grid->TopRow() + 1));
        QCOMPARE(grid->Row(), 3999);
        QCOMPARE(grid->Col(), 6);
        // The fixed row and column are cut off the requested range, so it begins at 1,1 instead of
        // 0,0.
        grid->SelectCells(0, 0, 2, 3995);
        QCOMPARE(grid->Selection(), (TGridRect{1, 1, 2, 3995}));

        // A start value that can't equal gdFixed, so the test fails if the heading is never
        // formatted.
        TGridDrawState headingState = -1;
        grid->OnGetCellFormat = [&](TSortGrid*, int c, int r, TGridDrawState s, TFormatOptions&) {
            if (c == grid->LeftCol() && r == 0)
                headingState = s;
        };
        Shot();
        QCOMPARE(headingState, TGridDrawState(gdFixed));
    }

    // The callback's brush, font colour and HideText decide what a cell shows; the text stays.
    void formatCallbackDecidesTheDrawing()
    {
        Make(4, 4);
        // Keeps the selection off the cells under test, whose colours it would change.
        grid->SetSelection({3, 3, 3, 3});
        grid->OnGetCellFormat = [](TSortGrid*, int c, int r, TGridDrawState, TFormatOptions& f) {
            if (r == 1 && c == 1)
                f.Brush.setColor(QColor(255, 0, 0));
            if (r == 1 && c == 2) { // font colour equal to the brush: looks empty
                f.Brush.setColor(QColor(0, 0, 255));
                f.FontColor = QColor(0, 0, 255);
            }
            if (r == 2 && c == 1)
                f.HideText = true;
        };
        const QImage img = Shot();
        QCOMPARE(PixelIn(img, 1, 1), QColor(255, 0, 0));
        // True when each pixel equals the corner pixel, that is, when no text shows. The check on
        // cell 2,2 proves that it notices text.
        auto uniform = [&](int c, int r) {
            const QRect cell = grid->CellRect(c, r);
            const QColor first = img.pixelColor(cell.topLeft());
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (img.pixelColor(x, y) != first)
                        return false;
            return true;
        };
        QVERIFY(uniform(1, 2));  // hidden text
        QVERIFY(uniform(2, 1));  // invisible text
        QVERIFY(!uniform(2, 2)); // an ordinary cell shows its text
        // Hiding affects the drawing alone; Cells still returns the text.
        QCOMPARE(grid->Cells(2, 1), QStringLiteral("2,1"));
    }

    void bevelDrawnOnNormalCellsOnly()
    {
        Make(3, 3);
        grid->SetSelection({2, 2, 2, 2});
        grid->OnGetCellFormat = [](TSortGrid*, int, int, TGridDrawState, TFormatOptions& f) {
            f.Bevel = cbRaised;
            f.HilightColor = QColor(0, 255, 0);
            f.ShadowColor = QColor(255, 0, 255);
            f.Brush = QBrush(Qt::white);
        };
        const QImage img = Shot();
        const QRect cell = grid->CellRect(1, 1);
        // A raised bevel has the highlight colour on the left and top and the shadow colour on the
        // right and bottom. The middle of each side is read, since two colours meet at the
        // corners.
        QCOMPARE(img.pixelColor(cell.left(), cell.center().y()), QColor(0, 255, 0));
        QCOMPARE(img.pixelColor(cell.right(), cell.center().y()), QColor(255, 0, 255));
        QCOMPARE(img.pixelColor(cell.center().x(), cell.top()), QColor(0, 255, 0));
        QCOMPARE(img.pixelColor(cell.center().x(), cell.bottom()), QColor(255, 0, 255));
        const QRect fixed = grid->CellRect(1, 0);
        // The callback sets the same bevel for this heading cell, but fixed cells ignore it.
        QVERIFY(img.pixelColor(fixed.left(), fixed.center().y()) != QColor(0, 255, 0));
    }

    // Every cell: the format callback first, then the draw-cell event, which paints over it.
    void drawCellEventFollowsEachCell()
    {
        Make(3, 3);
        QStringList log;
        grid->OnGetCellFormat = [&](TSortGrid*, int c, int r, TGridDrawState, TFormatOptions& f) {
            log << QStringLiteral("format %1,%2").arg(c).arg(r);
            f.Brush = QBrush(Qt::white);
        };
        grid->OnDrawCell = [&](TSortGrid*, QPainter& p, int c, int r, const QRect& rect, TGridDrawState) {
            log << QStringLiteral("draw %1,%2").arg(c).arg(r);
            if (c == 1 && r == 2)
                p.fillRect(QRect(rect.center(), QSize(4, 4)), QColor(0, 128, 0));
        };
        const QImage img = Shot();
        // Nine cells with two entries each.
        QCOMPARE(log.size(), 18);
        // The entries must come in pairs for the same cell, format first. The order of the cells
        // themselves is left open.
        for (int i = 0; i < log.size(); i += 2)
            QCOMPARE(log[i + 1], QString(log[i]).replace("format", "draw"));
        // The square starts at the centre and is 4 pixels wide, so one pixel further lies inside
        // it. Its colour shows that the event painted after the cell.
        QCOMPARE(img.pixelColor(grid->CellRect(1, 2).center() + QPoint(1, 1)), QColor(0, 128, 0));
    }

    void invalidateRowRepaintsOnlyThatRow()
    {
        // Wide enough for seven columns of 64 pixels, so a repainted row means seven drawn cells.
        Make(7, 4000, QSize(520, 300));
        drawn.clear();
        grid->InvalidateRow(5);
        Flush();
        QVERIFY(!drawn.isEmpty());
        // The set reduces the cells to their rows: just row 5 may appear. The count of seven below
        // then shows that no cell was painted twice.
        QSet<int> rows;
        for (const Cell& c : drawn)
            rows.insert(c.second);
        QCOMPARE(rows, QSet<int>{5});
        QCOMPARE(drawn.size(), 7);

        drawn.clear();
        grid->SetCells(3, 6, QStringLiteral("new"));
        // This cell isn't visible, so changing it must paint nothing. The one in row 6 is
        // repainted alone, without the rest of its row.
        grid->SetCells(3, 3000, QStringLiteral("out of view"));
        Flush();
        QCOMPARE(drawn, QList<Cell>{Cell(3, 6)});
    }

    void autoSizeUsesTheCallbackFont()
    {
        Make(3, 4);
        grid->SetCells(1, 2, QStringLiteral("a rather long text"));
        QFont bold = grid->font();
        bold.setBold(true);
        // Only the row with the longest text is bold, so its width must be measured in the
        // callback's font, not the grid's.
        grid->OnGetCellFormat = [&](TSortGrid*, int, int r, TGridDrawState, TFormatOptions& f) {
            if (r == 2)
                f.Font = bold;
        };
        grid->AutoSizeCol(1);
        const QFontMetrics boldMetrics(bold);
        // The width is that of the widest text plus one "x". The "x" is measured in the grid's own
        // font even though the text is bold.
        QCOMPARE(grid->ColWidths(1),
            boldMetrics.horizontalAdvance(QStringLiteral("a rather long text")) +
                QFontMetrics(grid->font()).horizontalAdvance(QLatin1Char('x')));

        // Without the callback the grid's own font applies to all rows again.
        grid->OnGetCellFormat = nullptr;
        const QFontMetrics fm(grid->font());
        // false leaves fixed columns alone, so column 0 keeps its 64 pixels. The 5 is added to the
        // width of the columns that are sized.
        grid->AutoSizeColumns(false, 5);
        QCOMPARE(grid->ColWidths(0), 64); // fixed column untouched
        QCOMPARE(grid->ColWidths(2),
            fm.horizontalAdvance(QStringLiteral("2,0")) + fm.horizontalAdvance(QLatin1Char('x')) + 5);
        // true takes in the fixed column too, this time with nothing extra.
        grid->AutoSizeColumns(true, 0);
        QCOMPARE(
            grid->ColWidths(0), fm.horizontalAdvance(QStringLiteral("0,0")) + fm.horizontalAdvance(QLatin1Char('x')));
    }

    void autoSizeStates()
    {
        Make(3, 3);
        // The range covers rows 1 and 2 of column 1, and its bottom cell becomes the current one.
        grid->SetSelection({1, 1, 1, 2});
        QMap<int, TGridDrawState> states;
        // The row is enough as a key because each call measures a single column.
        grid->OnGetCellFormat = [&](TSortGrid*, int, int r, TGridDrawState s, TFormatOptions&) { states[r] = s; };
        grid->AutoSizeCol(1);
        QCOMPARE(states[0], 0); // a fixed row in a normal column is not "fixed" here
        // Row 1 is merely selected. Row 2 is also the current cell of a focused grid, so its state
        // carries both flags.
        QCOMPARE(states[1], TGridDrawState(gdSelected));
        QCOMPARE(states[2], TGridDrawState(gdSelected | gdFocused));
        // The fixed state comes from the column being sized, so row 0 now reports it.
        grid->AutoSizeCol(0);
        QCOMPARE(states[0], TGridDrawState(gdFixed));
    }

    void clearKeepsFixedCells()
    {
        TSortGrid g;
        g.SetItems({"h0|h1|h2", "f1|a|b", "f2|c|d"});
        // The heading row and the first column stay; the four cells a, b, c and d are emptied.
        g.Clear(false);
        QStringList lines;
        g.SaveToStrings(lines, QLatin1Char('|'));
        // Empty cells keep their delimiters, so a saved row still shows its number of columns.
        QCOMPARE(lines, (QStringList{"h0|h1|h2", "f1||", "f2||"}));
        g.Clear(true);
        // The list still holds three lines from the first call and must hold three again, so
        // saving replaces its contents.
        g.SaveToStrings(lines, QLatin1Char('|'));
        QCOMPARE(lines, (QStringList{"||", "||", "||"}));
    }

    // Scripts of a person's actions and the selection and current cell they leave.
    // Steps: "click c r", "shift c r" (shift-click), "drag c r c r", "key Down", "skey Down".
    void selection_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QRect>("selection"); // left, top, right, bottom as x, y, x2, y2
        QTest::addColumn<QPoint>("current");
        // Lines only, without range or row selection; the rows below add those options where they
        // need them.
        const int plain = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
        QTest::newRow("click") << plain << QStringList{"click 3 4"} << QRect(QPoint(3, 4), QPoint(3, 4))
                               << QPoint(3, 4);
        // Without goRangeSelect, Shift changes nothing: the cell clicked last is selected alone.
        QTest::newRow("shift-click without ranges")
            << plain << QStringList{"click 2 2", "shift 4 5"} << QRect(QPoint(4, 5), QPoint(4, 5)) << QPoint(4, 5);
        QTest::newRow("shift-click range") << (plain | goRangeSelect) << QStringList{"click 2 2", "shift 4 5"}
                                           << QRect(QPoint(2, 2), QPoint(4, 5)) << QPoint(4, 5);
        // The rectangle is put in order, with the smaller column and row first, while the current
        // cell is the one where the button was released.
        QTest::newRow("drag range backwards") << (plain | goRangeSelect) << QStringList{"drag 4 5 2 3"}
                                              << QRect(QPoint(2, 3), QPoint(4, 5)) << QPoint(2, 3);
        // The first cell clicked stays as the anchor, and the current cell moves away from it one
        // step at a time.
        QTest::newRow("shift arrows") << (plain | goRangeSelect) << QStringList{"click 2 2", "skey Down", "skey Right"}
                                      << QRect(QPoint(2, 2), QPoint(3, 3)) << QPoint(3, 3);
        // The drag ends with 3,3 current. Up moves from there to 3,2, and the range shrinks to
        // that cell.
        QTest::newRow("arrow drops the range") << (plain | goRangeSelect) << QStringList{"drag 1 1 3 3", "key Up"}
                                               << QRect(QPoint(3, 2), QPoint(3, 2)) << QPoint(3, 2);
        // The click was in column 4, but the current cell is in column 1, the first that isn't
        // fixed. The selection runs from there to the last column, 5.
        QTest::newRow("whole row") << (plain | goRowSelect) << QStringList{"click 4 3"}
                                   << QRect(QPoint(1, 3), QPoint(5, 3)) << QPoint(1, 3);
        // Down moves the whole row; Right has no effect on it.
        QTest::newRow("whole row, keys") << (plain | goRowSelect) << QStringList{"click 4 3", "key Down", "key Right"}
                                         << QRect(QPoint(1, 4), QPoint(5, 4)) << QPoint(1, 4);
        // Cell 1,1 is the first outside the fixed row and column, so neither key can leave it.
        QTest::newRow("stops at the edges") << plain << QStringList{"click 1 1", "key Up", "key Left"}
                                            << QRect(QPoint(1, 1), QPoint(1, 1)) << QPoint(1, 1);
    }
    void selection()
    {
        QFETCH(int, options);
        QFETCH(QStringList, steps);
        QFETCH(QRect, selection);
        QFETCH(QPoint, current);
        // The cells named in the steps must be in view, because the mouse needs their rectangles.
        Make(6, 8, QSize(420, 260));
        grid->SetOptions(options);
        QWidget* vp = grid->viewport();
        for (const QString& step : steps) {
            const QStringList w = step.split(' ');
            // Reads a column and a row from words i and i + 1. In "drag 4 5 2 3", at(1) is the
            // cell pressed and at(3) the one released on.
            auto at = [&](int i) { return CellCentre(*grid, w[i].toInt(), w[i + 1].toInt()); };
            if (w[0] == "click")
                QTest::mouseClick(vp, Qt::LeftButton, {}, at(1));
            else if (w[0] == "shift")
                QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(1));
            else if (w[0] == "drag") {
                QTest::mousePress(vp, Qt::LeftButton, {}, at(1));
                // Built by hand so that the event carries the held left button, which makes the
                // move a drag.
                QMouseEvent move(
                    QEvent::MouseMove, at(3), vp->mapToGlobal(at(3)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(vp, &move);
                QTest::mouseRelease(vp, Qt::LeftButton, {}, at(3));
            } else {
                const int key = w[1] == "Up" ? Qt::Key_Up
                    : w[1] == "Down"         ? Qt::Key_Down
                    : w[1] == "Left"         ? Qt::Key_Left
                                             : Qt::Key_Right;
                QTest::keyClick(grid.get(), Qt::Key(key), w[0] == "skey" ? Qt::ShiftModifier : Qt::NoModifier);
            }
        }
        const TGridRect s = grid->Selection();
        // The grid's rectangle includes its right and bottom cells, and so does a QRect made from
        // two points.
        QCOMPARE(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)), selection);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), current);
    }

    // Keys and clicks ask OnSelectCell; setting the selection by call does not.
    void currentCellRules()
    {
        Make(5, 6);
        QList<Cell> asked;
        // Refuses row 3 through the reference, and records a question whether or not the answer is
        // yes.
        grid->OnSelectCell = [&](TSortGrid*, int c, int r, bool& can) {
            asked.append({c, r});
            can = r != 3;
        };
        // The current cell starts at 1,1, so this asks for 1,2.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->Row(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Down); // row 3 refused
        QCOMPARE(grid->Row(), 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 2, 4));
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(2, 4));
        // One question for each key or click, with the refused 1,3 among them.
        QCOMPARE(asked, (QList<Cell>{Cell(1, 2), Cell(1, 3), Cell(2, 4)}));
        asked.clear();
        // Row 3 can be reached this way because nobody is asked. The bottom right corner of the
        // range becomes current.
        grid->SelectCells(1, 3, 3, 3);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 3));
        QVERIFY(asked.isEmpty());
        // Unlike SelectCells, SetRow does ask. It keeps the column, which is 3 from the call
        // before.
        grid->SetRow(5);
        QCOMPARE(asked, QList<Cell>{Cell(3, 5)});
        asked.clear();
        grid->GoToCell(0, 0); // raised to the first cell that can be current, asked once
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 1));
        QCOMPARE(asked, QList<Cell>{Cell(1, 1)});
        // Row 3 is refused again, so the current cell stays where it was.
        grid->GoToCell(2, 3); // refused
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 1));
    }

    // Dragging a column's right line in the heading row resizes it; elsewhere it selects.
    void columnSizingByDrag()
    {
        Make(4, 4);
        grid->SetOptions(grid->Options() | goColSizing);
        int changes = 0;
        grid->OnColumnWidthsChanged = [&](TSortGrid*) { ++changes; };
        QWidget* vp = grid->viewport();
        const QRect heading = grid->CellRect(1, 0);
        // One pixel beyond the heading cell's last one lies the line that can be dragged.
        const QPoint border(heading.right() + 1, heading.center().y());
        QTest::mousePress(vp, Qt::LeftButton, {}, border);
        const QPoint to = border + QPoint(20, 0);
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        // The 64 pixels a column starts with plus the 20 of the drag.
        QCOMPARE(grid->ColWidths(1), 84);
        // The number of notifications during a drag is left open; there must be at least one.
        QVERIFY(changes > 0);
        grid->SetOptions(grid->Options() & ~goColSizing);
        // The border is looked up again because the column is wider now. With the option off, a
        // press on it must leave the width alone.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(grid->CellRect(1, 0).right() + 1, heading.center().y()));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(grid->CellRect(1, 0).right() + 1, heading.center().y()));
        QCOMPARE(grid->ColWidths(1), 84);
    }

    // The focused cell is drawn plainly, the rest of the selection in highlight colours; an
    // unfocused grid highlights its current cell too.
    void selectedCellsUseHighlightColours()
    {
        Make(5, 6);
        grid->SetOptions(grid->Options() | goRangeSelect);
        // The last cell of the range, 2,2, becomes the current one and, with the grid focused, is
        // drawn in the plain colour.
        grid->SelectCells(1, 1, 2, 2);
        const QColor highlight = grid->palette().color(QPalette::Highlight);
        QImage img = Shot();
        QCOMPARE(PixelIn(img, 1, 1, QPoint(3, 3)), highlight);
        QCOMPARE(PixelIn(img, 2, 2, QPoint(3, 3)), grid->Color());
        QCOMPARE(PixelIn(img, 3, 3, QPoint(3, 3)), grid->Color());
        // The selection stays as it is; losing the focus changes just how the current cell is
        // drawn.
        grid->clearFocus();
        Flush();
        img = Shot();
        QCOMPARE(PixelIn(img, 2, 2, QPoint(3, 3)), highlight);
    }

    void pageScrollKeepsTheCurrentRowInView()
    {
        Make(7, 4000);
        // This count leaves out the fixed row, as the checks on paging show.
        const int visible = grid->VisibleRowCount();
        QVERIFY(visible > 3);
        QTest::keyClick(grid.get(), Qt::Key_PageDown);
        QCOMPARE(grid->Row(), 1 + visible);
        // The new current row is the last one in view. With 8 visible rows, PageDown goes from row
        // 1 to row 9 and the top row becomes 2.
        QCOMPARE(grid->TopRow() + visible - 1, grid->Row());
        // The scroll bar's value is the number of the top row.
        grid->verticalScrollBar()->setValue(2000);
        QCOMPARE(grid->TopRow(), 2000);
        // bottom() is the heading's last pixel; the next is the grid line, and the one after that
        // starts the first scrolling row.
        QCOMPARE(grid->CellRect(1, 2000).top(), grid->CellRect(1, 0).bottom() + 2);
    }

    void proportionalPage_data()
    {
        QTest::addColumn<QList<int>>("args"); // visible, fixed, count, min, max
        QTest::addColumn<int>("page");
        // The rows fit (max - min) * (visible + fixed) / count: 90 * 10 / 100 is 9, and 3990 * 10
        // / 4000 is 9.975, rounded to 10. The last one, 10 * 1 / 4000, is far below one and is
        // raised to 1.
        QTest::newRow("a tenth") << QList<int>{9, 1, 100, 1, 91} << 9;
        QTest::newRow("rounded") << QList<int>{10, 0, 4000, 0, 3990} << 10;
        QTest::newRow("at least one") << QList<int>{1, 0, 4000, 0, 10} << 1;
    }
    void proportionalPage()
    {
        QFETCH(QList<int>, args);
        QFETCH(int, page);
        QCOMPARE(ProportionalPage(args[0], args[1], args[2], args[3], args[4]), page);
    }

    void scrollBarPages()
    {
        Make(7, 100);
        grid->SetProportionalScrollBars(false);
        // With the option off, the page step is 0.
        QCOMPARE(grid->verticalScrollBar()->pageStep(), 0);
        grid->SetProportionalScrollBars(true);
        QScrollBar* v = grid->verticalScrollBar();
        // The expected step is worked out from the grid's own visible rows and range, so the test
        // holds whatever number of rows fits the window. The 1 and the 100 are the fixed rows and
        // the row count from Make.
        QCOMPARE(v->pageStep(), ProportionalPage(grid->VisibleRowCount(), 1, 100, v->minimum(), v->maximum()));
    }
};

QTEST_MAIN(TestSortGrid)
#include "tst_sortgrid.moc"
