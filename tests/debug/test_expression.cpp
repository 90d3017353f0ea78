// Conditions: their values on a small program's state, the faults that stop
// a check, and the exact messages of conditions that do not parse.
#include "assembler/MIXAssembler.h"
#include "debug/Expression.h"
#include "debug/ExpressionError.h"
#include "model/MIXExceptions.h"
#include "session/MIXSession.h"
#include "tests/support/core/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Ends at HLT with A 42, X -3, I1 0, I2 -1, OV on, CI greater, LOOP passed twice.
const std::vector<std::string> Program = {
    "M        EQU  7",
    "L        EQU  3",
    "BIG      EQU  1073741823",
    "         ORIG 2000",
    "BUF      CON  5",
    "         CON  -7",
    "         CON  1(1:2),3(3:4)",
    "MAX      CON  1073741823",
    "START    LDA  MAX",
    "         ADD  MAX",
    "         ENTA 42",
    "         ENTX -3",
    "         ENT1 2",
    "         ENT2 -1",
    "LOOP     DEC1 1",
    "         J1P  LOOP",
    "         CMPA BUF",
    "         HLT",
    "         END  START",
};

// Runs Program once per test suite and lets the tests read the halted machine. The value and error
// suites inherit the set-up, so each gets a new session through the same static pointer, one suite
// after another. Tests must not change this session, since those that follow would see it.
class ExpressionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session = new TMIXSession;
        session->OwnSource().Assign(Program);
        ASSERT_TRUE(session->Assemble());
        session->Run();
        ASSERT_EQ(session->Machine().State(), msEnded);
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }
    static TMIXExpression Compile(const std::string& text)
    {
        // Names are resolved against the assembled program here, so an unknown symbol already
        // fails at this point and not when the condition is evaluated.
        return TMIXExpression::Compile(text, &session->Assembler().Lexicon());
    }
    static TMIXSession* session;
};
TMIXSession* ExpressionTest::session = nullptr;

struct TValueCase {
    std::string Text;
    std::int64_t Value;
    // GoogleTest finds this overload by argument lookup and prints the condition's text for a
    // case.
    friend void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Text; }
};

class ExpressionValue : public ExpressionTest, public ::testing::WithParamInterface<TValueCase> { };

TEST_P(ExpressionValue, IsComputedFromTheMachineAndTheSymbols)
{
    // One compiled expression is asked three ways: its number, its truth (any value but zero, so
    // -3 counts as true) and the failure text, which stays empty when the value could be computed.
    const TMIXExpression expression = Compile(GetParam().Text);
    EXPECT_EQ(expression.Value(session->Machine()), GetParam().Value);
    EXPECT_EQ(expression.Holds(session->Machine()), GetParam().Value != 0);
    EXPECT_EQ(expression.Failure(), "");
}

// BUF is 2000, which puts START at 2004, LOOP at 2010 and HLT at 2013. The jump taken at 2011
// leaves J at 2012. Cell 2002 holds 1 in its second byte and 3 in its fourth: 1 * 262144 + 3 * 64
// = 262336. Division drops the fraction towards zero, so -7/2 is -3. BIG * BIG * 8 still fits in
// 64 signed bits; the error cases use 9, which does not.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionValue,
    ::testing::Values(
        // registers, signed
        TValueCase{"A", 42}, TValueCase{"X", -3}, TValueCase{"I1", 0}, TValueCase{"I2", -1}, TValueCase{"J", 2012},
        TValueCase{"i2", -1},
        // the toggles
        TValueCase{"OV", 1}, TValueCase{"not OV", 0}, TValueCase{"CI = G", 1}, TValueCase{"CI = L", 0},
        TValueCase{"CI != G", 0}, TValueCase{"CI <> E", 1}, TValueCase{"ci=g", 1},
        // cells, whole and by field
        TValueCase{"M[BUF]", 5}, TValueCase{"M[BUF+1]", -7}, TValueCase{"M[2002](1:2)", 1},
        TValueCase{"M[BUF+2](3:4)", 3}, TValueCase{"M[BUF+1](0:0)", -1}, TValueCase{"M[BUF+1](1:5)", 7},
        TValueCase{"M[BUF+2] = 262336", 1}, TValueCase{"M[2001+I1] = -7", 1}, TValueCase{"M[BUF-I2]", -7},
        // the per-cell counts
        TValueCase{"PASSES(LOOP)", 2}, TValueCase{"CYCLES(LOOP)", 2}, TValueCase{"PASSES(LOOP+1) = 2", 1},
        TValueCase{"PASSES(START+I1)", 1}, TValueCase{"CYCLES(START)", 2},
        // symbols; M, L, PASSES and CYCLES are words only in their own places
        TValueCase{"BUF", 2000}, TValueCase{"buf + 1", 2001}, TValueCase{"M + L", 10}, TValueCase{"BIG", 1073741823},
        TValueCase{"MAX", 2003},
        // arithmetic strictly from left to right, as in MIXAL
        TValueCase{"1+2*3", 9}, TValueCase{"1+(2*3)", 7}, TValueCase{"-5*2", -10}, TValueCase{"7/2", 3},
        TValueCase{"-7/2", -3}, TValueCase{"A/5", 8}, TValueCase{"X*X*X", -27}, TValueCase{"+A-2", 40},
        TValueCase{"BIG * BIG * 8", 9223372019674906632},
        // comparisons and logic
        TValueCase{"A > 40", 1}, TValueCase{"A>=42", 1}, TValueCase{"A < 42", 0}, TValueCase{"A <= X", 0},
        TValueCase{"A = 42 and X < 0", 1}, TValueCase{"A > 100 or X = -3", 1}, TValueCase{"not A > 100", 1},
        TValueCase{"not not A", 1}, TValueCase{"A and X", 1}, TValueCase{"I1 or 0", 0},
        TValueCase{"(A > 1) + (X < 1)", 2}, TValueCase{"A = 1 or A = 2 or A = 42", 1},
        // and/or stop at the first operand that decides: M[-1] is never read
        TValueCase{"I1 != 0 and M[I2] = 0", 0}, TValueCase{"I1 = 0 or M[I2] = 0", 1}),
    TCaseName());

