// The stop list: watchpoints stop after the instruction that changed the
// cell or register, with the reason in words; conditions; hit counts.
#include "debug/MIXExpressionCondition.h"
#include "tests/debug/debug_fixture.h"
#include <gtest/gtest.h>

namespace {

TEST(Watchpoints, ACellWatchStopsAfterTheInstructionThatChangedItWithOldAndNewValue)
{
    TDebugRig rig(Counting);
    const int id = rig.Debugger().AddWatchCells(2003, 2003);
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    const TMIXStopReason& stop = rig.Debugger().LastStop();
    EXPECT_EQ(stop.Kind, srWatchCell);
    EXPECT_EQ(stop.StopId, id);
    EXPECT_EQ(stop.StatusText(), "Watchpoint: cell 2003 changed from +0 to +1 at line 4");
    // The state after the STA: the next instruction is the compare.
    EXPECT_EQ(rig.Machine().CPU().LC().Value(), 103);
    // The store is the third instruction and is already counted.
    EXPECT_EQ(rig.Machine().Instructions(), 3);
    // Running on does not report the same change twice: the next stop is the store of the next
    // round.
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Watchpoint: cell 2003 changed from +1 to +2 at line 4");
    EXPECT_EQ(rig.Debugger().Find(id)->Hits, 2);
}

TEST(Watchpoints, AnyWriteAlsoStopsAtAStoreOfTheSameValueAndChangeDoesNot)
{
    TDebugRig changes(Counting);
    changes.Debugger().AddWatchCells(2000, 2005, wmChange);
    std::vector<std::string> seen;
    // RunSteps returns false both at a stop and at the program's end, so the loop needs the reason
    // as well to know when to leave.
    while (!changes.Debugger().RunSteps(1000) && changes.Debugger().LastStop().Kind == srWatchCell)
        seen.push_back(changes.Debugger().LastStop().StatusText());
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(changes.Debugger().LastStop().Kind, srEnded);

    TDebugRig writes(Counting);
    writes.Debugger().AddWatchCells(2003, 2003, wmAnyWrite);
    std::string last;
    while (!writes.Debugger().RunSteps(1000) && writes.Debugger().LastStop().Kind == srWatchCell)
        last = writes.Debugger().LastStop().StatusText();
    EXPECT_EQ(last, "Watchpoint: cell 2003 written with +5 at line 7");
}

TEST(Watchpoints, RegisterAndToggleWatchesNameTheChange)
{
    // The comparison starts as E, so the first compare, which gives L, is already a change.
    const struct {
        TMIXWatchRegister Register;
        const char* Text;
    } cases[] = {
        {wrA, "Watchpoint: A changed from +0 to +1 at line 3"},
        {wrComparison, "Watchpoint: comparison changed from E to L at line 5"},
    };
    for (const auto& c : cases) {
        TDebugRig rig(Counting);
        rig.Debugger().AddWatchRegister(c.Register);
        EXPECT_FALSE(rig.Debugger().RunSteps(1000));
        EXPECT_EQ(rig.Debugger().LastStop().StatusText(), c.Text);
    }
}

TEST(Watchpoints, StopAfterNHitsStopsAtTheNthAndADisabledOneNever)
{
    TDebugRig rig(Counting);
    const int id = rig.Debugger().AddWatchCells(2003, 2003);
    // The changes to +1 and +2 are counted without a stop; the change to +3 is the third hit.
    rig.Debugger().SetStopAfter(id, 3);
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Watchpoint: cell 2003 changed from +2 to +3 at line 4");
    EXPECT_EQ(rig.Debugger().Find(id)->Hits, 3);
    rig.Debugger().SetEnabled(id, false);
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().Kind, srEnded);
    // A disabled watch does not count either: the stores of +4 and +5 leave Hits at 3.
    EXPECT_EQ(rig.Debugger().Find(id)->Hits, 3);
}

