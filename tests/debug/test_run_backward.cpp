// Run Backward goes to the last instruction before now at which a forward
// run would have stopped; the history is cut by an edit; going forward
// after going back asks the person again.
#include "tests/debug/debug_fixture.h"
#include <gtest/gtest.h>

namespace {

// Runs forward through every stop to the end; the counts at which it stopped.
std::vector<std::int64_t> ForwardStops(TDebugRig& rig)
{
    std::vector<std::int64_t> stops;
    while (!rig.Debugger().RunSteps(1000) && rig.Machine().State() != msEnded)
        stops.push_back(rig.Machine().Instructions());
    return stops;
}

TEST(RunBackward, VisitsTheForwardStopsInReverseThenTheStart)
{
    const struct {
        const char* Name;
        std::function<void(TMIXDebugger&, const TASMLexicon&)> Add;
        std::vector<std::string> Texts; // newest first
    } cases[] = {
        {"cell watch", [](TMIXDebugger& d, const TASMLexicon&) { d.AddWatchCells(2003, 2003); },
            {"Watchpoint: cell 2003 changed from +4 to +5 at line 4",
                "Watchpoint: cell 2003 changed from +3 to +4 at line 4"}},
        {"line breakpoint", [](TMIXDebugger& d, const TASMLexicon&) { d.AddLineBreakpoint(6); },
            {"Breakpoint: line 6", "Breakpoint: line 6"}},
        {"condition", [](TMIXDebugger& d, const TASMLexicon& s) { d.AddCondition("CELL 2003=2", s); },
            {"Condition: CELL 2003=2 at line 3", "Condition: CELL 2003=2 at line 6"}},
        {"register watch", [](TMIXDebugger& d, const TASMLexicon&) { d.AddWatchRegister(wrComparison); },
            {"Watchpoint: comparison changed from L to E at line 5",
                "Watchpoint: comparison changed from E to L at line 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDebugRig rig(Counting);
        c.Add(rig.Debugger(), rig.Symbols());
        const std::vector<std::int64_t> stops = ForwardStops(rig);
        ASSERT_GE(stops.size(), c.Texts.size());
        std::vector<std::int64_t> hits;
        for (const TMIXStopCondition& stop : rig.Debugger().Stops())
            hits.push_back(stop.Hits);
        for (size_t i = 0; i < c.Texts.size(); ++i) {
            ASSERT_TRUE(rig.Debugger().RunBackward()) << rig.Debugger().LastStop().StatusText();
            EXPECT_EQ(rig.Machine().Instructions(), stops[stops.size() - 1 - i]);
            EXPECT_EQ(rig.Debugger().LastStop().StatusText(), c.Texts[i]);
        }
        // Going back counts no hits.
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(rig.Debugger().Stops()[i].Hits, hits[i]);
    }
}

TEST(RunBackward, WithNoStopOnTheWayGoesToTheStartAndSaysSo)
{
    TDebugRig rig(Counting);
    ForwardStops(rig);
    EXPECT_FALSE(rig.Debugger().RunBackward());
    EXPECT_EQ(rig.Machine().Instructions(), 0);
    EXPECT_EQ(rig.Machine().CPU().LC().Value(), 100);
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Run Backward stopped at the start of the run");
    EXPECT_FALSE(rig.Debugger().CanStepBack());
    EXPECT_FALSE(rig.Debugger().StepBack());
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Step Back stopped at the start of the run");
}

TEST(RunBackward, APollThatSaysStopPutsTheMachineBackWhereTheSearchBegan)
{
    // A condition that never holds: the search goes through every stretch
    // of the history, asking the poll before each.
    const struct {
        int StopAtCall;
        std::int64_t RunTo; // 1000: to the end
    } cases[] = {{1, 12}, {4, 12}, {2, 1000}, {6, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stop at call " + std::to_string(c.StopAtCall) + ", run to " + std::to_string(c.RunTo));
        // The same run twice: one searched with the poll, one without as the reference.
        TDebugRig rig(Counting);
        TDebugRig reference(Counting);
        for (TDebugRig* r : {&rig, &reference}) {
            r->Debugger().SetCheckpointInterval(2);
            r->Debugger().AddCondition("NEVER", r->Symbols());
            r->RunExactly(c.RunTo);
        }
        const std::vector<std::string> before = rig.State();
        const std::int64_t now = rig.Machine().Instructions();
        int calls = 0;
        rig.Debugger().SetBackwardPoll([&] { return ++calls < c.StopAtCall; });

        EXPECT_FALSE(rig.Debugger().RunBackward());
        EXPECT_EQ(calls, c.StopAtCall);
        EXPECT_EQ(rig.Debugger().LastStop().Kind, srStopRequested);
        EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Stopped");
        EXPECT_EQ(rig.Debugger().LastStop().Instructions, now);
        EXPECT_EQ(rig.Machine().Instructions(), now);
        EXPECT_EQ(rig.State(), before);
        EXPECT_EQ(rig.Debugger().Stops()[0].Hits, 0);

        // The history is whole: without the poll the search ends as in a run never stopped.
        rig.Debugger().SetBackwardPoll(nullptr);
        EXPECT_FALSE(reference.Debugger().RunBackward());
        EXPECT_FALSE(rig.Debugger().RunBackward());
        EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Run Backward stopped at the start of the run");
        EXPECT_EQ(rig.State(), reference.State());
    }
}

TEST(RunBackward, AsksThePollEverySoManyReplayedInstructions)
{
    TDebugRig rig({" ORIG 100", "START INCA 1", " JMP START", " HLT", " END START"});
    const std::int64_t run = 3 * TMIXDebugger::BackwardPollInstructions + 10;
    rig.RunExactly(run);
    std::int64_t calls = 0;
    rig.Debugger().SetBackwardPoll([&] { return ++calls > 0; });
    EXPECT_FALSE(rig.Debugger().RunBackward());
    EXPECT_EQ(rig.Machine().Instructions(), 0);
    EXPECT_GE(calls, run / TMIXDebugger::BackwardPollInstructions);
}

TEST(History, AnEditCutsTheHistoryThere)
{
    TDebugRig rig(Counting);
    rig.RunExactly(10);
    EXPECT_TRUE(rig.Debugger().CanStepBack());
    rig.Machine().CPU().A().SetValue(99);
    rig.Debugger().CutHistory();
    EXPECT_FALSE(rig.Debugger().CanStepBack());
    EXPECT_FALSE(rig.Debugger().StepBack());
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Step Back stopped at instruction 10, where the history starts");
    rig.RunExactly(3);
    ASSERT_TRUE(rig.Debugger().StepBack(3));
    EXPECT_EQ(rig.Machine().CPU().A().Value(), 99);
    EXPECT_FALSE(rig.Debugger().CanStepBack());
}

TEST(History, GoingForwardAfterGoingBackAsksAgainAndForgetsTheOldFuture)
{
    TDebugRig rig(HaltInLoop);
    rig.Dialogs.Halts = {haContinue, haContinue, haContinue, haStop};
    rig.RunExactly(100);
    ASSERT_EQ(rig.Machine().State(), msEnded);
    ASSERT_EQ(rig.Dialogs.Log.size(), 4u);
    // Back before the second HLT; this time the person answers Break there.
    ASSERT_TRUE(rig.Debugger().StepBack(rig.Machine().Instructions() - 5));
    rig.Dialogs.Halts = {haBreak};
    EXPECT_FALSE(rig.Debugger().RunSteps(100));
    EXPECT_EQ(rig.Dialogs.Log.size(), 5u);
    EXPECT_EQ(rig.Debugger().LastStop().Kind, srPaused);
    EXPECT_EQ(rig.Machine().Instructions(), 7);
    // The new path replays with the new answer.
    ASSERT_TRUE(rig.Debugger().StepBack(3));
    ASSERT_TRUE(rig.Debugger().RunSteps(2));
    EXPECT_EQ(rig.Machine().Instructions(), 6);
    EXPECT_EQ(rig.Dialogs.Log.size(), 5u);
}

} // namespace
