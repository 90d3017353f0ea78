/*
 * Pins down the text rules that the rest of the model builds on: the 64-character code table, the
 * preparation of a typed line, the forms of symbols and numbers, and the texts made from
 * instructions, durations and floats. Most rules are tables of cases fed to a parameterised test,
 * with single tests for errors and odd input. The highlight colours are the exception: they are
 * global variables, so their test has to put back what it changes.
 */
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXLimits.h"
#include "model/MIXWord.h"
#include "support/core/Words.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Gives the message PrepareLine raises for the text, so that the tests can compare whole messages.
std::string PrepareError(const std::string& text)
{
    return ErrorOf([&] { PrepareLine(text, MIXTabWidth); });
}

// n must not be negative: the cast would turn it into a huge count, and std::string would throw.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

} // namespace

struct CodeCase {
    int code;
    char c;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CodeCase; without it a failing case would be shown as raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << "code " << c.code << ' ' << c.c; }

class CharacterCodes : public testing::TestWithParam<CodeCase> { };

TEST_P(CharacterCodes, CodeAndCharacterMatch)
{
    EXPECT_EQ(MIXCharCode(GetParam().c), GetParam().code);
    EXPECT_EQ(MIXCodeChar(GetParam().code), GetParam().c);
}

// The letter and digit runs are checked at their ends only (A-I at 1 to 9, J-R at 11 to 19, S-Z at
// 22 to 29, digits at 30 to 39), the characters between and after them one by one. '\xA2' and
// '\xAC' are single Latin-1 bytes, not UTF-8.
INSTANTIATE_TEST_SUITE_P(Table, CharacterCodes,
    testing::Values(CodeCase{0, ' '}, CodeCase{1, 'A'}, CodeCase{9, 'I'}, CodeCase{10, '~'}, CodeCase{11, 'J'},
        CodeCase{19, 'R'}, CodeCase{20, '|'}, CodeCase{21, '_'}, CodeCase{22, 'S'}, CodeCase{29, 'Z'},
        CodeCase{30, '0'}, CodeCase{39, '9'}, CodeCase{40, '.'}, CodeCase{41, ','}, CodeCase{42, '('},
        CodeCase{43, ')'}, CodeCase{44, '+'}, CodeCase{45, '-'}, CodeCase{46, '*'}, CodeCase{47, '/'},
        CodeCase{48, '='}, CodeCase{49, '$'}, CodeCase{50, '<'}, CodeCase{51, '>'}, CodeCase{52, '@'},
        CodeCase{53, ';'}, CodeCase{54, ':'}, CodeCase{55, '\''}, CodeCase{56, '"'}, CodeCase{57, '%'},
        CodeCase{58, '&'}, CodeCase{59, '#'}, CodeCase{60, '\xA2'}, CodeCase{61, '!'}, CodeCase{62, '\xAC'},
        CodeCase{63, '?'}),
    TCaseName());

// Each byte with a code must come back from that code, so no two bytes can share one.
TEST(CharacterSet, EveryCodeHasOneCharacterAndOthersHaveNone)
{
    int withCode = 0;
    for (int b = 0; b < 256; ++b) {
        int code = MIXCharCode(static_cast<char>(b));
        if (code >= 0) {
            ++withCode;
            // Where char is signed, bytes from 128 up are negative, so the cast is needed before
            // comparing with b.
            EXPECT_EQ(static_cast<unsigned char>(MIXCodeChar(code)), b);
        }
    }
    EXPECT_EQ(withCode, 64);
    // Lower case has no code of its own; a line gets its capitals from PrepareLine.
    for (char c : {'a', '[', '\t', '\r', '\n', '\0', '\xE9', '`', '^'})
        EXPECT_EQ(MIXCharCode(c), -1) << int(c);
    EXPECT_THROW(MIXCodeChar(64), EMIXRTError);
    EXPECT_THROW(MIXCodeChar(-1), EMIXRTError);
}

struct PrepareCase {
    std::string text, prepared;
};

void PrintTo(const PrepareCase& c, std::ostream* os)
{
    for (const char ch : c.text)
        *os << (ch == '\t' ? " TAB " : std::string(1, ch));
}

class Prepare : public testing::TestWithParam<PrepareCase> { };

// A tab fills up to the next multiple of 12: after START, 5 characters, it becomes 7 blanks. After
// an ALF that follows a blank it becomes a single blank instead, while an ALF at the very start of
// the line gets the usual 9.
TEST_P(Prepare, UpperCasesAndExpandsTabs) { EXPECT_EQ(PrepareLine(GetParam().text, 12), GetParam().prepared); }

