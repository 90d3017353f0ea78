/*
 * Whole sources go through the assembler here, and the tests compare its messages, its result and
 * chosen memory words with exact expectations. One parameterized test runs a table in which each
 * row is a complete source, so a new behaviour usually needs just a new row. The separate tests
 * after it cover what a row cannot hold: the rewritten working lines, the source line kept with
 * each word, the start address, and state carried from one assembly to the next. In each of them
 * assemble() must run first, since the message list, the program and the fixture's lookups by
 * address all show the latest assembly.
 */
#include "AssemblerFixture.h"
#include "tests/support/core/CaseName.h"

namespace {

// A whole source, every message it gives, and words expected at addresses
// (written as fieldsAt or, after "=", as valueAt gives them).
struct ProgramCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    // The default lets a row leave this out when its messages alone are of interest.
    std::vector<std::pair<int, std::string>> words = {};
};

// GoogleTest prints a parameter with this operator, so a failure shows the row's name instead of a
// dump of its bytes.
std::ostream& operator<<(std::ostream& os, const ProgramCase& c) { return os << c.name; }

// The parameter interface is mixed in here and not in AssemblerTest, so the TEST_F tests below can
// use the same fixture without a parameter.
class ProgramTest : public AssemblerTest, public testing::WithParamInterface<ProgramCase> { };

TEST_P(ProgramTest, GivesMessagesAndWords)
{
    const ProgramCase& c = GetParam();
    const bool succeeded = assemble(c.lines);
    EXPECT_EQ(messages(), c.messages);
    // The expected result is derived from the expected messages and not stored in the row: a row
    // with warnings alone, such as NoHlt, must still succeed, and one error among them makes it
    // fail.
    EXPECT_EQ(succeeded, !anyError(c.messages));
    // Words are checked after a failed assembly too. Redefinition, for example, reports an error
    // and still expects the LDA at 0 to hold the first value of X, 5.
    for (const auto& [address, word] : c.words) {
        // The mark is cut off before the comparison, so "=+7" expects valueAt to give "+7". A word
        // must not be an empty string, because front() needs a character.
        if (word.front() == '=')
            EXPECT_EQ(valueAt(address), word.substr(1)) << "at " << address;
        else
            EXPECT_EQ(fieldsAt(address), word) << "at " << address;
    }
}

// Messages are compared to the letter. A warning has no space after its colon while an error has
// one, so a change to either form breaks many rows.
const char* const NoHlt = "Warning - (Global):HLT never occured so program may not terminate";

