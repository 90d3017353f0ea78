// Snapshots of the whole machine: a restored machine holds, field by field,
// what it held when the snapshot was taken, and running on from it does
// what the machine did the first time, media included.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "machine/MIXMachineSnapshot.h"
#include "session/MIXChangeJournal.h"
#include <algorithm>

namespace {

class Snapshot : public MachineTest {
protected:
    // Reads three cards and prints each, counting in A and in cell 300; it
    // waits for each device, so some snapshots find one busy and its buffer
    // locked. Loaded afresh, media included.
    void load()
    {
        machine.ResetDevices();
        medium(16).Assign({"FIRST", "SECOND", "THIRD", "LEFT OVER"});
        machineWith({
            Op("ENT1", -3),        // 0
            Op("IN", 100, 0, 16),  // 1 LOOP
            Op("JBUS", 2, 0, 16),  // 2
            Op("OUT", 100, 0, 18), // 3
            Op("JBUS", 4, 0, 18),  // 4
            Op("INCA", 1),         // 5
            Op("STA", 300),        // 6
            Op("INC1", 1),         // 7
            Op("J1N", 1),          // 8
            Op("HLT"),             // 9
        });
    }
    // Runs to the end: HLT, answered Stop.
    void runToEnd()
    {
        machine.RunSteps(100000);
        ASSERT_EQ(machine.State(), msEnded);
    }
};

TEST_F(Snapshot, RestoredTheMachineIsAsItWasAndRunsOnAsItDid)
{
    // Taken before the run, with the reader busy and its buffer locked, with
    // the printer busy, between rounds, and after the end.
    for (int taken : {0, 3, 30, 49, 90, 1000}) {
        SCOPED_TRACE("after " + std::to_string(taken) + " instructions");
        load();
        if (taken > 0)
            machine.RunSteps(taken);
        const TMIXMachineSnapshot snapshot = machine.Snapshot();
        const std::vector<std::string> then = MachineState(machine, false);
        runToEnd();
        const std::vector<std::string> end = MachineState(machine, false);

        machine.Restore(snapshot);
        EXPECT_EQ(FirstDifference(then, MachineState(machine, false)), "");
        if (machine.State() != msEnded)
            runToEnd();
        EXPECT_EQ(FirstDifference(end, MachineState(machine, false)), "");
    }
}

TEST_F(Snapshot, ARestoreIsHeardAsChangesAndWordChangesOnlyCountOn)
{
    load();
    const TMIXMachineSnapshot snapshot = machine.Snapshot();
    runToEnd();
    TMIXChangeJournal journal(machine);
    const std::uint64_t changes = machine.Memory().WordChanges(300);

    machine.Restore(snapshot);
    EXPECT_EQ(Text(machine.Memory().Peek(300)), Text(0));
    EXPECT_EQ(machine.Memory().WordChanges(300), changes + 1);
    const auto heard = journal.Changes();
    const auto has = [&heard](int address, TMIXChangeKind kind) {
        return std::any_of(heard.begin(), heard.end(),
            [&](const TMIXChangeJournal::TCellChange& c) { return c.Address == address && c.Kind == kind; });
    };
    EXPECT_TRUE(has(300, ckValue));
    EXPECT_TRUE(has(1, ckPassCount));
    EXPECT_TRUE(journal.LocationMoved());
    EXPECT_FALSE(has(20, ckValue)); // never changed
}

TEST_F(Snapshot, BreakpointsAndWatchedCellsAreThePersonsAndStay)
{
    load();
    const TMIXMachineSnapshot snapshot = machine.Snapshot();
    machine.Memory().SetBreakpoint(5, true);
    machine.Memory().SetWatch(300, true);
    machine.Restore(snapshot);
    EXPECT_TRUE(machine.Memory().Breakpoint(5));
    EXPECT_TRUE(machine.Memory().Watch(300));
}

} // namespace
