// Step Back and Run Backward: going back K instructions from N leaves the
// machine exactly as a fresh run of N - K instructions leaves it.
#include "devices/MIXDevice.h"
#include "tests/debug/debug_fixture.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct TBackCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Cards;
    std::vector<TMIXHaltAnswer> Halts;
    std::int64_t N;                  // 0: to the program's end
    std::vector<std::int64_t> Backs; // K, in the order taken
};

void PrintTo(const TBackCase& c, std::ostream* out) { *out << c.Name; }

const std::vector<std::string> MoveProgram = {
    " ORIG 100",
    "START ENT3 5",
    "AGAIN ENT1 2000",
    " MOVE DATA(4)",
    " LDA DATA",
    " ADD 2001",
    " STA DATA",
    " DEC3 1",
    " J3P AGAIN",
    " HLT",
    "DATA CON 1",
    " CON 2",
    " CON 3",
    " CON 4",
    " END START",
};

// Reads two cards and prints each: the devices stay busy, the buffer locked.
const std::vector<std::string> CardsToPrinter = {
    " ORIG 100",
    "START IN BUF(16)",
    " JBUS *(16)",
    " OUT BUF(18)",
    " JBUS *(18)",
    " IN BUF(16)",
    " JBUS *(16)",
    " OUT BUF(18)",
    " JBUS *(18)",
    " HLT",
    "BUF ORIG *+24",
    " END START",
};

// Stores through an instruction whose address it rewrites each round.
const std::vector<std::string> SelfModifying = {
    " ORIG 100",
    "START ENT1 2000",
    "LOOP ST1 TGT(0:2)",
    "TGT STZ 0",
    " INC1 1",
    " CMP1 =2010=",
    " JL LOOP",
    " HLT",
    " END START",
};

const std::vector<std::string> Overflowing = {
    " ORIG 100",
    "START ENT1 20",
    " LDA BIG",
    "LOOP ADD BIG",
    " JNOV *+2",
    " STA 2000,1",
    " DEC1 1",
    " J1P LOOP",
    " HLT",
    "BIG CON 500000000",
    " END START",
};

class BackEqualsFresh : public testing::TestWithParam<TBackCase> { };

TEST_P(BackEqualsFresh, EveryStepBackLeavesTheStateOfAFreshShorterRun)
{
    const TBackCase& c = GetParam();
    for (const std::int64_t interval : {std::int64_t{1} << 20, std::int64_t{7}}) {
        SCOPED_TRACE("checkpoint interval " + std::to_string(interval));
        TDebugRig rig(c.Lines, c.Cards);
        rig.Dialogs.Halts.assign(c.Halts.begin(), c.Halts.end());
        rig.Debugger().SetCheckpointInterval(interval);
        rig.RunExactly(c.N ? c.N : 1000000);
        std::int64_t at = rig.Machine().Instructions();
        ASSERT_EQ(at == c.N, c.N != 0) << at << " " << rig.Debugger().LastStop().StatusText();
        const size_t asked = rig.Dialogs.Log.size();
        for (const std::int64_t k : c.Backs) {
            ASSERT_TRUE(rig.Debugger().StepBack(k)) << rig.Debugger().LastStop().StatusText() << " at " << at;
            at -= k;
            TDebugRig fresh(c.Lines, c.Cards);
            fresh.Dialogs.Halts.assign(c.Halts.begin(), c.Halts.end());
            fresh.RunExactly(at);
            ASSERT_EQ(FirstDifference(fresh.State(), rig.State()), "") << "back to " << at;
        }
        // A replay asks no one: it gives the answers the run was given.
        EXPECT_EQ(rig.Dialogs.Log.size(), asked);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, BackEqualsFresh,
    testing::Values(TBackCase{"MOVE", MoveProgram, {}, {}, 30, {1, 5, 20}},
        TBackCase{"cards and printer", CardsToPrinter, {"FIRST CARD", "SECOND CARD"}, {}, 0, {1, 50, 7}},
        TBackCase{"self-modifying code", SelfModifying, {}, {}, 50, {1, 13, 30}},
        TBackCase{"overflow", Overflowing, {}, {}, 90, {1, 2, 40}},
        TBackCase{
            "HLT answered Continue", HaltInLoop, {}, {haContinue, haContinue, haContinue, haStop}, 0, {1, 3, 10}}),
    TCaseName());

} // namespace
