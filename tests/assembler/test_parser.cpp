/*
 * Runs TASMParser over short operand texts and checks what each read returns and where the cursor
 * stops. A Scan pairs one text with the reads to make on it. The parameterized test builds one
 * parser for each Scan and sends the letters through read(), so the reads of a row share one
 * cursor and depend on their order. The plain tests check Position and Mark directly, after
 * SetText and after a read that takes nothing.
 */
#include "assembler/ASMParser.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One scan: the text and the reads made on it in order, each read written as
// its letter (A, I, F, W, E for an expression token, B for Backup) and the
// text it must return.
struct Scan {
    const char* text;
    std::vector<std::pair<char, std::string>> reads;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text instead
// of dumping the struct's bytes.
void PrintTo(const Scan& c, std::ostream* os) { *os << c.text; }

std::string read(TASMParser& parser, char what)
{
    switch (what) {
    case 'A': return parser.ReadAPart();
    case 'I': return parser.ReadIPart();
    case 'F': return parser.ReadFPart();
    case 'W': return parser.ReadWValuePart();
    case 'E': return parser.ReadExprToken();
    // Backup yields no text, so the rows pair B with an empty string and the comparison holds.
    case 'B': parser.Backup(); return "";
    }
    ADD_FAILURE() << "unknown read " << what;
    return "";
}

class ParserScan : public testing::TestWithParam<Scan> { };

TEST_P(ParserScan, YieldsPartsInOrder)
{
    TASMParser parser(GetParam().text);
    int step = 0;
    for (const auto& [what, expected] : GetParam().reads)
        EXPECT_EQ(read(parser, what), expected) << "read " << ++step << " (" << what << ")";
    // Whatever was scanned, the cursor never leaves the text by more than one.
    EXPECT_LE(parser.Position(), static_cast<int>(parser.Text().size()) + 1);
}

// A B row repeats the read before it: "1,5" gives "1", then ",5", and after B ",5" again. Two
// slashes are taken as one token where possible, so "///" splits into "//" and "/".
INSTANTIATE_TEST_SUITE_P(Cuts, ParserScan,
    testing::Values(Scan{"1000,2(1:3)", {{'A', "1000"}, {'I', ",2"}, {'F', "(1:3)"}, {'F', ""}}},
        Scan{"1000(1:3)", {{'A', "1000"}, {'I', ""}, {'F', "(1:3)"}}},
        Scan{"", {{'A', ""}, {'I', ""}, {'F', ""}, {'W', ""}, {'E', ""}}},
        Scan{",3", {{'A', ""}, {'I', ",3"}, {'F', ""}}},
        Scan{"X REMARK", {{'A', "X"}, {'I', ""}, {'F', ""}, {'E', " REMARK"}}},
        Scan{"1(1:2),5(3:4)", {{'W', "1"}, {'W', "(1:2)"}, {'W', ",5"}, {'W', "(3:4)"}, {'W', ""}}},
        Scan{"1,5", {{'W', "1"}, {'W', ",5"}, {'B', ""}, {'W', ",5"}, {'W', ""}}},
        Scan{"1,2(1:2)", {{'W', "1"}, {'W', ",2"}, {'B', ""}, {'W', ",2"}, {'W', "(1:2)"}}},
        Scan{"2*3", {{'E', "2"}, {'E', "*"}, {'E', "3"}, {'E', ""}}},
        Scan{"***", {{'E', "*"}, {'E', "*"}, {'E', "*"}, {'E', ""}}},
        Scan{"A//B", {{'E', "A"}, {'E', "//"}, {'E', "B"}}}, Scan{"//5", {{'E', "//"}, {'E', "5"}, {'E', ""}}},
        Scan{"/5", {{'E', "/"}, {'E', "5"}}}, Scan{"///", {{'E', "//"}, {'E', "/"}, {'E', ""}}},
        Scan{"-5", {{'E', "-"}, {'E', "5"}}},
        Scan{"1:3+X", {{'E', "1"}, {'E', ":"}, {'E', "3"}, {'E', "+"}, {'E', "X"}}},
        Scan{"(1,=2)+3", {{'E', "(1,=2)"}, {'E', "+"}, {'E', "3"}}},
        Scan{"A-B", {{'E', "A"}, {'E', "-"}, {'B', ""}, {'E', "-"}, {'E', "B"}}}),
    TCaseName());

TEST(Parser, SetTextRestartsTheScan)
{
    TASMParser parser("AB,C");
    EXPECT_EQ(parser.ReadAPart(), "AB");
    // Positions count from 1: "AB" fills 1 and 2, which leaves the cursor on the comma at 3, while
    // Mark stays at 1, where the read began.
    EXPECT_EQ(parser.Position(), 3);
    EXPECT_EQ(parser.Mark(), 1);
    parser.SetText("XY");
    EXPECT_EQ(parser.Position(), 1);
    EXPECT_EQ(parser.Mark(), 1);
    EXPECT_EQ(parser.ReadAPart(), "XY");
    EXPECT_EQ(parser.Position(), 3);
}

TEST(Parser, ReadThatStartsOnDelimiterDoesNotMove)
{
    TASMParser parser("(1:2)");
    EXPECT_EQ(parser.ReadAPart(), "");
    // The repeated read shows that the first empty one consumed nothing.
    EXPECT_EQ(parser.ReadAPart(), "");
    EXPECT_EQ(parser.Position(), 1);
    EXPECT_EQ(parser.ReadFPart(), "(1:2)");
}

} // namespace
