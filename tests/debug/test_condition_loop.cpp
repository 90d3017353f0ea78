// Conditions of the condition language checked after every instruction: the
// run loop makes plain comparisons itself and brings up to date only the
// registers a condition reads, so each must stop the run exactly where
// stepping one instruction at a time and asking the condition first finds
// it true, naming the line of that instruction.
#include "debug/Expression.h"
#include "debug/MIXExpressionCondition.h"
#include "tests/debug/debug_fixture.h"
#include <gtest/gtest.h>

namespace {

// Counts in A, X, I1 and I2 (I2 through -0), jumps to a subroutine that
// rewrites its own exit (J), compares (CI), stores, and ends in an overflow.
const std::vector<std::string> Registers = {
    " ORIG 100",          // 1
    "START ENT1 5",       // 2
    " ENT2 -3",           // 3
    "LOOP INCA 7",        // 4
    " STA 2000",          // 5
    " INCX 2",            // 6
    " DEC1 1",            // 7
    " INC2 1",            // 8
    " CMPA =30=",         // 9
    " JMP SUBR",          // 10
    " J1P LOOP",          // 11
    " ADD BIG",           // 12
    " HLT",               // 13
    "SUBR STJ EXIT",      // 14
    "EXIT JMP *",         // 15
    "BIG CON 1073741823", // 16
    " END START",         // 17
};

struct TFirstTrue {
    std::int64_t Instructions = -1;
    int Line = 0;
};

// Steps the program one instruction at a time until one of the texts holds.
TFirstTrue Stepping(const std::vector<std::string>& texts)
{
    TDebugRig rig(Registers);
    std::vector<TMIXExpression> conditions;
    for (const std::string& text : texts)
        conditions.push_back(TMIXExpression::Compile(text, &rig.Symbols()));
    while (rig.Machine().State() != msEnded) {
        const int cell = rig.Machine().CPU().LC().Value();
        rig.Machine().Step();
        for (const TMIXExpression& condition : conditions)
            if (condition.Holds(rig.Machine()))
                return {rig.Machine().Instructions(), rig.Machine().Memory().SourceLine(cell) + 1};
    }
    return {};
}

TEST(ConditionsInTheLoop, StopWhereSteppingFindsThemFirstTrue)
{
    const std::vector<std::vector<std::string>> cases = {
        {"A > 20"},
        {"X = 6"},
        {"I1 < 3"},
        {"I2 = 0"},
        {"I2 >= 0"},
        {"J = 114"},
        {"J != 0"},
        {"M[2000] = 21"},
        {"M[2000](4:5) >= 14"},
        {"PASSES(LOOP) = 3"},
        {"CYCLES(EXIT) > 2"},
        {"OV"},
        {"CI = G"},
        {"A > 20 and I1 > 2"},
        {"I2 < 0 and A > 0"},
        {"X > 0 and J = 109"},
        {"I2 = 0", "X = 8"},
        {"X = 8", "M[2000] = 14"},
        {"X = 8", "CI = E"},
        {"A < 0"},
    };
    for (const std::vector<std::string>& texts : cases) {
        SCOPED_TRACE(texts.front() + (texts.size() > 1 ? ", " + texts[1] : ""));
        const TFirstTrue expected = Stepping(texts);
        for (const bool history : {true, false}) {
            TDebugRig rig(Registers);
            rig.Debugger().SetConditionCompiler(TMIXExpressionCondition::Compile);
            rig.Debugger().SetHistoryEnabled(history);
            for (const std::string& text : texts)
                rig.Debugger().AddCondition(text, rig.Symbols());
            rig.Debugger().RunSteps(1000);
            if (expected.Instructions < 0) {
                EXPECT_EQ(rig.Machine().State(), msEnded);
                EXPECT_EQ(rig.Debugger().LastStop().Kind, srEnded);
                continue;
            }
            EXPECT_EQ(rig.Debugger().LastStop().Kind, srCondition);
            EXPECT_EQ(rig.Machine().Instructions(), expected.Instructions);
            const TMIXStopReason& stop = rig.Debugger().LastStop();
            EXPECT_EQ(stop.StatusText(), "Condition: " + stop.Text + " at line " + std::to_string(expected.Line));
            // Going on from the stop finds the next instruction where one holds.
            const std::int64_t stoppedAt = rig.Machine().Instructions();
            rig.Debugger().RunSteps(1000);
            EXPECT_GT(rig.Machine().Instructions(), stoppedAt);
        }
    }
}

} // namespace
