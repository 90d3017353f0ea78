// What the debugger builds on: watched cells noted on the program's store
// path, and the instruction check that RunSteps calls after each
// instruction. RunSteps takes the fast loop without listeners and Step's
// path with one; both must stop at the same instruction with the same notes.
#include "tests/machine/machine_fixture.h"
#include <string>
#include <vector>

namespace {

std::string Hits(const TMIXMemory& memory)
{
    std::string text;
    for (const TMIXWatchHit& hit : memory.WatchHits())
        text += std::to_string(hit.Address) + ":" + std::to_string(hit.Before) + "->" + std::to_string(hit.After) + " ";
    return text;
}

class WatchAndCheck : public MachineTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter: RunSteps on Step's path (a listener wants every event).
    void SetUp() override
    {
        if (GetParam())
            machine.Memory().OnCellChange = [](TMIXMemory&, int, TMIXChangeKind) {};
    }
    // RunSteps(100), then where it stopped: "LC=n result hits".
    std::string run()
    {
        const bool result = machine.RunSteps(100);
        return "LC=" + std::to_string(cpu().LC().Value()) + (result ? " on " : " off ") + Hits(machine.Memory());
    }
};

TEST_P(WatchAndCheck, AWriteToAWatchedCellStopsTheRunAfterItsInstruction)
{
    machineWith({
        Op("ENTA", 5),         // 0
        Op("STA", 100),        // 1 0 -> 5
        Op("STA", 100),        // 2 the same word again: noted too
        Op("ENT1", 200),       // 3
        Op("MOVE", 100, 0, 2), // 4 writes 200 and 201
        Op("IN", 300, 0, 16),  // 5 the card reader writes 300..315
        Op("JBUS", 6, 0, 16),  // 6
        Op("HLT"),             // 7
    });
    medium(16).Assign({"AB"});
    machine.Memory().SetWatch(100, true);
    machine.Memory().SetWatch(201, true);
    machine.Memory().SetWatch(300, true);
    machine.Memory().SetWatch(301, true);
    machine.Memory().SetWatch(400, true); // never written
    EXPECT_EQ(run(), "LC=2 on 100:0->5 ");
    EXPECT_EQ(run(), "LC=3 on 100:5->5 ");
    EXPECT_EQ(run(), "LC=5 on 201:0->0 ");
    // The card's words: "AB   " is 1 2 0 0 0, the rest blanks.
    EXPECT_EQ(run(), "LC=6 on 300:0->" + std::to_string((1u << 24) | (2u << 18)) + " 301:0->0 ");
    EXPECT_EQ(run(), "LC=7 off ");
    EXPECT_EQ(machine.State(), msEnded);

    // Edits from the windows and loading are not the program's writes.
    machine.Memory().Peek(100).SetBits(9);
    EXPECT_EQ(Hits(machine.Memory()), "");
    machine.Memory().SetWatch(100, false);
    EXPECT_FALSE(machine.Memory().Watch(100));
    EXPECT_EQ(machine.Memory().WatchCount(), 4);
}

TEST_P(WatchAndCheck, StepKeepsTheNotesOfItsOwnInstructionOnly)
{
    machineWith({Op("ENTA", 5), Op("STA", 100), Op("STA", 100), Op("NOP")});
    machine.Memory().SetWatch(100, true);
    std::vector<std::string> notes;
    for (int i = 0; i < 4; ++i) {
        machine.Step();
        notes.push_back(Hits(machine.Memory()));
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"", "100:0->5 ", "100:5->5 ", ""}));
}

TEST_P(WatchAndCheck, TheCheckStopsTheRunAfterTheInstructionItHoldsAfter)
{
    std::vector<std::uint32_t> program = {Op("ENTA", 0)};
    for (int i = 1; i < 20; ++i)
        program.push_back(Op("INCA", 1));
    machineWith(program);
    int calls = 0;
    machine.SetInstructionCheck([&calls](TMIXMachine& m) {
        ++calls;
        return m.CPU().A().Value() == 3;
    });

    EXPECT_FALSE(machine.RunSteps(100));
    EXPECT_TRUE(machine.CheckStopped());
    EXPECT_EQ(machine.State(), msStopped);
    EXPECT_TRUE(has("A=3; LC=4"));
    EXPECT_EQ(machine.Instructions(), 4);
    EXPECT_EQ(calls, 4);
    // A step is not a run: it asks no check and says the check stopped nothing.
    EXPECT_TRUE(machine.Step());
    EXPECT_FALSE(machine.CheckStopped());
    EXPECT_EQ(calls, 4);

    // The next run goes on; a breakpoint ahead stops it without a call
    // for the instruction before it.
    machine.Memory().Cell(10).SetBreakpoint(true);
    calls = 0;
    EXPECT_FALSE(machine.RunSteps(100));
    EXPECT_FALSE(machine.CheckStopped());
    EXPECT_EQ(machine.State(), msStopped);
    EXPECT_TRUE(has("A=9; LC=10"));
    EXPECT_EQ(calls, 4);

    // Without a check the run goes to the end of the slice.
    machine.SetInstructionCheck(nullptr);
    EXPECT_TRUE(machine.RunSteps(3));
    EXPECT_TRUE(has("A=12; LC=13"));
}

INSTANTIATE_TEST_SUITE_P(Paths, WatchAndCheck, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "StepPath" : "FastLoop"; });

} // namespace
