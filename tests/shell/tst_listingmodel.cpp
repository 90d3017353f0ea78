// The listing as data: what each cell shows for a text-only line, a word placed in memory, a word placed
// outside it and a modified word; when a program counts as listed; which count is the longest.
#include "shell/ListingModel.h"
#include "tests/support/widgets/TestMain.h"
#include <QtTest>

class TestListingModel : public QObject {
    Q_OBJECT

    // Four lines: a remark, a word at 100 that ran, a word placed outside memory, a modified word at 3999.
    static TListingModel Sample()
    {
        TListingModel m;
        m.Reset(4);
        m.Row(1).Text = "* REMARK";
        m.Place(2, 100);
        m.Row(2).Word = "1 00 02 08 ";
        m.Row(2).Passes = 3;
        m.Row(2).Cycles = 12345;
        m.Place(3, 4000);
        m.Row(3).Word = "0 00 00 00 ";
        m.Place(4, 3999);
        m.Row(4).Modified = true;
        m.Row(4).Passes = 99999;
        return m;
    }

private slots:
    void cellsShowTheRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells"); // line, gutter, address, assembly, source, passes, cycles
        QTest::newRow("header") << 0
                                << QStringList{"Line #", "", "Address", "Assembly", "Source Code", "Passes", "Cycles"};
        QTest::newRow("text only") << 1 << QStringList{"1", "", "", "", "* REMARK", "", ""};
        QTest::newRow("placed in memory") << 2 << QStringList{"2", "", "100", "1 00 02 08 ", "", "3", "12345"};
        QTest::newRow("placed outside memory") << 3 << QStringList{"3", "", "4000", "0 00 00 00 ", "", "", ""};
        QTest::newRow("modified") << 4 << QStringList{"4", "Mod", "3999", "", "", "99999", "0"};
        QTest::newRow("past the end") << 5 << QStringList{"", "", "", "", "", "", ""};
    }
    void cellsShowTheRows()
    {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        const TListingModel m = Sample();
        QStringList shown;
        for (int c = 0; c < TListingModel::ColumnCount; ++c)
            shown << m.CellText(c, row);
        QCOMPARE(shown, cells);
    }

    void addressesAndRowsFindEachOther()
    {
        const TListingModel m = Sample();
        QCOMPARE(m.RowOfAddress(100), 2);
        QCOMPARE(m.RowOfAddress(3999), 4);
        QCOMPARE(m.RowOfAddress(4000), -1);
        QCOMPARE(m.RowOfAddress(-1), -1);
        QCOMPARE(m.AddressOfRow(2), 100);
        QCOMPARE(m.AddressOfRow(1), -1);
        QCOMPARE(m.AddressOfRow(3), -1); // no memory cell behind it
        QCOMPARE(m.AddressOfRow(0), -1);
        QCOMPARE(m.AddressOfRow(9), -1);
    }

    void aProgramIsListedUntilCleared()
    {
        TListingModel m = Sample();
        QVERIFY(m.Listed());
        m.Clear();
        QVERIFY(!m.Listed());
        QCOMPARE(m.RowCount(), 2);
        QCOMPARE(m.RowOfAddress(100), -1);
        m.Reset(0); // an empty program: one blank row
        QVERIFY(!m.Listed());
        QCOMPARE(m.RowCount(), 2);
    }

    void theLongestCountIsTheFirstOfItsLength()
    {
        TListingModel m = Sample();
        int row = -1;
        QCOMPARE(m.LongestCount(TListingModel::colPasses, row), 5);
        QCOMPARE(row, 4);
        QCOMPARE(m.LongestCount(TListingModel::colCycles, row), 5);
        QCOMPARE(row, 2);
        m.Reset(2);
        QCOMPARE(m.LongestCount(TListingModel::colCycles, row), 0);
        QCOMPARE(row, 0);
    }
};

VORTIK_TEST_MAIN(TestListingModel)
#include "tst_listingmodel.moc"
