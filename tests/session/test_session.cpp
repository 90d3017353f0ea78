// The session: assembling with diagnostics as data, breakpoints kept by
// source line, and a Run under a budget that says why it came back.
#include "session/MIXSession.h"
#include "assembler/MIXAssembler.h"
#include "model/MIXProgram.h"
#include <gtest/gtest.h>

namespace {

// A loop of n rounds that prints each round, then halts.
const std::vector<std::string> Printing = {
    " ORIG 100",        // 1
    "START ENT1 3",     // 2
    "LOOP OUT MSG(18)", // 3
    " DEC1 1",          // 4
    " J1P LOOP",        // 5
    " HLT",             // 6
    "MSG ALF HELLO",    // 7
    " END START",       // 8
};

// Each test gets a fresh session, so breakpoints, media and counts from one test cannot reach the
// next.
class SessionTest : public testing::Test {
protected:
    // Replaces the whole source of the session, not its other state: a second call within a test
    // assembles over what the first call and its run left, which the failed-assembly and
    // breakpoint tests rely on.
    bool assemble(const std::vector<std::string>& lines)
    {
        session.OwnSource().Assign(lines);
        return session.Assemble(true);
    }
    TMIXSession session;
};

TEST_F(SessionTest, AssemblesIntoTheMachineAndRunsToTheEnd)
{
    ASSERT_TRUE(assemble(Printing));
    EXPECT_TRUE(session.Diagnostics().empty());
    EXPECT_EQ(session.Machine().State(), msReady);
    EXPECT_EQ(session.Machine().CPU().LC().Value(), 100);
    const TMIXRunResult result = session.Run();
    EXPECT_EQ(result.Stop, rsEnded);
    // ENT1 once, then OUT, DEC1 and J1P for I1 = 3, 2, 1, then the HLT, which counts too: 11.
    EXPECT_EQ(result.Instructions, 1 + 3 * 3 + 1);
    EXPECT_EQ(session.Medium(18).Count(), 3);
    EXPECT_EQ(session.Medium(18).Line(0).substr(0, 5), "HELLO");
}

TEST_F(SessionTest, AFailedAssemblyLeavesTheMachineAsItWas)
{
    ASSERT_TRUE(assemble(Printing));
    ASSERT_EQ(session.Run().Stop, rsEnded);
    EXPECT_FALSE(assemble({" LDA 1000,9", " HLT", " END 0"}));
    EXPECT_EQ(session.Diagnostics(), (TMIXDiagnostics{{1, dkError, "Index out of range: 9"}}));
    EXPECT_EQ(session.Machine().State(), msEnded);
    // Still the 11 instructions of the finished run: the failed assembly neither loaded nor reset
    // anything.
    EXPECT_EQ(session.Machine().Instructions(), 11);
}

TEST_F(SessionTest, StopsAtTheInstructionLimitAndGoesOn)
{
    ASSERT_TRUE(assemble(Printing));
    TMIXRunBudget budget;
    budget.MaxInstructions = 4;
    TMIXRunResult result = session.Run(budget);
    EXPECT_EQ(result.Stop, rsLimit);
    EXPECT_EQ(result.Instructions, 4);
    EXPECT_EQ(session.Machine().Instructions(), 4);
    // The limit is held against the machine's total since the assembly, not against this call: 4
    // have run already, so this Run executes nothing more.
    EXPECT_EQ(session.Run(budget).Stop, rsLimit);
    // A negative limit means none. The first 4 were ENT1 and one round; two rounds of 3 and the
    // HLT leave 7.
    budget.MaxInstructions = -1;
    result = session.Run(budget);
    EXPECT_EQ(result.Stop, rsEnded);
    EXPECT_EQ(result.Instructions, 7);
}

TEST_F(SessionTest, AStopRequestedWhileYieldingEndsTheRunAfterItsSlice)
{
    ASSERT_TRUE(assemble({" ORIG 0", "LOOP JMP LOOP", " END LOOP"}));
    int yields = 0;
    TMIXRunBudget budget;
    // With a zero interval a yield is due after every slice. The program jumps to itself for ever,
    // so only the request made in the third yield can end this Run.
    budget.YieldInterval = std::chrono::nanoseconds(0);
    budget.Yield = [&] {
        if (++yields == 3)
            session.RequestStop();
    };
    const TMIXRunResult result = session.Run(budget);
    EXPECT_EQ(result.Stop, rsStopRequested);
    EXPECT_EQ(yields, 3);
    EXPECT_GT(result.Instructions, 0);
    EXPECT_EQ(session.Machine().State(), msRunning);
    // The request was answered: the next Run runs.
    budget.Yield = nullptr;
    // Added to the current count because the limit is a total; a plain 10 could already be used
    // up.
    budget.MaxInstructions = session.Machine().Instructions() + 10;
    EXPECT_EQ(session.Run(budget).Stop, rsLimit);
}

TEST_F(SessionTest, ErrorsComeBackWithTheMachineOnTheFailedInstruction)
{
    // ENT1 at 10 succeeds and counts as the one instruction; LDA at 11 then addresses 0 + 4000,
    // one past the last cell, 3999. It is not counted, and the location stays at 11.
    ASSERT_TRUE(assemble({" ORIG 10", "START ENT1 4000", " LDA 0,1", " HLT", " END START"}));
    const TMIXRunResult result = session.Run();
    EXPECT_EQ(result.Stop, rsError);
    EXPECT_EQ(result.Error, "4000 is not a valid address");
    EXPECT_EQ(result.Instructions, 1);
    EXPECT_EQ(session.Machine().State(), msExecuting);
    EXPECT_EQ(session.Machine().CPU().LC().Value(), 11);
}

TEST_F(SessionTest, BreakpointsStayOnTheirLinesAcrossAssemblies)
{
    session.SetBreakpointLine(4, true); // " DEC1 1"
    ASSERT_TRUE(assemble(Printing));
    EXPECT_TRUE(session.Machine().Memory().Cell(102).Breakpoint());
    EXPECT_EQ(session.Run().Stop, rsPaused);
    EXPECT_EQ(session.Machine().CPU().LC().Value(), 102);

    // The same line, now at another address.
    std::vector<std::string> moved = Printing;
    moved[0] = " ORIG 200";
    ASSERT_TRUE(assemble(moved));
    EXPECT_FALSE(session.Machine().Memory().Cell(102).Breakpoint());
    EXPECT_TRUE(session.Machine().Memory().Cell(202).Breakpoint());
    // Clearing by address also drops the entry of the source line behind it.
    session.SetBreakpointAt(202, false);
    EXPECT_FALSE(session.BreakpointLine(4));
    EXPECT_EQ(session.Run().Stop, rsEnded);
}

TEST_F(SessionTest, AssemblesAGivenSourceAndRunsOnGivenMedia)
{
    // JBUS jumps to itself while unit 16 is busy, so OUT does not punch the buffer before the card
    // has arrived in it.
    TMIXStringList source({" ORIG 0", "START IN 100(16)", "WAIT JBUS WAIT(16)", " OUT 100(17)", " HLT", " END START"});
    TMIXStringList cards({"FIRST CARD"});
    TMIXStringList punch;
    session.SetSource(&source);
    session.SetMedium(16, &cards);
    session.SetMedium(17, &punch);
    ASSERT_TRUE(session.Assemble());
    EXPECT_EQ(&session.Source(), &source);
    EXPECT_EQ(session.Run().Stop, rsEnded);
    ASSERT_EQ(punch.Count(), 1);
    EXPECT_EQ(punch.Line(0).substr(0, 10), "FIRST CARD");
    // Reading a card takes it off the caller's own list.
    EXPECT_EQ(cards.Count(), 0);
    // Null gives the unit back the session's own medium.
    session.SetMedium(17, nullptr);
    EXPECT_EQ(&session.Medium(17), &session.OwnMedium(17));
}

} // namespace