// A condition without a value counts as true, so that a run stops and can show the reason, while
// Value throws the same text as an exception.
TEST_F(ExpressionTest, AValueThatCannotBeComputedHoldsAndSaysWhy)
{
    struct TCase {
        const char* Text;
        const char* Failure;
    };
    // These compile because the trouble depends on registers: I2 is -1, I1 is 0 and A * 100 is
    // 4200. In the first overflow case 42 * 1000000000 still fits, and the second multiplication
    // goes past 64 bits; the last case does the same on the negative side.
    const TCase cases[] = {
        {"M[I2] = 5", "Address -1 is outside memory"},
        {"PASSES(A*100)", "Address 4200 is outside memory"},
        {"CYCLES(I2)", "Address -1 is outside memory"},
        {"A / I1 > 2", "Division by zero"},
        {"A * 1000000000 * 1000000000 > 0", "Arithmetic overflow"},
        {"-A * BIG * BIG > 0", "Arithmetic overflow"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TMIXExpression expression = Compile(c.Text);
        EXPECT_TRUE(expression.Holds(session->Machine()));
        EXPECT_EQ(expression.Failure(), c.Failure);
        try {
            expression.Value(session->Machine());
            ADD_FAILURE() << "no error";
        } catch (const EMIXRTError& e) {
            EXPECT_STREQ(e.what(), c.Failure);
        }
    }
    // A check that can be computed again clears the failure.
    const TMIXExpression expression = Compile("M[I2] = 0");
    // Both checks return true for different reasons: here I2 is -1 and the cell cannot be read,
    // while on the new machine I2 is 0 and cell 0 holds 0. Only the failure text tells them apart.
    EXPECT_TRUE(expression.Holds(session->Machine()));
    TMIXMachine fresh;
    EXPECT_TRUE(expression.Holds(fresh));
    EXPECT_EQ(expression.Failure(), "");
}

struct TErrorCase {
    std::string Text;
    std::string Message;
    friend void PrintTo(const TErrorCase& c, std::ostream* os) { *os << c.Message; }
};

class ExpressionError : public ExpressionTest, public ::testing::WithParamInterface<TErrorCase> { };

// The column is given twice, in the message and through Column(), and the two must agree.
TEST_P(ExpressionError, NamesTheFaultAndItsColumn)
{
    try {
        Compile(GetParam().Text);
        ADD_FAILURE() << "compiled";
    } catch (const EMIXExpressionError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().Message);
        const std::string tail = " at column " + std::to_string(e.Column());
        EXPECT_TRUE(GetParam().Message.ends_with(tail)) << tail;
    }
}

