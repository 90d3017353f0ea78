// The change journal: what changed since the views last looked, the same
// whether the machine stepped with every event or ran the fast loop.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "session/MIXChangeJournal.h"
#include <memory>

namespace {

using TChange = TMIXChangeJournal::TCellChange;

class ChangeJournalTest : public MachineTest {
protected:
    ChangeJournalTest() { journal = std::make_unique<TMIXChangeJournal>(machine); }
    std::unique_ptr<TMIXChangeJournal> journal;
};

TEST_F(ChangeJournalTest, NamesEachChangedCellAndKindOnceInOrder)
{
    machineWith({
        Op("LDA", 100), // 0
        Op("STA", 101), // 1
        Op("STA", 101), // 2 the same word again: no change of the word
        Op("HLT"),      // 3
    });
    journal->Clear();
    EXPECT_TRUE(journal->Empty());
    ASSERT_TRUE(step(3));
    poke(100, "+ 0 0 0 0 7");
    machine.Memory().Cell(100).SetBreakpoint(true);
    const std::vector<TChange> expected = {
        {0, ckPassCount}, {0, ckCycles},     // LDA
        {1, ckPassCount}, {1, ckCycles},     // STA
        {2, ckPassCount}, {2, ckCycles},     // STA
        {100, ckValue}, {100, ckBreakpoint}, // the edits
    };
    // LDA's operand is +0 and so is 101: STA changes no word.
    EXPECT_EQ(journal->Changes(), expected);
    EXPECT_TRUE(journal->LocationMoved());
    journal->Clear();
    EXPECT_TRUE(journal->Changes().empty());
    EXPECT_FALSE(journal->LocationMoved());
}

TEST_F(ChangeJournalTest, AWordChangedAndChangedBackCountsAsChanged)
{
    machineWith({Op("HLT")});
    journal->Clear();
    poke(500, "+ 0 0 0 0 1");
    poke(500, "+ 0 0 0 0 0");
    EXPECT_EQ(journal->Changes(), (std::vector<TChange>{{500, ckValue}}));
}

TEST_F(ChangeJournalTest, AFastRunReportsWhatTheSameStepsReport)
{
    // A loop that stores, moves and prints: the journal of a machine that
    // steps and of one that runs the fast loop name the same changes.
    const std::vector<std::uint32_t> program = {
        Op("ENT1", 200),       // 0
        Op("ENT2", 20),        // 1
        Op("INCA", 1),         // 2 LOOP INCA 1
        Op("STA", 300, 2),     // 3      STA 300,2
        Op("MOVE", 300, 0, 2), // 4      MOVE 300(2) to I1
        Op("OUT", 400, 0, 18), // 5      OUT 400(18)
        Op("DEC2", 1),         // 6
        Op("J2P", 2),          // 7
        Op("HLT"),             // 8
    };
    TMIXMachine other;
    TMIXStringList otherMedia[5];
    for (int unit = 16; unit <= 20; ++unit)
        other.Device(unit).SetData(&otherMedia[unit - 16]);
    LoadWords(other, program);
    machineWith(program);
    TMIXChangeJournal otherJournal(other);
    journal->Clear();
    for (int slice = 0; slice < 10; ++slice) {
        SCOPED_TRACE(slice);
        for (int i = 0; i < 17; ++i)
            machine.Step();
        other.RunSteps(17);
        EXPECT_EQ(journal->Changes(), otherJournal.Changes());
        EXPECT_EQ(journal->LocationMoved(), otherJournal.LocationMoved());
        journal->Clear();
        otherJournal.Clear();
    }
}

TEST_F(ChangeJournalTest, IsTheOneListenerWhileItLives)
{
    EXPECT_TRUE(machine.BatchedListeners());
    EXPECT_TRUE(static_cast<bool>(machine.Memory().OnCellChange));
    EXPECT_TRUE(static_cast<bool>(machine.CPU().LC().OnChange));
    journal.reset();
    EXPECT_FALSE(machine.BatchedListeners());
    EXPECT_FALSE(static_cast<bool>(machine.Memory().OnCellChange));
    EXPECT_FALSE(static_cast<bool>(machine.CPU().LC().OnChange));
}

} // namespace
