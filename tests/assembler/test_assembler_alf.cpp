// The ALF rule takes the five characters after one blank; a layout that puts
// the text elsewhere, or a quote among the five, gets a warning, never
// another word.
#include "AssemblerFixture.h"
#include "model/Globals.h"
#include "tests/support/core/CaseName.h"

namespace {

struct ALFCase {
    const char* name;
    std::string line;
    std::string five; // the characters of the word at address 0; empty: the line placed none
    std::vector<std::string> messages;
};

std::ostream& operator<<(std::ostream& os, const ALFCase& c) { return os << c.name; }

class ALFTest : public AssemblerTest, public testing::WithParamInterface<ALFCase> { };

int CharactersValue(const std::string& five)
{
    int value = 0;
    for (char c : five)
        value = value * 64 + MIXCharCode(c);
    return value;
}

TEST_P(ALFTest, KeepsTheRuleAndWarns)
{
    const ALFCase& c = GetParam();
    assembleBody({c.line});
    EXPECT_EQ(messages(), c.messages);
    if (c.five.empty())
        return;
    ASSERT_EQ(c.five.size(), 5u);
    EXPECT_EQ(valueAt(0), "+" + std::to_string(CharactersValue(c.five)));
}

const std::string W1 = "Warning - (1):";
const std::string LeftOut = "ALF takes the five characters after one blank: ";

INSTANTIATE_TEST_SUITE_P(Layouts, ALFTest,
    testing::Values(
        // Columns 12 and 17 for operation and address: the text starts a blank later.
        ALFCase{"KnuthsColumns", "TITLE     ALF  FIRST", " FIRS", {W1 + LeftOut + "\" FIRS\"; \"T\" is left out"}},
        ALFCase{"FreeLayout", "TITLE ALF FIRST", "FIRST", {}},
        ALFCase{"RemarkAfterABlank", "X ALF FIRST LINE", "FIRST", {}},
        ALFCase{"BlanksWithinTheFive", "X ALF A  DE", "A  DE", {}},
        ALFCase{"SixCharacters", " ALF ABCDEF", "ABCDE", {W1 + LeftOut + "\"ABCDE\"; \"F\" is left out"}},
        ALFCase{"QuoteAmongTheFive", " ALF \"AB\" ", "\"AB\" ",
            {W1 +
                "ALF text \"\"AB\" \" holds a double quote: it is a character here, where other MIX tools read "
                "quotes as delimiters"}},
        ALFCase{"QuotedWord", " ALF \"HELLO\"", "\"HELL",
            {W1 + LeftOut + "\"\"HELL\"; \"O\" is left out",
                W1 +
                    "ALF text \"\"HELL\" holds a double quote: it is a character here, where other MIX tools "
                    "read quotes as delimiters"}},
        ALFCase{"ShortOperand", " ALF AB", "", {"Error - (1): ALF requires a five character address field"}},
        // A tab right after ALF is one blank, wherever the column.
        ALFCase{"TabAfterALF", "X\tALF\tFIRST", "FIRST", {}},
        ALFCase{"TabThenBlank", "\tALF\t FIRST", " FIRS", {W1 + LeftOut + "\" FIRS\"; \"T\" is left out"}},
        ALFCase{"LowerCase", "x alf first", "FIRST", {}}),
    TCaseName());

TEST_F(AssemblerTest, DiagnosticsHoldLineKindAndTextAsTheMessagesShowThem)
{
    assemble({" ORIG 100", "X ALF ABCDEF", " LDA 1000,9", " END 0"});
    const TMIXDiagnostics expected = {
        {2, dkWarning, LeftOut + "\"ABCDE\"; \"F\" is left out"},
        {3, dkError, "Index out of range: 9"},
        {0, dkWarning, "HLT never occured so program may not terminate"},
    };
    ASSERT_EQ(assembler.Diagnostics().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(assembler.Diagnostics()[i], expected[i]);
        EXPECT_EQ(DiagnosticText(assembler.Diagnostics()[i]), messages()[i]);
    }
    EXPECT_EQ(messages()[0], "Warning - (2):" + LeftOut + "\"ABCDE\"; \"F\" is left out");
    EXPECT_EQ(messages()[2], "Warning - (Global):HLT never occured so program may not terminate");
    EXPECT_TRUE(assembler.Diagnostics()[2].IsGlobal());
}

} // namespace