// Columns count from 1, and a missing part is reported one past the end: "A >" has three
// characters, so the fault is at 4. Arithmetic faults point at the operator, address faults at the
// start of the address. Parts made of constants are worked out while compiling, so BUF*2 = 4000 is
// refused here, whereas an address taken from a register waits for the check. A sign may open an
// expression but not follow an operator or another sign, so the row of 60 minus signs fails at
// column 2.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionError,
    ::testing::Values(TErrorCase{"BUFF = 5", "Unknown symbol \"BUFF\" at column 1"},
        TErrorCase{"M[BUFF+3](1:2) = 5", "Unknown symbol \"BUFF\" at column 3"},
        TErrorCase{"A > start2", "Unknown symbol \"START2\" at column 5"},
        TErrorCase{"LDA = 1", "Symbol \"LDA\" is an operator or pseudo-operator at column 1"},
        TErrorCase{"(A > 5", "Expected \")\" at column 7"},
        TErrorCase{"PASSES(LOOP = 2", "Expected \")\" at column 13"}, TErrorCase{"M[BUF", "Expected \"]\" at column 6"},
        TErrorCase{"", "Expected an operand at column 1"}, TErrorCase{"   ", "Expected an operand at column 4"},
        TErrorCase{"A >", "Expected an operand at column 4"}, TErrorCase{"1 and", "Expected an operand at column 6"},
        TErrorCase{"A and or X", "Expected an operand at column 7"},
        TErrorCase{"A * -1", "Expected an operand at column 5"}, TErrorCase{"A > 1 2", "Unexpected \"2\" at column 7"},
        TErrorCase{"A > 1 > 0", "Unexpected \">\" at column 7"}, TErrorCase{"(A))", "Unexpected \")\" at column 4"},
        TErrorCase{"A # 1", "Invalid character \"#\" at column 3"},
        TErrorCase{"A \x01", "Invalid character \"\\x01\" at column 3"},
        TErrorCase{"A = 99999999999999999999", "Number 99999999999999999999 is too large at column 5"},
        TErrorCase{"M[BUF](5:6)", "(5:6) is not a valid field at column 7"},
        TErrorCase{"M[BUF](3:2)", "(3:2) is not a valid field at column 7"},
        TErrorCase{"M[BUF](1)", "Expected \":\" at column 9"},
        TErrorCase{"M[BUF](L:2)", "Expected a field number at column 8"},
        TErrorCase{"M[4000]", "Address 4000 is outside memory at column 3"},
        TErrorCase{"M[BUF*2]", "Address 4000 is outside memory at column 3"},
        TErrorCase{"PASSES(-1)", "Address -1 is outside memory at column 8"},
        TErrorCase{"CI = X", "Expected L, E or G at column 6"},
        TErrorCase{"CI > L", "Expected \"=\" or \"!=\" after CI at column 4"},
        TErrorCase{"A / 0", "Division by zero at column 3"}, TErrorCase{"1 / (2 - 2)", "Division by zero at column 3"},
        TErrorCase{"BIG * BIG * 9", "Arithmetic overflow at column 11"},
        TErrorCase{std::string(49, '(') + "1" + std::string(49, ')'), "Condition is nested too deeply at column 49"},
        TErrorCase{std::string(60, '-'), "Expected an operand at column 2"}),
    TCaseName());

// With no symbol table, registers can still be used: A is -12, so A * 2 gives -24. A name that
// needs the table is a compile error.
TEST(ExpressionWithoutProgram, KnowsNoSymbolAndStillReadsTheMachine)
{
    TMIXMachine machine;
    machine.CPU().A().SetValue(-12);
    EXPECT_EQ(TMIXExpression::Compile("A * 2", nullptr).Value(machine), -24);
    EXPECT_THROW(TMIXExpression::Compile("BUF", nullptr), EMIXExpressionError);
    // The default condition always holds.
    EXPECT_TRUE(TMIXExpression().Holds(machine));
    // The text is the constant 1, and a nonzero value is what makes it hold.
    EXPECT_EQ(TMIXExpression().Text(), "1");
}

// The debugger's conditions are this language: a run stops after the
// instruction that made one true, also in the fast loop, and one that cannot
// be computed stops the run with the reason.
TEST_F(ExpressionTest, TheDebuggerStopsARunAtTheInstructionThatMadeItTrue)
{
    // A session of its own, because this test stops and resumes the run and adds conditions, which
    // would disturb the shared one.
    TMIXSession run;
    run.OwnSource().Assign(Program);
    ASSERT_TRUE(run.Assemble());
    TMIXDebugger& debugger = run.Debugger();
    // The returned number identifies the condition for the later Remove.
    const int passes = debugger.AddCondition("PASSES(LOOP) = 2", run.Assembler().Lexicon());
    run.Run();
    EXPECT_EQ(debugger.LastStop().Kind, srCondition);
    // Stopped after the second DEC1, before J1P.
    EXPECT_EQ(run.Machine().CPU().LC().Value(), 2011);
    // I1 starts at 2 and each DEC1 takes one off, so zero confirms that the second pass has been
    // executed.
    EXPECT_EQ(run.Machine().CPU().I(1).Value(), 0);
    // LOOP is not passed again, so this condition would stay true and stop the resumed run before
    // the next one could be tested.
    debugger.Remove(passes);

    // This one can be computed and stays false: A is 42 and LOOP is passed just twice. It shows
    // that a false condition does not hide the fault of the one added after it.
    debugger.AddCondition("A = 43 or PASSES(LOOP) > 2", run.Assembler().Lexicon());
    debugger.AddCondition("M[I2] = 0", run.Assembler().Lexicon());
    // The run goes on from 2011 with I2 still -1, so M[I2] has no value at the next check. The
    // session reports a pause, and the debugger's last stop carries the error.
    EXPECT_EQ(run.Run().Stop, rsPaused);
    EXPECT_EQ(debugger.LastStop().Kind, srError);
    EXPECT_EQ(debugger.LastStop().Message, "Condition M[I2] = 0: Address -1 is outside memory");

    try {
        // A condition that does not parse is refused when it is added, with the compiler's own
        // message and column passed on unchanged.
        debugger.AddCondition("M[BUFF+3](1:2) = 5", run.Assembler().Lexicon());
        ADD_FAILURE() << "compiled";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unknown symbol \"BUFF\" at column 3");
    }
}

} // namespace