INSTANTIATE_TEST_SUITE_P(Lines, Prepare,
    testing::Values(PrepareCase{"", ""}, PrepareCase{"lda", "LDA"}, PrepareCase{"a\tb", "A" + Blanks(11) + "B"},
        PrepareCase{"START\tLDA\t1000", "START" + Blanks(7) + "LDA" + Blanks(9) + "1000"},
        PrepareCase{"ABCDEFGHIJKL\tX", "ABCDEFGHIJKL" + Blanks(12) + "X"}, // at a tab stop: a full width
        PrepareCase{"\t\t", Blanks(24)}, PrepareCase{"X ALF\tHELLO", "X ALF HELLO"},
        PrepareCase{"x alf\thello", "X ALF HELLO"}, PrepareCase{"ALF\tHELLO", "ALF" + Blanks(9) + "HELLO"},
        PrepareCase{"X\tALF\tHELLO", "X" + Blanks(11) + "ALF HELLO"}, // the expanded tab is the blank
        PrepareCase{" \"%&#\xA2!\xAC?~|_", " \"%&#\xA2!\xAC?~|_"}),
    TCaseName());

// The literals need care: a text with a NUL is built with its length, or it would end there, and
// the 1 after \xAC stands in a literal of its own, or it would be read as another hex digit.
TEST(Prepare, NamesTheFirstForeignCharacterAsTyped)
{
    EXPECT_EQ(PrepareError("LDA [1]"), "[ is not in the MIX character set");
    EXPECT_EQ(PrepareError("caf\xE9"), "\xE9 is not in the MIX character set");
    EXPECT_EQ(PrepareError("a{b}"), "{ is not in the MIX character set");
    EXPECT_EQ(PrepareError("\xC9"), "\xC9 is not in the MIX character set"); // no case change beyond a-z
    EXPECT_EQ(PrepareError(std::string("AB\0C", 4)), "NUL is not in the MIX character set");
    // A character the GUI could not hold in 8 bits arrives as UTF-8 and is named whole;
    // Latin-1 text that merely looks like UTF-8 of a Latin-1 letter stays one byte.
    EXPECT_EQ(PrepareError("LDA \xE2\x82\xAC"
                           "1"),
        "\xE2\x82\xAC is not in the MIX character set");
    // These two bytes decode to U+00E9, which fits in 8 bits, so they are taken as two Latin-1
    // characters and the first is named.
    EXPECT_EQ(PrepareError("\xC3\xA9"), "\xC3 is not in the MIX character set");
    // A cut-off UTF-8 sequence is not joined: its first byte is named alone.
    EXPECT_EQ(PrepareError("\xE2\x82"), "\xE2 is not in the MIX character set");
}

// A control character echoed raw would garble a terminal or end the message:
// the common ones are named in words, the rest by their code.
TEST(Prepare, NamesControlCharactersInWords)
{
    const std::pair<std::string, std::string> cases[] = {{"LDA 1\r", "CR"}, {"A\nB", "LF"}, {"\x1B[2J", "ESC"},
        {std::string("AB\0C", 4), "NUL"}, {"AB\bC", "Control character 8"}, {"A\x01", "Control character 1"},
        {"A\x7F", "Control character 127"}, {"A\x85", "Control character 133"}, {"A\x9F", "Control character 159"}};
    for (const auto& [text, name] : cases)
        EXPECT_EQ(PrepareError(text), name + " is not in the MIX character set") << testing::PrintToString(text);
    // The first printable Latin-1 character beyond the controls is itself.
    EXPECT_EQ(PrepareError("A\xA0"), "\xA0 is not in the MIX character set");
}

TEST(Prepare, RefusesANonPositiveTabWidth)
{
    // There is no next tab stop to work out with a width of zero, so the call must raise.
    EXPECT_THROW(PrepareLine("A\tB", 0), EMIXRTError);
    EXPECT_EQ(PrepareLine("A\tB", 4), "A   B");
}

// A symbol has 1 to 10 capitals or digits, at least one of them a letter: 9X passes, 123 does not.
TEST(TextTests, Symbols)
{
    for (const char* ok : {"A", "X9", "9X", "ABCDEFGHIJ", "2H", "Z000000000"})
        EXPECT_TRUE(IsSymbol(ok)) << ok;
    for (const char* bad : {"", "123", "ABCDEFGHIJK", "A-B", "abc", "A B", "\xC9"})
        EXPECT_FALSE(IsSymbol(bad)) << bad;
}

// Only the form counts, 1 to 10 digits without a sign. 1234567890 passes although it is more than
// the 2^30 - 1 that five 6-bit bytes hold.
TEST(TextTests, Numbers)
{
    for (const char* ok : {"0", "1234567890", "0000000000"})
        EXPECT_TRUE(IsNumber(ok)) << ok;
    for (const char* bad : {"", "12345678901", "-5", "1A", "+5"})
        EXPECT_FALSE(IsNumber(bad)) << bad;
}