INSTANTIATE_TEST_SUITE_P(Driver, ProgramTest,
    testing::Values(ProgramCase{"Minimal", {" HLT", " END 0"}, {}, {{0, "+0 0 2 5"}}},
        ProgramCase{"Empty", {}, {NoHlt, "Error - (Global): Invalid program: END never occured"}},
        ProgramCase{"NoHlt", {" NOP", " END 0"}, {NoHlt}},
        ProgramCase{"BlankLineFails", {" HLT", "  ", " END 0"}, {"Error - (2): Line ended before operation part"}},
        ProgramCase{"RemarksAndEmptyLines", {"* A PROGRAM", "", " HLT", " END 0"}, {}, {{0, "+0 0 2 5"}}},
        ProgramCase{"Redefinition", {"X EQU 5", "X EQU 6", " LDA X", " HLT", " END 0"},
            {"Error - (2): Location X has already appeared"}, {{0, "+5 0 5 8"}}},
        ProgramCase{"SameAddressTwice", {" HLT", " ORIG 100", " NOP", " ORIG 100", " NOP", " END 0"},
            {"Error - (5): Instruction at source line 3 is already assembled at 100"}},
        // After a line the counter may stand one past the last cell; only a
        // word placed there fails.
        ProgramCase{"WordInLastCell", {" ORIG 3999", " HLT", " END 3999"}, {}, {{3999, "+0 0 2 5"}}},
        ProgramCase{"BufferUpToTheTop", {" ORIG 3976", "BUF ORIG *+24", " ORIG 0", " LDA BUF", " HLT", " END 0"}, {},
            {{0, "+3976 0 5 8"}}},
        ProgramCase{"OrigOneCellPastTheTop", {" HLT", " ORIG 4000", " NOP", " END 0"},
            {"Error - (3): Location counter out of range: 4000"}},
        ProgramCase{"OrigOutsideMemory", {" HLT", " ORIG 4001", " NOP", " END 0"},
            {"Error - (2): Location counter out of range: 4001", "Error - (3): Location counter out of range: 4001",
                "Error - (4): Location counter out of range: 4001"}},
        // Lines generated at END need cells like any other word.
        ProgramCase{"LiteralPastTheTop", {" ORIG 3998", " LDA =5=", " HLT", " END 3998"},
            {"Error - (2): Location counter out of range: 4000"}, {{3999, "+0 0 2 5"}}},
        ProgramCase{"UndefinedSymbolPastTheTop", {" ORIG 3998", " JMP X", " HLT", " END 3998"},
            {"Warning - (Global):Undefined symbol: X", "Error - (5): Location counter out of range: 4000"}},
        ProgramCase{"OrigNegative", {" HLT", " ORIG -1", " END 0"},
            {"Error - (2): Location counter out of range: -1", "Error - (3): Location counter out of range: -1"}},
        ProgramCase{"OrigBackIntoMemory", {" ORIG 3999", " NOP", " ORIG 0", " HLT", " END 0"}, {},
            {{3999, "+0 0 0 0"}, {0, "+0 0 2 5"}}},
        ProgramCase{"PassGoesOn", {" HLT", " NOP", " LDA 1,9", " NOP", " NOP", " NOP", " FOO", " END 0"},
            {"Error - (3): Index out of range: 9", "Error - (7): Symbol FOO is not an operator or pseudo-operator"}},
        ProgramCase{"SymbolAsOperation", {"X EQU 1", " X 5", " HLT", " END 0"},
            {"Error - (2): Symbol X is not an operator or pseudo-operator"}},
        ProgramCase{"OperatorAsLocation", {"LDA NOP", " HLT", " END 0"},
            {"Error - (1): Symbol LDA is an operator or pseudo-operator"}},
        ProgramCase{"BackwardLocalAsLocation", {"2B NOP", " HLT", " END 0"},
            {"Error - (1): Cannot use local symbol 2B as a location"}},
        ProgramCase{"ForwardLocalAsLocation", {"2F NOP", " HLT", " END 0"},
            {"Error - (1): Cannot use local symbol 2F as a location"}},
        ProgramCase{"CodeAfterEnd", {" HLT", " END 0", " NOP"}, {"Warning - (3):Code should not appear after END"},
            {{1, "+0 0 0 0"}}},
        ProgramCase{
            "EndWithLocation", {" HLT", "START END 0"}, {"Warning - (2):Location symbol ignored on END operation"}},
        ProgramCase{"EndTwice", {" HLT", " END 0", " END 0"},
            {"Warning - (3):Code should not appear after END", "Error - (3): END has already occured"}},
        ProgramCase{"EndOutsideMemory", {" HLT", " END 4000"}, {"Error - (2): Starting location out of range: 4000"}},
        ProgramCase{"EndWithoutAddress", {" HLT", " END"}, {"Error - (2): END requires an address field"}},
        ProgramCase{"UndefinedSymbol", {" JMP X", " HLT", " END 0"}, {"Warning - (Global):Undefined symbol: X"},
            {{0, "+2 0 0 39"}, {2, "=+0"}}},
        ProgramCase{"UndefinedSymbolsInOrderOfFirstUse", {" JMP Y", " JMP X", " JMP Y", " HLT", " END 0"},
            {"Warning - (Global):Undefined symbol: Y", "Warning - (Global):Undefined symbol: X"},
            {{0, "+4 0 0 39"}, {1, "+5 0 0 39"}, {2, "+4 0 0 39"}}},
        // Only the literals' own names wait for their lines; any other name is undefined.
        ProgramCase{"SymbolNamedLikeALiteral", {" JMP XLITCONX", " LDA =7=", " JMP LITCON0001", " HLT", " END 0"},
            {"Warning - (Global):Undefined symbol: XLITCONX", "Warning - (Global):Undefined symbol: LITCON0001"},
            {{0, "+5 0 0 39"}, {1, "+4 0 5 8"}, {2, "+6 0 0 39"}, {4, "=+7"}, {5, "=+0"}, {6, "=+0"}}},
        ProgramCase{"FailedHltStillCounts", {" HLT 0,9", " END 0"}, {"Error - (1): Index out of range: 9"}},
        // The line generated for an undefined local symbol reports a line past the text.
        ProgramCase{"UndefinedLocalForward", {" JMP 3F", " HLT", " END 0"},
            {"Warning - (Global):Undefined symbol: 3F", "Error - (4): Cannot use local symbol 3F as a location"}},
        ProgramCase{"Literal", {" LDA =5=", " HLT", " END 0"}, {}, {{0, "+2 0 5 8"}, {1, "+0 0 2 5"}, {2, "=+5"}}},
        ProgramCase{"EqualLiteralsEachGetAWord", {" LDA =5=", " ADD =5=", " HLT", " END 0"}, {},
            {{0, "+3 0 5 8"}, {1, "+4 0 5 1"}, {3, "=+5"}, {4, "=+5"}}},
        ProgramCase{"LongestLiteral", {" LDA =123456789=", " HLT", " END 0"}, {}, {{2, "=+123456789"}}},
        ProgramCase{"LiteralTooLong", {" LDA =1234567890=", " HLT", " END 0"},
            {"Error - (1): Literal constants must be 9 characters or less"}},
        // A generated line reports to the line whose literal it holds.
        ProgramCase{"LiteralErrorNamesItsUser", {" HLT", " LDA =1/0=", " END 0"},
            {"Error - (2): Division by zero in expression"}},
        ProgramCase{"NestedLiterals", {" LDA =====5=====", " HLT", " END 0"},
            {"Error - (1): Illegal future reference: LITCON0001", "Error - (1): Illegal future reference: LITCON0002",
                "Error - (1): Illegal future reference: LITCON0003",
                "Error - (1): Illegal future reference: LITCON0004"}},
        ProgramCase{"FutureReferenceChain", {" LDA X", " STA X(1:2)", " JMP X", "X NOP", " HLT", " END 0"}, {},
            {{0, "+3 0 5 8"}, {1, "+3 0 10 24"}, {2, "+3 0 0 39"}, {3, "+0 0 0 0"}}},
        // An EQU closes the references made before it, with its own value.
        ProgramCase{"EquClosesChain", {" LDA X", " STA X", "X EQU 100", " HLT", " END 0"}, {},
            {{0, "+100 0 5 8"}, {1, "+100 0 5 24"}}},
        ProgramCase{"EquClosesChainNegative", {" LDA X", "X EQU -7", " HLT", " END 0"}, {}, {{0, "-7 0 5 8"}}},
        ProgramCase{"EquClosesChainTooFar", {" LDA X", "X EQU 5000", " HLT", " END 0"},
            {"Warning - (2):Address 5000 does not fit in two bytes"}, {{0, "+904 0 5 8"}}},
        ProgramCase{"LocalEquClosesChain", {" JMP 2F", "2H EQU 10", " JMP 2B", " HLT", " END 0"}, {},
            {{0, "+10 0 0 39"}, {1, "+10 0 0 39"}}},
        // A line defining the symbol it refers to refers to itself.
        ProgramCase{"OwnLocationAfterEarlierUse", {" JMP X", "X JMP X", " HLT", " END 0"}, {},
            {{0, "+1 0 0 39"}, {1, "+1 0 0 39"}}},
        ProgramCase{"OwnLocation", {"WAIT JBUS WAIT(18)", " HLT", " END 0"}, {}, {{0, "+0 0 18 34"}}},
        // A failing line's reference leaves no link to a word that was never placed.
        ProgramCase{"FailedLineLeavesChainIntact", {" LDA X,7", " LDA 100", "X NOP", " HLT", " END 0"},
            {"Error - (1): Index out of range: 7"}, {{0, "+100 0 5 8"}}},
        ProgramCase{"FailedLineKeepsEarlierLinks", {" LDA X", " LDA X,7", " LDA 100", "X NOP", " HLT", " END 0"},
            {"Error - (2): Index out of range: 7"}, {{0, "+2 0 5 8"}, {1, "+100 0 5 8"}}},
        ProgramCase{"FailedPlacementLeavesChainIntact",
            {" ORIG 100", " NOP", " ORIG 100", " LDA X", " ORIG 200", "X NOP", " HLT", " END 0"},
            {"Error - (4): Instruction at source line 2 is already assembled at 100"}, {{100, "+0 0 0 0"}}},
        ProgramCase{"LowerCase", {"start lda =5=", " hlt", " end start"}, {}, {{0, "+2 0 5 8"}}}),
    TCaseName());

