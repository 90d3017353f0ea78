/*
 * Checks how the assembler turns address fields into words and messages. One parameterised test
 * runs three tables, for instructions, W-values and bare expressions: it assembles a case's lines
 * through the fixture, compares the whole message list, derives the expected success from it and
 * then reads back the word at address 0. Two separate tests cover what the tables cannot: a word
 * at another address, and a direct call to the address evaluator.
 */
#include "AssemblerFixture.h"
#include "assembler/ASMAddress.h"
#include "assembler/ASMLexicon.h"
#include "model/MIXExceptions.h"
#include "tests/support/core/CaseName.h"

namespace {

// Lines assembled before « HLT» and « END 0»; the word then found at
// address 0, written "+1000 2 11 8" (sign A I F C) or "=+5" (sign and value),
// empty when not checked; and every message.
struct AddressCase {
    std::vector<std::string> lines;
    std::string word;
    // The complete list in order, so an empty one demands that the lines assemble without even a
    // warning.
    std::vector<std::string> messages;
};

std::ostream& operator<<(std::ostream& os, const AddressCase& c) { return os << testing::PrintToString(c.lines); }

// GoogleTest builds a new fixture for each case, so symbols such as X or M do not carry over from
// one to the next.
class AddressTest : public AssemblerTest, public testing::WithParamInterface<AddressCase> { };

TEST_P(AddressTest, AssemblesWordAndMessages)
{
    const AddressCase& c = GetParam();
    const bool succeeded = assembleBody(c.lines);
    EXPECT_EQ(messages(), c.messages);
    // Success is not stored in the case: one expected message starting with "Error" means failure,
    // while warnings alone still mean success.
    EXPECT_EQ(succeeded, !anyError(c.messages));
    // An empty word means the contents are left unchecked, not that address 0 is empty: after a
    // rejected line the HLT added by assembleBody may stand there.
    if (c.word.empty())
        return;
    // The leading "=" chooses the reading by value and is cut off before the comparison.
    if (c.word.front() == '=')
        EXPECT_EQ(valueAt(0), c.word.substr(1));
    else
        EXPECT_EQ(fieldsAt(0), c.word);
}

// The number is the line within the case, counted from 1. Errors have a blank after the colon and
// warnings have none, which matters because messages are compared exactly.
const std::string E1 = "Error - (1): ";
const std::string E2 = "Error - (2): ";
const std::string W1 = "Warning - (1):";

// A field (L:R) is stored as 8L + R, so (1:3) gives 11 and the bad (5:6) is reported as 46. Two
// bytes hold up to 4095: 4096 leaves 0 and 9000 leaves 808. Indexing shifts an address by at most
// 4095 and the last cell is 3999, so 8094 is the highest that can still be reached. Zero keeps the
// sign of its first operand: -5+5 is -0, 5-5 is +0. After the failed LDA X+1, "+0 0 2 5" is the
// added HLT, now at address 0. ALF HELLO starts with 8 * 64 + 5 = 517.
INSTANTIATE_TEST_SUITE_P(Instructions, AddressTest,
    testing::Values(AddressCase{{" LDA 1000"}, "+1000 0 5 8", {}},
        AddressCase{{" LDA 1000,2(1:3)"}, "+1000 2 11 8", {}}, AddressCase{{" LDA ,3"}, "+0 3 5 8", {}},
        AddressCase{{" LDA (1:3)"}, "+0 0 11 8", {}}, AddressCase{{" LDA 1000,1+1(0:0)"}, "+1000 2 0 8", {}},
        AddressCase{{" LDA -0"}, "-0 0 5 8", {}}, AddressCase{{" LDA -5+5"}, "-0 0 5 8", {}},
        AddressCase{{" LDA 5-5"}, "+0 0 5 8", {}}, AddressCase{{" LDA 0"}, "+0 0 5 8", {}},
        AddressCase{{" LDA -1"}, "-1 0 5 8", {}}, AddressCase{{" LDA *+1"}, "+1 0 5 8", {}},
        AddressCase{{"X EQU 5", " LDA X+1"}, "+6 0 5 8", {}}, AddressCase{{" STJ 1000"}, "+1000 0 2 32", {}},
        AddressCase{{" NOP"}, "+0 0 0 0", {}}, AddressCase{{" IN 1000(16)"}, "+1000 0 16 36", {}},
        AddressCase{{" JMP 1000(0)"}, "+1000 0 0 39", {}},
        // F selects the jump: no range check, a warning instead.
        AddressCase{{" JMP 1000(5)"}, "+1000 0 5 39",
            {W1 + "Changing the field for JMP changes which instruction is executed"}},
        AddressCase{{" LDA 4095"}, "+4095 0 5 8", {}}, AddressCase{{" LDA -4095"}, "-4095 0 5 8", {}},
        AddressCase{{" LDA 4096"}, "+0 0 5 8", {W1 + "Address 4096 does not fit in two bytes"}},
        AddressCase{{" LDA 8094"}, "+3998 0 5 8", {W1 + "Address 8094 does not fit in two bytes"}},
        AddressCase{{" LDA 8095"}, "+3999 0 5 8", {W1 + "Calculated address out of range (even with indexing): 8095"}},
        AddressCase{{" LDA 9000"}, "+808 0 5 8", {W1 + "Calculated address out of range (even with indexing): 9000"}},
        AddressCase{{" LDA -4096"}, "-0 0 5 8", {W1 + "Calculated address out of range (even with indexing): -4096"}},
        AddressCase{{" IN 1000(64)"}, "+1000 0 0 36", {W1 + "Field 64 does not fit in one byte"}},
        AddressCase{{" LDA 1000,7"}, "", {E1 + "Index out of range: 7"}},
        AddressCase{{" LDA 1000,-1"}, "", {E1 + "Index out of range: -1"}},
        AddressCase{{" LDA 1000,"}, "", {E1 + "Invalid I-Part: ,"}},
        AddressCase{{" LDA 1000(5:6)"}, "", {E1 + "Field not in valid form (0 <= L <= R <= 5): 46"}},
        AddressCase{{" LDA 1000(2:1)"}, "", {E1 + "Field not in valid form (0 <= L <= R <= 5): 17"}},
        AddressCase{{" LDA 1000(-1)"}, "", {E1 + "Field not in valid form (0 <= L <= R <= 5): -1"}},
        AddressCase{{" LDA 1000()"}, "", {E1 + "Invalid F-Part: ()"}},
        AddressCase{{" LDA 1000(1:3"}, "", {E1 + "Invalid F-Part: (1:3"}},
        AddressCase{{" LDA 1000(1:3),2"}, "", {E1 + "Invalid F-Part: (1:3),2"}},
        AddressCase{{" LDA X+1"}, "+0 0 2 5", {E1 + "Illegal future reference: X"}},
        AddressCase{{" LDA LDA"}, "", {E1 + "Symbol LDA is an operator or pseudo-operator"}},
        AddressCase{{" LDA 2H"}, "", {E1 + "Local symbol 2H cannot be used in the address field"}},
        AddressCase{{" LDA 2B"}, "", {E1 + "Local symbol 2B refers to non-existent previous location"}},
        AddressCase{{" LDA 2B+1"}, "", {E1 + "Illegal future reference: 2B"}},
        AddressCase{{" LDA ABCDEFGHIJK"}, "", {E1 + "Symbol ABCDEFGHIJK is longer than 10 characters"}},
        AddressCase{{" LDA A=B"}, "", {E1 + "A=B is not a valid symbol"}},
        AddressCase{{" LDA 1,2,3"}, "", {E1 + "2,3 is not a valid symbol"}},
        AddressCase{{" ALF HELLO"}, "+517 13 13 16", {}}, AddressCase{{" ALF  A  B"}, "+1 0 0 2", {}},
        // A literal's name is ten characters: too many for ALF.
        AddressCase{{" ALF =123="}, "", {E1 + "ALF requires a 5 character address field"}}),
    TCaseName());

// Parts are stored from left to right into one word, each into its own field: 1(1:2) gives 64 * 64
// * 64 = 262144, 5(3:4) adds 5 * 64, together 262464. A part without a field fills the whole word
// and wipes earlier ones, so 1,5 leaves 5. The field (0:0) takes only the sign, hence -0 from
// -1(0:0), whereas a plain -0 gives +0, unlike in LDA -0.
INSTANTIATE_TEST_SUITE_P(WValues, AddressTest,
    testing::Values(AddressCase{{" CON 1(1:2),5(3:4)"}, "=+262464", {}}, AddressCase{{" CON 1,5"}, "=+5", {}},
        // A comma part runs to the next "(": «,2,3» is one part.
        AddressCase{{" CON 1,2,3"}, "", {E1 + "2,3 is not a valid symbol"}},
        AddressCase{{" CON 1,2(1:5),3"}, "=+3", {}}, AddressCase{{" CON 7(4:5),1(0:2)"}, "=+262151", {}},
        AddressCase{{" CON -1(0:0)"}, "=-0", {}}, AddressCase{{" CON -5"}, "=-5", {}},
        AddressCase{{" CON -0"}, "=+0", {}}, AddressCase{{" CON 1(5:1)"}, "", {E1 + "(5:1) is not a valid field"}},
        AddressCase{{" CON 1(1:2)5"}, "", {E1 + "Invalid field in W-Value: (1:2)5"}},
        AddressCase{{" CON 1(1:2),"}, "", {E1 + "Invalid expression in W-Value: ,"}},
        AddressCase{{" CON 1(1:2"}, "", {E1 + "Invalid field in W-Value: (1:2"}},
        AddressCase{{" CON 1()"}, "", {E1 + "Invalid field in W-Value: ()"}},
        AddressCase{{" CON X"}, "", {E1 + "Illegal future reference: X"}},
        AddressCase{{" CON =5="}, "", {E1 + "Illegal future reference: LITCON0000"}},
        AddressCase{{" EQU 5"}, "", {W1 + "EQU with no location part is ignored"}},
        AddressCase{{" ORIG"}, "", {E1 + "ORIG requires an address field"}},
        AddressCase{{" CON"}, "", {E1 + "CON requires an address field"}},
        AddressCase{{"X EQU"}, "", {E1 + "EQU requires an address field"}}, AddressCase{{" CON 5 6"}, "=+5", {}}),
    TCaseName());

INSTANTIATE_TEST_SUITE_P(Expressions, AddressTest,
    testing::Values(AddressCase{{" CON 1+2*3"}, "=+9", {}}, AddressCase{{" CON -5*2"}, "=-10", {}},
        AddressCase{{" CON 1:3"}, "=+11", {}}, AddressCase{{" CON 1//3"}, "=+357913941", {}},
        AddressCase{{" CON 7/2"}, "=+3", {}}, AddressCase{{" CON -7/2"}, "=-3", {}},
        AddressCase{{" CON +7"}, "=+7", {}}, AddressCase{{" CON 1073741823"}, "=+1073741823", {}},
        AddressCase{{" CON 1073741824"}, "", {E1 + "Overflow occured in expression: 1073741824"}},
        AddressCase{{" CON -1073741824"}, "", {E1 + "Overflow occured in expression: -1073741824"}},
        AddressCase{{" CON 2147483647"}, "", {E1 + "Overflow occured in expression: 2147483647"}},
        AddressCase{{" CON 2147483647//1"}, "", {E1 + "Overflow occured in expression: 2305843008139952128"}},
        AddressCase{{" CON 2147483648"}, "", {E1 + "2147483648 is not a valid number"}},
        AddressCase{{" CON 9999999999"}, "", {E1 + "9999999999 is not a valid number"}},
        AddressCase{{" CON 12345678901"}, "", {E1 + "Symbol 12345678901 is longer than 10 characters"}},
        AddressCase{{" CON 1073741823*1073741823*1073741823"}, "", {E1 + "Overflow occured in expression"}},
        AddressCase{{" CON 2147483647*2147483647*2147483647//1"}, "", {E1 + "Overflow occured in expression"}},
        AddressCase{{"M EQU -1", " CON -1073741824*1073741824*8/M"}, "", {E2 + "Overflow occured in expression"}},
        AddressCase{{" CON 5/0"}, "", {E1 + "Division by zero in expression"}},
        AddressCase{{" CON 5//0"}, "", {E1 + "Division by zero in expression"}},
        AddressCase{{" CON 5-"}, "", {E1 + "Expression is missing last operand"}},
        AddressCase{{" CON +"}, "", {E1 + "Expression is missing last operand"}},
        AddressCase{{" CON *5"}, "", {E1 + "Illegal operator in expression"}},
        AddressCase{{" CON 5+-3"}, "", {E1 + "- is not a valid symbol"}},
        AddressCase{{" CON 5+CON"}, "", {E1 + "Symbol CON is an operator or pseudo-operator"}}),
    TCaseName());

TEST_F(AssemblerTest, LocationCounterSquared)
{
    // The outer two asterisks are the location counter and the middle one multiplies: at address 3
    // that is 3 * 3 = 9.
    ASSERT_TRUE(assembleBody({" ORIG 3", " CON ***"}));
    EXPECT_EQ(valueAt(3), "+9");
}

TEST_F(AssemblerTest, TextLeftAfterFieldIsExtraOperand)
{
    // Address fields from source lines end at a blank; a caller may still pass one.
    TMIXWord w;
    const TASMToken& lda = *assembler.Lexicon().Find("LDA");
    w.Assign(lda.Word());
    try {
        assembler.AddressEvaluator().Evaluate(lda, "1000(1:3) X", w);
        // Reached only if Evaluate returns normally, so accepting the text silently fails the
        // test.
        FAIL() << "no error";
    } catch (const EMIXCompileError& e) {
        // The second blank is part of the leftover text, which starts right after the closing
        // parenthesis.
        EXPECT_STREQ(e.what(), "Extra operand in address:  X");
    }
}

} // namespace