// Exactly one digit and then the capital asked for; 2H is also an ordinary symbol for IsSymbol.
TEST(TextTests, LocalSymbols)
{
    EXPECT_TRUE(IsLocalSymbol("2H", 'H'));
    EXPECT_TRUE(IsLocalSymbol("0B", 'B'));
    EXPECT_TRUE(IsLocalSymbol("9F", 'F'));
    EXPECT_FALSE(IsLocalSymbol("2H", 'B'));
    EXPECT_FALSE(IsLocalSymbol("22H", 'H'));
    EXPECT_FALSE(IsLocalSymbol("HH", 'H'));
    EXPECT_FALSE(IsLocalSymbol("2", 'H'));
    EXPECT_FALSE(IsLocalSymbol("2h", 'H'));
}

// The address is the sign with bytes 1 and 2 and is written without padding; bytes 3, 4 and 5
// follow with two digits each, and the text ends in a blank.
TEST(InstructionTextTest, AddressIndexFieldCode)
{
    TMIXWord w;
    w.SetField(0, 2, -5);
    w.SetField(4, 4, 5);
    w.SetField(5, 5, 8);
    EXPECT_EQ(InstructionText(w), "-5 00 05 08 ");
    w.SetField(0, 2, 4095);
    w.SetField(3, 3, 63);
    EXPECT_EQ(InstructionText(w), "4095 63 05 08 ");
    w.SetField(0, 5, 0);
    w.SetField(0, 0, -1); // -0 has address 0
    EXPECT_EQ(InstructionText(w), "0 00 00 00 ");
}

struct DurationCase {
    double days;
    const char* text;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.text; }

class Duration : public testing::TestWithParam<DurationCase> { };

TEST_P(Duration, Text) { EXPECT_EQ(DurationText(GetParam().days), GetParam().text); }

// Spans are given in days, so one second is 1 / 86400. That is not exact in binary, and the
// rounding to milliseconds absorbs the error.
constexpr double Second = 1.0 / 86400;

// Parts that are zero are left out, and 0s remains if all are. Rounding has to come before the
// split into parts: 86399.9999 seconds become 86400 and read 1d, not 23h 59m 60s.
INSTANTIATE_TEST_SUITE_P(Spans, Duration,
    testing::Values(DurationCase{0, "0s"}, DurationCase{1.5 * Second, "1.5s"}, DurationCase{61 * Second, "1m 1s"},
        DurationCase{3600 * Second, "1h"}, DurationCase{1 + 2.0 / 24, "1d 2h"},
        DurationCase{5400.25 * Second, "1h 30m 0.25s"}, DurationCase{0.5, "12h"}, DurationCase{1.0, "1d"},
        DurationCase{0.001 * Second, "0.001s"}, DurationCase{0.0004 * Second, "0s"}, // below a millisecond
        DurationCase{(86400 - 0.0001) * Second, "1d"},                               // rounds up into the next day
        DurationCase{-1.0, "0s"}, DurationCase{3 + (2 * 3600 + 60 + 3.5) * Second, "3d 2h 1m 3.5s"}),
    TCaseName());

// NaN fails every ordered comparison, so a test for negative spans alone would let it through, and
// converting NaN or infinity to an integer is undefined.
TEST(Duration, UndefinedSpansReadAsNoTime)
{
    EXPECT_EQ(DurationText(std::numeric_limits<double>::quiet_NaN()), "0s");
    EXPECT_EQ(DurationText(std::numeric_limits<double>::infinity()), "0s");
}

// At most 15 significant digits are written, which is why 0.1 does not show its binary error and
// 1.0 / 3 stops after fifteen threes.
TEST(FloatTextTest, ShortestGeneralForm)
{
    EXPECT_EQ(FloatText(0.5), "0.5");
    EXPECT_EQ(FloatText(3), "3");
    EXPECT_EQ(FloatText(0.1), "0.1");
    EXPECT_EQ(FloatText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FloatText(-2.25), "-2.25");
}

TEST(HighlightColours, NormalValuesUntilSwitchedToThePalette)
{
    EXPECT_EQ(CurrentLocationColor, 0xAAFFAAu);
    EXPECT_EQ(BreakpointColor, 0xFFAAAAu);
    EXPECT_EQ(LockedCellColor, 0xEEEEEEu);
    // The colours are shared by the whole process, so they are copied before the switch and
    // restored at the end. The checks between are EXPECT, not ASSERT, because a failing ASSERT
    // would return before the restore.
    TMIXColor saved[] = {CurrentLocationColor, BreakpointColor, LockedCellColor};
    UsePaletteColors();
    EXPECT_EQ(CurrentLocationColor, 0x00FF00u);
    EXPECT_EQ(BreakpointColor, 0xFF0000u);
    EXPECT_EQ(LockedCellColor, 0xC0C0C0u);
    CurrentLocationColor = saved[0];
    BreakpointColor = saved[1];
    LockedCellColor = saved[2];
}
