/*
 * Fills the data table of the test function that calls it, pairing a typed text with the records
 * expected from it.
 */
#include "tests/support/widgets/TextRecords.h"
#include <QString>
#include <QTest>

void AddTextRecordRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TLines>("lines");
    QTest::newRow("empty") << "" << TLines{};
    QTest::newRow("one line") << "A" << TLines{"A"};
    QTest::newRow("line break after the last line") << "A\n" << TLines{"A"};
    QTest::newRow("two lines") << "A\nB" << TLines{"A", "B"};
    // A break ends a line: alone it makes one empty record, whereas empty text makes none.
    QTest::newRow("one empty line") << "\n" << TLines{""};
    QTest::newRow("empty line at the end") << "A\n\n" << TLines{"A", ""};
    QTest::newRow("empty lines in front") << "\n\nB" << TLines{"", "", "B"};
    QTest::newRow("blanks are kept") << "  X  \n" << TLines{"  X  "};
}