TEST(Conditions, ANeverTrueConditionNeverStopsAndATrueOneStopsWhereItBecameTrue)
{
    TDebugRig never(Counting);
    never.Debugger().AddCondition("NEVER", never.Symbols());
    EXPECT_FALSE(never.Debugger().RunSteps(1000));
    EXPECT_EQ(never.Debugger().LastStop().Kind, srEnded);

    TDebugRig above(Counting);
    above.Debugger().AddCondition("A>3", above.Symbols());
    EXPECT_FALSE(above.Debugger().RunSteps(1000));
    EXPECT_EQ(above.Debugger().LastStop().StatusText(), "Condition: A>3 at line 3");
    EXPECT_EQ(above.Machine().CPU().A().Value(), 4);
}

TEST(Conditions, AConditionAtALineIsCheckedBeforeThatLineOnly)
{
    TDebugRig rig(Counting);
    rig.Debugger().AddCondition("CELL 2003=3", rig.Symbols(), 5);
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Condition: CELL 2003=3 at line 5");
    EXPECT_EQ(rig.Machine().CPU().LC().Value(), 103);
    EXPECT_EQ(rig.Machine().Memory().Peek(2003).Value(), 3);
}

TEST(Conditions, ABadTextIsRefusedWithTheCompilersMessageAndAddsNothing)
{
    TDebugRig rig(Counting);
    try {
        rig.Debugger().AddCondition("LOOPX > 1", rig.Symbols());
        FAIL() << "no error";
    } catch (const EMIXError& error) {
        EXPECT_STREQ(error.what(), "Unknown symbol: LOOPX > 1");
    }
    // A refused text leaves no entry behind, not even a disabled one.
    EXPECT_TRUE(rig.Debugger().Stops().empty());
}

TEST(History, AtTheLimitStepBackStopsAtTheOldestInstructionItKeepsAndSaysSo)
{
    TDebugRig rig(Counting);
    rig.Debugger().SetCheckpointInterval(4);
    // Room for two checkpoints.
    rig.Debugger().SetHistoryLimit(2 * 120000);
    // Checkpoints fall at 0, 4, 8 and 12. The limit leaves the last two, so 8 is the earliest
    // state that can be rebuilt.
    rig.RunExactly(15);
    const std::int64_t oldest = rig.Debugger().OldestReachable();
    EXPECT_EQ(oldest, 8);
    // Only 7 instructions can be taken back. The call still goes as far as it can and returns
    // false because it fell short of 100.
    EXPECT_FALSE(rig.Debugger().StepBack(100));
    EXPECT_EQ(rig.Machine().Instructions(), oldest);
    EXPECT_FALSE(rig.Debugger().CanStepBack());
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(),
        "Step Back stopped at instruction 8, the oldest the history keeps: the history limit dropped what came "
        "before");
}

} // namespace

namespace {

TEST(Conditions, TheConditionLanguageIsTheDefaultAndItsFaultsStopWithTheReason)
{
    TDebugRig rig(Counting);
    // This compiler words its errors with the symbol and its column, counted from 1: in "A >
    // LOOPX" the name starts at column 5.
    rig.Debugger().SetConditionCompiler(TMIXExpressionCondition::Compile);
    try {
        rig.Debugger().AddCondition("A > LOOPX", rig.Symbols());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unknown symbol \"LOOPX\" at column 5");
    }
    const int id = rig.Debugger().AddCondition("PASSES(LOOP) = 3", rig.Symbols());
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Condition: PASSES(LOOP) = 3 at line 3");
    rig.Debugger().Remove(id);
    // The address follows A: 3000 is valid at A = 3, but 4000 at A = 4 is one past the last cell.
    // The fault appears only while running, so it becomes a stop of kind srError, not an exception
    // from AddCondition.
    rig.Debugger().AddCondition("M[A*1000] = 1", rig.Symbols());
    EXPECT_FALSE(rig.Debugger().RunSteps(1000));
    EXPECT_EQ(rig.Debugger().LastStop().Kind, srError);
    EXPECT_EQ(rig.Debugger().LastStop().StatusText(), "Condition M[A*1000] = 1: Address 4000 is outside memory");
}

} // namespace
