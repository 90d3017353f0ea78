// The grid's whole-grid operations: sorting and restoring, searching, loading and saving,
// rearranging rows and columns, in-place editing with validation.
#include "controls/SortGrid.h"

#include "controls/NumberText.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A grid with one heading row "h0|h1|..." and one data row per line of Rows ("a|b").
std::unique_ptr<TSortGrid> GridOf(const QStringList& Rows)
{
    // The heading line lands in the default fixed row, and with no fixed columns column 0 is
    // ordinary data, so the tests can sort by column 0 and read tags from column 1.
    auto g = std::make_unique<TSortGrid>();
    g->SetFixedCols(0);
    QStringList lines{QStringLiteral("h0|h1")};
    lines += Rows;
    g->SetItems(lines);
    return g;
}

// Starts at the first row below the fixed ones, so the heading is left out and index 0 of the
// result is the first data row.
QStringList Column(const TSortGrid& G, int Col)
{
    QStringList out;
    for (int r = G.FixedRows(); r < G.RowCount(); ++r)
        out << G.Cells(Col, r);
    return out;
}

// Unlike Column, this takes in the fixed rows and columns too, so one comparison covers the whole
// grid, empty cells included.
QStringList Lines(const TSortGrid& G)
{
    QStringList out;
    G.SaveToStrings(out, QLatin1Char('|'));
    return out;
}

// Shows an editable grid whose cell (1, 1) holds "old", focused for typing.
bool ShowEditable(TSortGrid& g)
{
    // The option is added to those already set. Cell (1, 1) is the first data cell of a default
    // grid, which has one fixed row and one fixed column.
    g.SetOptions(g.Options() | goEditing);
    g.SetCells(1, 1, QStringLiteral("old"));
    g.show();
    // Failure is handed back as a bool because QVERIFY returns without a value and so cannot be
    // used here; callers wrap the call in QVERIFY themselves.
    if (!QTest::qWaitForWindowExposed(&g))
        return false;
    g.activateWindow();
    g.setFocus();
    return true;
}

} // namespace

