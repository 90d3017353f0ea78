// The texts of the value tooltips: a word with its sign, bytes and float
// value, and the symbol found around a character of a line.
#include "mixwidgets/ValueTips.h"
#include "model/MIXWord.h"

#include "tests/support/widgets/TestMain.h"
#include <QtTest>

namespace {

// Packs up to five 6-bit bytes, the first into the highest bits: the shifts run 24, 18, 12, 6, 0,
// so {0, 0, 0, 0, 5} gives 5. Each byte must lie in 0 to 63, since a larger one would spill into
// its neighbour, and a sixth byte would make the shift negative, which is undefined.
std::uint32_t Word(bool Negative, std::initializer_list<int> Bytes)
{
    std::uint32_t bits = Negative ? TMIXWord::SignBit : 0;
    int shift = 24;
    for (const int b : Bytes) {
        bits |= static_cast<std::uint32_t>(b) << shift;
        shift -= 6;
    }
    return bits;
}

} // namespace

// Qt Test runs the slot ending in _data first, then the slot of the same name once for each row. A
// Q_OBJECT class declared in a .cpp file needs its moc output included at the end of that file.
class TestValueTips : public QObject {
    Q_OBJECT
private slots:
    void wordsShowTheirSignBytesAndValue_data()
    {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<bool>("showFloat");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("tip");
        QTest::newRow("plus zero") << Word(false, {0, 0, 0, 0, 0}) << false << "+ 0 0 0 0 0 = +0"
                                   << "Decimal: +0";
        QTest::newRow("minus zero") << Word(true, {0, 0, 0, 0, 0}) << false << "- 0 0 0 0 0 = -0"
                                    << "Decimal: -0";
        QTest::newRow("five") << Word(false, {0, 0, 0, 0, 5}) << false << "+ 0 0 0 0 5 = +5"
                              << "Decimal: +5";
        QTest::newRow("the largest negative")
            << Word(true, {63, 63, 63, 63, 63}) << false << "- 63 63 63 63 63 = -1073741823"
            << "Decimal: -1073741823";
        // Excess-32 exponent 33, fraction one half: 64 * 0.5.
        QTest::newRow("a float") << Word(false, {33, 32, 0, 0, 0}) << true << "+ 33 32 0 0 0 = +562036736"
                                 << "Decimal: +562036736\nFloat: 32";
        // The magnitude is 31 * 2^24 + 16 * 2^18 = 524288000. Read as a float, the exponent is 31
        // - 32 = -1 and the fraction 16 / 64, hence 0.25 / 64.
        QTest::newRow("a negative float") << Word(true, {31, 16, 0, 0, 0}) << true << "- 31 16 0 0 0 = -524288000"
                                          << "Decimal: -524288000\nFloat: -0.00390625";
    }
    void wordsShowTheirSignBytesAndValue()
    {
        QFETCH(quint32, bits);
        QFETCH(bool, showFloat);
        // QTEST looks up the expected value in the named column itself, so only the inputs are
        // fetched.
        QTEST(WordBytesText(bits), "bytes");
        QTEST(WordValueTip(bits, showFloat), "tip");
    }

    void symbolsAreFoundAroundACharacter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("first letter") << "LOOP DEC1 1" << 0 << "LOOP";
        QTest::newRow("last letter") << "LOOP DEC1 1" << 3 << "LOOP";
        // Index 8 is the digit of DEC1, which counts because letters stand in the same run; the
        // lone 1 at index 10 is a number and gives an empty text.
        QTest::newRow("a mnemonic with a digit") << "LOOP DEC1 1" << 8 << "DEC1";
        QTest::newRow("a blank") << "LOOP DEC1 1" << 4 << "";
        QTest::newRow("a number") << "LOOP DEC1 1" << 10 << "";
        QTest::newRow("in an expression") << " LDA BUF+3(1:2)" << 6 << "BUF";
        QTest::newRow("a digit of a name") << " ST1 X2Y" << 6 << "X2Y";
        QTest::newRow("before the line") << "LOOP" << -1 << "";
        QTest::newRow("past the line") << "LOOP" << 4 << "";
        QTest::newRow("an empty line") << "" << 0 << "";
    }
    void symbolsAreFoundAroundACharacter()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QTEST(SymbolAt(line, index), "symbol");
    }
};

VORTIK_TEST_MAIN(TestValueTips)
#include "tst_valuetips.moc"