// Addresses from 0, one line per row: 2B refers to the previous 2H, 2F to the next.
TEST_F(AssemblerTest, LocalSymbolsLineByLine)
{
    // The words lie at 0 to 7 in the order of the lines, with a 2H at 0, 3, 5 and 6. A failed
    // assembly ends the test here, before the words are looked up.
    ASSERT_TRUE(
        assemble({"2H NOP", " JMP 2B", " JMP 2F", "2H NOP", " JMP 2F", "2H JMP 2F", "2H JMP 2B", " HLT", " END 0"}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // Pairs of address and expected target. The last two show that a line's own 2H counts neither
    // way: the JMP 2F at 5 goes on to 6, and the JMP 2B at 6 goes back to 5. An ordinary symbol
    // differs, as the OwnLocation row shows: there the line refers to itself.
    const int expected[][2] = {{1, 0}, {2, 3}, {4, 5}, {5, 6}, {6, 5}};
    // Field (0:2) is the sign with the first two bytes, the address part of an instruction, so
    // index, F and C play no part in this check.
    for (const auto& [address, target] : expected)
        EXPECT_EQ(at(address)->Word().GetField(0, 2), target) << "at " << address;
}

TEST_F(AssemblerTest, LiteralRewritesItsLineAndAppendsOne)
{
    ASSERT_TRUE(assemble({"X LDA =5= REMARK", " HLT", " END 0"}));
    const TMIXStringList& lines = assembler.Program().Lines();
    // Three source lines and one for the literal. The count is asserted before Line(3) is read.
    ASSERT_EQ(lines.Count(), 4);
    // The fields come back joined by tabs, and the name of the literal's symbol takes the place of
    // the remark, so REMARK is gone from the working line.
    EXPECT_EQ(lines.Line(0), "X\tLDA\t=5= ;LITCON0000");
    EXPECT_EQ(lines.Line(3), "LITCON0000\tCON\t5");
    // SourceLine counts from 0, so 3 is the appended fourth line. Its word is at 2, after LDA at 0
    // and HLT at 1, because END takes no cell.
    EXPECT_EQ(at(2)->SourceLine(), 3);
}

TEST_F(AssemblerTest, UndefinedSymbolLinesFollowLiteralLines)
{
    // An undefined symbol is just a warning, so this assembly succeeds.
    ASSERT_TRUE(assemble({" LDA =5=", " JMP X", " HLT", " END 0"}));
    const TMIXStringList& lines = assembler.Program().Lines();
    ASSERT_EQ(lines.Count(), 6);
    // The order of the generated lines fixes their addresses: the literal gets cell 3 and X cell
    // 4, which is why the JMP at 1 must hold 4.
    EXPECT_EQ(lines.Line(4), "LITCON0000\tCON\t5");
    EXPECT_EQ(lines.Line(5), "X\tCON\t0");
    EXPECT_EQ(valueAt(3), "+5");
    EXPECT_EQ(fieldsAt(1), "+4 0 0 39");
}

TEST_F(AssemblerTest, StartAddressAndSourceLines)
{
    // ORIG moves the counter without placing a word, so START is 100, and END can refer to it by
    // name.
    ASSERT_TRUE(assemble({" ORIG 100", "START NOP", " HLT", " END START"}));
    EXPECT_EQ(assembler.Program().StartAddress(), 100);
    EXPECT_EQ(at(100)->SourceLine(), 1);
    EXPECT_EQ(at(101)->SourceLine(), 2);
    // NOP and HLT are the only words, as ORIG and END leave nothing in the image.
    EXPECT_EQ(assembler.Program().Instructions().Count(), 2);
}

TEST_F(AssemblerTest, EachAssemblyStartsAfresh)
{
    // If X survived this run, the next one would report that it has already appeared and its
    // assertion would fail.
    ASSERT_TRUE(assemble({"X EQU 5", " LDA =1=", " HLT", " END 0"}));
    // X and the literal counter are forgotten: X may be defined again.
    ASSERT_TRUE(assemble({"X EQU 6", " LDA =2=", " HLT", " END 0"}));
    EXPECT_EQ(assembler.Program().Lines().Line(1), "\tLDA\t=2= ;LITCON0000");
    // Cell 2 follows LDA and HLT in both runs, so a word left from the first would show as "+1".
    EXPECT_EQ(valueAt(2), "+2");
    assembler.Reset();
    EXPECT_EQ(assembler.Program().Instructions().Count(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(AssemblerTest, SourceIsNeverChanged)
{
    const std::vector<std::string> lines = {" LDA =5=", " JMP X", " HLT", " END 0"};
    // The result is of no interest. This source has a literal and an undefined symbol, so the
    // assembler both rewrites a line and appends two, and all of that must happen in the program's
    // own lines.
    assemble(lines);
    EXPECT_EQ(source.Lines(), lines);
}

} // namespace