// Qt Test runs each private slot as a test, feeding it the rows of the slot with the same name
// plus _data, if there is one. The class has no fields: each test builds its own grid, so the
// order of tests does not matter.
class TestSortGridRows : public QObject {
    Q_OBJECT
private slots:
    void sortConvert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("date");
        QTest::newRow("integer") << "10" << true << false;
        QTest::newRow("fraction, blanks") << " -2.5 " << true << false;
        QTest::newRow("exponent") << "1e3" << true << false;
        QTest::newRow("word") << "x" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("infinity is not a number here") << "inf" << false << false;
        QTest::newRow("ISO date") << "2024-03-01" << false << true;
        QTest::newRow("date and time") << "1/3/2024 13:45" << false << true;
        QTest::newRow("time") << "13:45:10" << false << true;
        QTest::newRow("no date") << "2024-13-45" << false << false;
    }
    void sortConvert()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, date);
        // Only the return values are checked; v merely receives the converted result of both
        // calls.
        double v = 0;
        QCOMPARE(TryTextToFloat(text, v), number);
        QCOMPARE(TryTextToDateTime(text, v), date);
    }

    // Rows are "key|tag": the tags show where each row went.
    void sortByColumn_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("detected");
        // As text "10" sorts before "9" and "x" comes last, giving tags 3, 2, 1. A numeric order
        // would have put 9 before 10.
        QTest::newRow("one text is no number: alphabetic")
            << QStringList{"x|1", "9|2", "10|3"} << int(sortAutomatic) << false << false << QStringList{"3", "2", "1"}
            << int(sortAlphabetic);
        QTest::newRow("numbers") << QStringList{"10|1", "9|2", "-1.5|3"} << int(sortAutomatic) << false << false
                                 << QStringList{"3", "2", "1"} << int(sortNumeric);
        // ISO dates sort the same way as plain text, so the order alone would not prove that dates
        // were recognised; the detected style does.
        QTest::newRow("dates") << QStringList{"2024-03-01|1", "2023-12-31|2", "2024-01-15|3"} << int(sortAutomatic)
                               << false << false << QStringList{"2", "3", "1"} << int(sortDateTime);
        // The two b rows keep the order 1, 3 and the two a rows 2, 4. Simply reversing an
        // ascending result would give 3, 1, 4, 2 instead.
        QTest::newRow("descending keeps ties in row order")
            << QStringList{"b|1", "a|2", "b|3", "a|4"} << int(sortAlphabetic) << true << false
            << QStringList{"1", "3", "2", "4"} << int(sortAlphabetic);
        // A and a count as equal, so they stay in row order, 2 before 3, ahead of b.
        QTest::newRow("case folded") << QStringList{"b|1", "A|2", "a|3"} << int(sortAlphabetic) << false << false
                                     << QStringList{"2", "3", "1"} << int(sortAlphabetic);
        // B is code 66, a is 97 and b is 98, hence tags 3, 2, 1.
        QTest::newRow("case sensitive: by character code")
            << QStringList{"b|1", "a|2", "B|3"} << int(sortAlphabetic) << false << true << QStringList{"3", "2", "1"}
            << int(sortAlphabetic);
        // Here the requested and the detected style differ: detection falls back to alphabetic
        // because of "x", while the forced numeric sort leaves "x" first and still orders 1 before
        // 3.
        QTest::newRow("numeric with a stray text stays put")
            << QStringList{"x|1", "3|2", "1|3"} << int(sortNumeric) << false << false << QStringList{"1", "3", "2"}
            << int(sortAlphabetic);
    }
    void sortByColumn()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, style);
        QFETCH(bool, descending);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, tags);
        QFETCH(int, detected);
        auto g = GridOf(rows);
        // Detection runs on the unsorted rows and does not depend on the style requested below.
        QCOMPARE(int(g->DetectSortStyle(0)), detected);
        TSortOptions o;
        o.SortStyle = TSortStyle(style);
        o.SortDirection = descending ? sortDescending : sortAscending;
        o.CaseSensitive = caseSensitive;
        g->SortByColumn(0, o);
        QCOMPARE(Column(*g, 1), tags);
        // The heading must not be sorted in with the data.
        QCOMPARE(g->Cells(0, 0), QStringLiteral("h0"));
    }

    void customSortAndEvents()
    {
        auto g = GridOf({"aaa|1", "b|2", "cc|3"});
        QStringList log;
        // The options arrive by reference, so the handler can replace the caller's defaults just
        // before sorting. Comparing by length gives b, cc, aaa, tags 2, 3, 1; alphabetic order
        // would have left the rows as they were.
        g->OnBeginSort = [&](TSortGrid*, int col, TSortOptions& o) {
            log << QStringLiteral("begin %1").arg(col);
            o.SortStyle = sortCustom;
            o.CompareProc = [](const QString& a, const QString& b) { return int(a.size()) - int(b.size()); };
        };
        g->OnEndSort = [&](TSortGrid*, int col) { log << QStringLiteral("end %1").arg(col); };
        g->SortByColumn(0, TSortOptions{});
        QCOMPARE(Column(*g, 1), (QStringList{"2", "3", "1"}));
        QCOMPARE(log, (QStringList{"begin 0", "end 0"}));
    }

    void restoreOrderPutsRowsBackAndTheCurrentCellFollows()
    {
        auto g = GridOf({"c|1", "a|2", "b|3"});
        // The current cell must follow its row's content, not its index: "c" goes from row 1 to
        // row 3 on sorting and back to row 1 on restoring.
        g->SetRow(1); // "c"
        g->SortByColumn(0, TSortOptions{});
        QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
        QCOMPARE(g->Row(), 3);
        QVERIFY(g->OrderListValid());
        g->RestoreOrder();
        QCOMPARE(Column(*g, 0), (QStringList{"c", "a", "b"}));
        QCOMPARE(g->Row(), 1);
        // Restoring uses up the remembered order, so a new sort is needed before the rows can be
        // restored again.
        QVERIFY(!g->OrderListValid());

        g->SortByColumn(0, TSortOptions{});
        // An extra row makes the remembered order no longer fit the grid. The rows therefore stay
        // sorted, with the new empty one last.
        g->SetRowCount(g->RowCount() + 1);
        g->RestoreOrder(); // the rows changed since: nothing happens
        QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c", ""}));
    }

    void sortNeedsTwoDataRows()
    {
        auto g = GridOf({"b|1"});
        bool began = false;
        g->OnBeginSort = [&](TSortGrid*, int, TSortOptions&) { began = true; };
        // With a single data row the sort stops before OnBeginSort, so handlers are not called for
        // nothing.
        g->SortByColumn(0, TSortOptions{});
        QVERIFY(!began);
    }

    // A click on a heading sorts ascending, a right click descending, both case-sensitive.
    void clickSorting()
    {
        auto g = GridOf({"b|1", "c|2", "a|3"});
        g->resize(300, 200);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        g->setFocus();
        TSortOptions seen;
        g->OnClickSort = [&](TSortGrid*, int, int, TSortOptions& o) { seen = o; };
        // The point is in viewport coordinates, which is why the clicks below go to the viewport
        // and not to the grid widget.
        const QPoint heading = g->CellRect(0, 0).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, heading);
        QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
        QVERIFY(seen.CaseSensitive);
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, heading);
        QCOMPARE(Column(*g, 0), (QStringList{"c", "b", "a"}));
        QCOMPARE(seen.SortDirection, sortDescending);
        // A plain left click would sort ascending again; with Shift held the descending order must
        // remain.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, heading);
        QCOMPARE(Column(*g, 0), (QStringList{"c", "b", "a"}));
        g->SetClickSorting(false);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, heading);
        QCOMPARE(Column(*g, 0), (QStringList{"c", "b", "a"}));
    }

    void findText()
    {
        auto g = GridOf({"x|ABC", "abc|y"});
        int c = -1, r = -1;
        // Ignoring case, both "ABC" at (1, 1) and "abc" at (0, 2) match. A search going row by row
        // would have found (1, 1) first.
        QVERIFY(g->FindText(QStringLiteral("abc"), c, r));
        QCOMPARE(QPoint(c, r), QPoint(0, 2)); // column 0 is searched first
        // Heading cells are searched too, and an upper-case search text finds a lower-case cell.
        QVERIFY(g->FindText(QStringLiteral("H1"), c, r));
        QCOMPARE(QPoint(c, r), QPoint(1, 0));
        // A cell matches only as a whole: "ab" is just the beginning of "abc".
        QVERIFY(!g->FindText(QStringLiteral("ab"), c, r));
    }

    void loadSaveRoundTrip()
    {
        // Empty cells stand in the middle, at the end and throughout a row, the places where
        // splitting and joining could lose a column.
        const QStringList lines{"Line #||Address", "1|x|", "||"};
        TSortGrid g;
        g.LoadFromStrings(lines, QLatin1Char('|'));
        QCOMPARE(Lines(g), lines);
        QStringList tabbed;
        g.SaveToStrings(tabbed, QLatin1Char('\t'));
        TSortGrid h;
        h.LoadFromStrings(tabbed, QLatin1Char('\t'));
        QCOMPARE(Lines(h), lines);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("grid.txt"));
        // The euro sign does not exist in Latin-1, so a file saved in that encoding could not give
        // both of these texts back.
        g.SetCells(1, 1, QStringLiteral("caf\u00e9"));
        g.SetCells(0, 1, QString::fromUtf8("\u20ac 5"));
        QVERIFY(g.SaveToFile(file));
        TSortGrid k;
        QVERIFY(k.LoadFromFile(file));
        QCOMPARE(Lines(k), Lines(g));
        // A failed load reports false and keeps the previous contents.
        QVERIFY(!k.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(Lines(k), Lines(g));
        QVERIFY(!g.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/grid.txt"))));

        // Every kind of line end a text file may hold is one row break, as the
        // rest of the program reads text files.
        QFile mixed(dir.filePath(QStringLiteral("ends.txt")));
        // Opened without the Text flag, so Qt writes the line ends below byte for byte on every
        // platform.
        QVERIFY(mixed.open(QIODevice::WriteOnly));
        // The pairs \r\n and \n\r each count as one break; taking \n\r as two would add an empty
        // row between b and c. The last line has no line end and is still a row.
        mixed.write("a|1\r\nb|2\n\rc|3\rd|4\ne|5");
        mixed.close();
        QVERIFY(k.LoadFromFile(mixed.fileName()));
        QCOMPARE(Lines(k), QStringList({"a|1", "b|2", "c|3", "d|4", "e|5"}));
    }

    void loadingSizesTheGrid()
    {
        TSortGrid g; // one fixed row and column by default
        // Loading nothing still leaves the fixed row and one data row.
        g.LoadFromStrings({}, QLatin1Char('|'));
        QCOMPARE(g.RowCount(), 2);
        // The widest line sets the number of columns, and shorter lines are filled up with empty
        // cells.
        g.LoadFromStrings({"a", "b|c|d", "e"}, QLatin1Char('|'));
        QCOMPARE(g.ColCount(), 3);
        QCOMPARE(g.RowCount(), 3);
        QCOMPARE(Lines(g), (QStringList{"a||", "b|c|d", "e||"}));
    }

    // Operations on rows 0..3 of a one-column grid holding "0".."3"; the result as one string.
    void rearrange_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("rows");
        // Row 1 is taken out, rows 2 and 3 close up, and it lands at index 3: 0231.
        QTest::newRow("move down") << "move" << 1 << 3 << "0231";
        QTest::newRow("move up") << "move" << 3 << 1 << "0312";
        QTest::newRow("swap") << "swap" << 1 << 3 << "0321";
        // Row 0 is the default fixed row, so fixed rows can be swapped like the others.
        QTest::newRow("swap reversed") << "swap" << 3 << 0 << "3120";
        QTest::newRow("swap itself") << "swap" << 2 << 2 << "0123";
        // The second index is unused for insert and delete. The new empty row shows as a blank in
        // the result.
        QTest::newRow("insert") << "insert" << 2 << 0 << "01 23";
        QTest::newRow("delete") << "delete" << 1 << 0 << "023";
        QTest::newRow("move out of range") << "move" << 1 << 9 << "0123";
    }
    void rearrange()
    {
        QFETCH(QString, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, rows);
        TSortGrid g;
        g.SetFixedCols(0);
        g.SetItems({"0", "1", "2", "3"});
        // Each event must fire once, with the row's index, for its own operation; moving and
        // swapping must leave both lists empty.
        QList<int> inserted, deleted;
        g.OnRowInsert = [&](TSortGrid*, int i) { inserted << i; };
        g.OnRowDelete = [&](TSortGrid*, int i) { deleted << i; };
        if (op == "move")
            g.MoveRow(a, b);
        else if (op == "swap")
            g.SwapRows(a, b);
        else if (op == "insert")
            g.InsertRow(a);
        else
            g.DeleteRow(a);
        QString out;
        for (int r = 0; r < g.RowCount(); ++r)
            out += g.Cells(0, r).isEmpty() ? QStringLiteral(" ") : g.Cells(0, r);
        QCOMPARE(out, rows);
        QCOMPARE(inserted, op == "insert" ? QList<int>{a} : QList<int>{});
        QCOMPARE(deleted, op == "delete" ? QList<int>{a} : QList<int>{});
        // An inserted row becomes the current one.
        if (op == "insert")
            QCOMPARE(g.Row(), a);
    }

    void columnsRearrange()
    {
        TSortGrid g;
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        g.SetItems({"a|b|c"});
        g.SwapColumns(0, 2);
        QCOMPARE(Lines(g), QStringList{"c|b|a"});
        g.InsertColumn(1);
        QCOMPARE(Lines(g), QStringList{"c||b|a"});
        // As with rows, the inserted column becomes the current one.
        QCOMPARE(g.Col(), 1);
        g.DeleteColumn(0);
        QCOMPARE(Lines(g), QStringList{"|b|a"});
    }

    void extendedKeys()
    {
        TSortGrid g;
        g.SetItems({"h|h", "r|1", "r|2"});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(g.RowCount(), 3); // off by default
        g.SetExtendedKeys(true);
        QTest::keyClick(&g, Qt::Key_Down);
        // The current row is 2 after Key_Down, so the empty row goes in there and "r|2" moves down
        // to row 3.
        QTest::keyClick(&g, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(Lines(g), (QStringList{"h|h", "r|1", "|", "r|2"}));
        // The first key removes the empty row, the second "r|2", which had moved up into its
        // place.
        QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Lines(g), (QStringList{"h|h", "r|1"}));
        QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier); // the last data row stays
        QCOMPARE(g.RowCount(), 2);
        // With Shift the same key inserts a column, at the current column 1, right after the fixed
        // one.
        QTest::keyClick(&g, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Lines(g), (QStringList{"h||h", "r||1"}));
    }

    // Indices outside the grid are ignored; counts are kept sane.
    void badIndicesChangeNothing()
    {
        TSortGrid g;
        g.SetItems({"a|b", "c|d"});
        const QStringList before = Lines(g);
        g.SetCells(-1, 0, QStringLiteral("x"));
        g.SetCells(2, 1, QStringLiteral("x"));
        // One bad index is enough to cancel a call, be it the source, as here, or the target, as
        // in the next call.
        g.MoveRow(-1, 1);
        g.MoveColumn(0, 7);
        g.SwapRows(0, 9);
        g.DeleteRow(5);
        g.DeleteColumn(-2);
        g.InsertRow(-1);
        g.InsertColumn(9);
        g.SortByColumn(7, TSortOptions{});
        g.AutoSizeCol(-1);
        g.SetColWidths(9, 10);
        g.SetRowHeights(-1, 10);
        // Two fixed rows would leave no data row in this grid of two, so the call is ignored.
        // Lines cannot show that, but the selection checked below can: it must still begin at row
        // 1.
        g.SetFixedRows(2);
        g.SetFixedCols(-1);
        QCOMPARE(Lines(g), before);
        QCOMPARE(g.Cells(5, 5), QString());
        QCOMPARE(g.ColWidths(9), 0);
        // The selection is clipped to the data cells, and (1, 1) is the only one.
        g.SelectCells(-5, -5, 99, 99);
        QCOMPARE(g.Selection(), (TGridRect{1, 1, 1, 1}));
        // A count below one becomes one, and the fixed row gives way so that a data row remains.
        // Columns behave alike, and the current cell must end up inside what is left.
        g.SetRowCount(-3);
        QCOMPARE(g.RowCount(), 1);
        QCOMPARE(g.FixedRows(), 0);
        g.SetColCount(0);
        QCOMPARE(g.ColCount(), 1);
        QCOMPARE(g.FixedCols(), 0);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(0, 0));
    }

    // Typing into a cell and pressing Enter asks OnCellValidate; a refusal restores the old
    // text unless the handler supplied one.
    void validation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("handlerValue"); // empty: leave the value alone
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("result");
        QTest::newRow("accepted") << "42"
                                  << "" << true << "42";
        QTest::newRow("corrected") << "42"
                                   << "43" << true << "43";
        // The handler leaves the typed 42 in place but refuses it, so the old text returns. In the
        // next row its own "0" is kept despite the refusal.
        QTest::newRow("refused") << "42"
                                 << "" << false << "old";
        QTest::newRow("refused with a text") << "42"
                                             << "0" << false << "0";
    }
    void validation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, handlerValue);
        QFETCH(bool, valid);
        QFETCH(QString, result);
        TSortGrid g;
        QVERIFY(ShowEditable(g));
        QStringList seen;
        // v comes in holding the typed text. Both v and ok are references, through which the
        // handler answers the grid.
        g.OnCellValidate = [&](TSortGrid*, int c, int r, QString& v, bool& ok) {
            seen << QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(v);
            if (!handlerValue.isEmpty())
                v = handlerValue;
            ok = valid;
        };
        QTest::keyClicks(&g, typed); // typing opens the in-place editor
        QVERIFY(g.EditorMode());
        // Once open, the editor is a child widget of the grid and holds the focus, so Return is
        // sent to it and not to the grid.
        QLineEdit* editor = g.findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!g.EditorMode());
        QCOMPARE(seen, QStringList{QStringLiteral("1,1 ") + typed});
        QCOMPARE(g.Cells(1, 1), result);
        QTest::keyClick(&g, Qt::Key_Return); // nothing changed since: no new question
        QCOMPARE(seen.size(), 1);
    }

    void escapeTakesBackTheTyping()
    {
        TSortGrid g;
        QVERIFY(ShowEditable(g));
        // F2 opens the editor on the existing text, so typing adds to "old", whereas typing
        // straight into the grid replaces it.
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* editor = g.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("er"));
        // The cell takes on the text while it is being typed, so Escape has to put the old text
        // back, not just close the editor.
        QCOMPARE(g.Cells(1, 1), QStringLiteral("older"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(g.Cells(1, 1), QStringLiteral("old"));
        QVERIFY(!g.EditorMode());
    }

    // Delete, as the X11 and Wayland keyboards send it (with the character DEL), is no typing.
    void deleteTypesNothing()
    {
        TSortGrid g;
        QVERIFY(ShowEditable(g));
        QString seen;
        g.OnKeyPress = [&](TSortGrid*, QChar& key) { seen += key; };
        // Sent through sendKeyEvent so that the event carries the character DEL (127) as its text.
        // Neither the editor nor OnKeyPress may take it for typed input.
        QTest::sendKeyEvent(QTest::Click, &g, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
        QVERIFY(!g.EditorMode());
        QCOMPARE(g.Cells(1, 1), QStringLiteral("old"));
        QCOMPARE(seen, QString());
    }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestSortGridRows)
#include "tst_sortgrid_rows.moc"
