/*
 * Single lines are given to ParseLine, which either leaves four fields to be read from the
 * assembler or raises an exception whose text is compared. A table covers the splitting rules, and
 * a last test parses several lines with one assembler, because the fields live in that object and
 * must be renewed by each call.
 */
#include "AssemblerFixture.h"
#include "model/MIXExceptions.h"
#include "tests/support/core/CaseName.h"

namespace {

struct LineCase {
    std::string line;
    std::string location, operation, address, comment;
    // In a row with an error the four fields before it are fillers, since the test returns before
    // it looks at them.
    std::string error = {}; // the message ParseLine raises, empty when it succeeds
};

// PrintToString quotes the line and escapes its control characters, so tabs, NUL and carriage
// returns can be seen in a failure.
std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << testing::PrintToString(c.line); }

class ParseLineTest : public AssemblerTest, public testing::WithParamInterface<LineCase> { };

TEST_P(ParseLineTest, SplitsIntoFields)
{
    const LineCase& c = GetParam();
    std::string error;
    // Both exception types count as a refused line. Anything else escapes and fails the test.
    try {
        assembler.ParseLine(c.line);
    } catch (const EMIXCompileError& e) {
        error = e.what();
    } catch (const EMIXRTError& e) {
        error = e.what();
    }
    // Compared before the early return, so a line that should fail but parses is caught, and so is
    // an unexpected failure, with its text.
    EXPECT_EQ(error, c.error);
    if (!c.error.empty())
        return;
    EXPECT_EQ(assembler.LocationField(), c.location);
    EXPECT_EQ(assembler.OperationField(), c.operation);
    EXPECT_EQ(assembler.AddressField(), c.address);
    EXPECT_EQ(assembler.CommentField(), c.comment);
}

// A std::string and not a char array, so that a literal such as "[" can be joined to it with +.
const std::string notMix = " is not in the MIX character set";

// One blank ends ALF and the next five characters are taken as they stand, so "X ALF  ABCD" gives
// " ABCD". A star makes a remark only in the first column; in "  * X" it is the operation. Where a
// row holds a NUL the length is given, because a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(Lines, ParseLineTest,
    testing::Values(LineCase{"", "", "", "", ""}, LineCase{"   ", "", "", "", "", "Line ended before operation part"},
        LineCase{"LOOP", "", "", "", "", "Line ended before operation part"},
        LineCase{"LOOP   ", "", "", "", "", "Line ended before operation part"},
        LineCase{"* ANY TEXT", "", "", "", "* ANY TEXT"}, LineCase{"*", "", "", "", "*"},
        LineCase{"  * X", "", "*", "X", ""}, LineCase{"LOOP LDA X,1 COUNT", "LOOP", "LDA", "X,1", "COUNT"},
        LineCase{"LOOP    LDA    X,1    ONE  TWO  ", "LOOP", "LDA", "X,1", "ONE  TWO  "},
        LineCase{" HLT", "", "HLT", "", ""}, LineCase{"\tLDA\t1000", "", "LDA", "1000", ""},
        LineCase{"\tALF\tHELLO", "", "ALF", "HELLO", ""}, LineCase{"X ALF  ABCD", "X", "ALF", " ABCD", ""},
        LineCase{"X ALF ABCDE REST", "X", "ALF", "ABCDE", "REST"}, LineCase{"X ALF A  DE", "X", "ALF", "A  DE", ""},
        LineCase{"X ALF HI", "", "", "", "", "ALF requires a five character address field"},
        LineCase{"X ALF", "", "", "", "", "ALF requires a five character address field"},
        LineCase{" CON 5 6", "", "CON", "5", "6"}, LineCase{"x equ 5 lower case", "X", "EQU", "5", "LOWER CASE"},
        LineCase{" LDA 5 [", "", "", "", "", "[" + notMix}, LineCase{"* REMARK [", "", "", "", "", "[" + notMix},
        LineCase{" LDA 5\xE9", "", "", "", "", "\xE9" + notMix},
        // A message cannot hold a NUL byte: it is named in words.
        LineCase{std::string(" LDA\0", 5), "", "", "", "", "NUL" + notMix},
        LineCase{std::string(" LDA [\0", 7), "", "", "", "", "[" + notMix},
        // A carriage return left at the line end is the line end.
        LineCase{" LDA 5\r", "", "LDA", "5", ""}, LineCase{" LDA 5 REMARK\r\r", "", "LDA", "5", "REMARK"},
        LineCase{"\r", "", "", "", ""}, LineCase{" LDA\r5", "", "", "", "", "CR" + notMix}),
    TCaseName());

TEST_F(AssemblerTest, FieldsOfOneLineDoNotLeakIntoTheNext)
{
    assembler.ParseLine("LOOP LDA X,1 COUNT");
    // This line has an operation alone, so the other three fields would still show the first
    // line's text if they were not emptied.
    assembler.ParseLine(" HLT");
    EXPECT_EQ(assembler.LocationField(), "");
    EXPECT_EQ(assembler.AddressField(), "");
    EXPECT_EQ(assembler.CommentField(), "");
    // An empty line returns without an error and must clear the operation as well, or HLT would
    // remain.
    assembler.ParseLine("");
    EXPECT_EQ(assembler.OperationField(), "");
}

} // namespace
