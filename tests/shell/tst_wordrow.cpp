// Words written into grid rows, and the highlight colours chosen for the display.
#include "controls/SortGrid.h"
#include "shell/WordRow.h"
#include "model/MIXWord.h"

#include <QtTest>

// Two table-driven tests: one writes a word into a row of a grid and reads the cells back, the
// other sets the global highlight colours for a display depth and compares them with the pale or
// the pure set. The grid and the word are local to each row; the colours are shared by the
// process, so that test saves them first and puts them back at the end.
class TestWordRow : public QObject {
    Q_OBJECT
private slots:
    void showWordInRow_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("cells");
        QTest::newRow("+0") << 0 << false << "+ 0 0 0 0 0";
        // An int has no minus zero, so the flag asks for the sign apart from the value.
        QTest::newRow("-0") << 0 << true << "- 0 0 0 0 0";
        // A byte holds 0 to 63, so 64 carries: 1 in the fourth byte, 0 in the fifth.
        QTest::newRow("64") << 64 << false << "+ 0 0 0 1 0";
        QTest::newRow("-1") << -1 << false << "- 0 0 0 0 1";
        QTest::newRow("largest") << (1 << 30) - 1 << false << "+ 63 63 63 63 63";
        // The factors are 64 to the powers 4, 3, 2 and 1, so each byte gets its own digit and a
        // swapped pair would show.
        QTest::newRow("bytes in order") << -(1 * 16777216 + 2 * 262144 + 3 * 4096 + 4 * 64 + 5) << false
                                        << "- 1 2 3 4 5";
    }
    void showWordInRow()
    {
        QFETCH(int, value);
        QFETCH(bool, negative);
        QFETCH(QString, cells);
        TMIXWord w;
        w.SetValue(value);
        // Field 0:0 is the sign alone; the bytes stay zero.
        if (negative)
            w.SetField(0, 0, -1);
        TSortGrid g;
        g.SetColCount(8);
        // The word takes six cells, columns 1 to 6; this one lies just past them and must survive.
        g.SetCells(7, 2, QStringLiteral("keep"));
        ShowWordInRow(&g, 1, 2, w);
        QStringList row;
        for (int c = 1; c <= 6; ++c)
            row << g.Cells(c, 2);
        QCOMPARE(row.join(' '), cells);
        QCOMPARE(g.Cells(0, 2), QString());
        QCOMPARE(g.Cells(7, 2), QStringLiteral("keep"));
    }

    void highlightColors_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("palette");
        QTest::newRow("true colour") << 24 << false;
        QTest::newRow("32 bits") << 32 << false;
        QTest::newRow("high colour") << 16 << false;
        QTest::newRow("256 colours") << 8 << true;
        QTest::newRow("16 colours") << 4 << true;
    }
    void highlightColors()
    {
        QFETCH(int, depth);
        QFETCH(bool, palette);
        const TMIXColor normal[] = {CurrentLocationColor, BreakpointColor, LockedCellColor};
        ChooseHighlightColors(depth);
        QCOMPARE(ToQColor(CurrentLocationColor), palette ? QColor(0, 255, 0) : QColor(170, 255, 170));
        QCOMPARE(ToQColor(BreakpointColor), palette ? QColor(255, 0, 0) : QColor(255, 170, 170));
        QCOMPARE(ToQColor(LockedCellColor), palette ? QColor(192, 192, 192) : QColor(238, 238, 238));
        CurrentLocationColor = normal[0];
        BreakpointColor = normal[1];
        LockedCellColor = normal[2];
    }
};

QTEST_MAIN(TestWordRow)
#include "tst_wordrow.moc"
