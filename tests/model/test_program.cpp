/*
 * Exercises an assembled program's model: a list that owns its instructions, keeps them in the
 * order added and also finds them by address, and a load that copies their words into memory and
 * sets the location counter. A derived instruction class tallies living instances, so freeing can
 * be seen from outside the list. The load tests share a fixture whose memory handler counts the
 * changes reported.
 */
#include "model/MIXCPU.h"
#include "model/MIXExceptions.h"
#include "model/MIXMemory.h"
#include "model/MIXProgram.h"
#include "support/core/Words.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts the instructions alive, to see that the list frees them.
class CountedInstruction : public TMIXInstruction {
public:
    CountedInstruction(int line, int address, int& alive)
        : TMIXInstruction(line, WordOf(std::to_string(line)), address), FAlive(alive)
    {
        ++FAlive;
    }
    ~CountedInstruction() override { --FAlive; }

private:
    // Refers to the test's own counter, which must outlive the list because the destructor still
    // writes to it.
    int& FAlive;
};

} // namespace

TEST(Instruction, KeepsAPrivateCopyOfTheWord)
{
    TMIXWord w = WordOf("-12");
    int changes = 0;
    w.OnChange = [&](TMIXWord&) { ++changes; };
    TMIXInstruction instruction(3, w, 100);
    w.SetValue(1);
    EXPECT_EQ(instruction.Word().Value(), -12);
    EXPECT_EQ(instruction.SourceLine(), 3);
    EXPECT_EQ(instruction.Address(), 100);
    instruction.Word().SetValue(7);
    // The one change is the source word's SetValue(1); storing 7 in the instruction's word must
    // not reach the source's handler.
    EXPECT_EQ(changes, 1);
}

TEST(InstructionList, EmptyListHasNothingAnywhere)
{
    TMIXInstructionList list;
    EXPECT_EQ(list.Count(), 0);
    for (int a : {-1, 0, 3999, 4000})
        EXPECT_EQ(list.AtAddress(a), nullptr) << a;
    // Items checks its index against the capacity of 4000, not against Count: a free slot gives
    // null, and only an index outside 0 to 3999 throws.
    EXPECT_EQ(list.Items(0), nullptr);
    EXPECT_EQ(list.Items(3999), nullptr);
    EXPECT_THROW(list.Items(4000), EMIXRTError);
    EXPECT_THROW(list.Items(-1), EMIXRTError);
}

TEST(InstructionList, KeepsAssemblyOrderAndTheAddressTable)
{
    TMIXInstructionList list;
    // The highest address goes in first, so position and address order differ and a mix-up of the
    // two would show.
    EXPECT_EQ(list.Add(0, WordOf("1"), 3999), 0);
    EXPECT_EQ(list.Add(1, WordOf("2"), 0), 1);
    EXPECT_EQ(list.Items(0)->Address(), 3999);
    EXPECT_EQ(list.Items(1)->Address(), 0);
    EXPECT_EQ(list.AtAddress(0), list.Items(1));
    EXPECT_EQ(list.AtAddress(3999), list.Items(0));
    // A second word for an address replaces the address entry and stays in order.
    EXPECT_EQ(list.Add(2, WordOf("3"), 0), 2);
    EXPECT_EQ(list.AtAddress(0), list.Items(2));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Add(3, WordOf("0"), 4000), EMIXRTError);
    EXPECT_THROW(list.Add(nullptr), EMIXRTError);
    EXPECT_EQ(list.Count(), 3);
}

TEST(InstructionList, RefusesA4001stAndFreesOnClear)
{
    int alive = 0;
    {
        TMIXInstructionList list;
        for (int a = 0; a < 4000; ++a)
            list.Add(std::make_unique<CountedInstruction>(a, a, alive));
        try {
            list.Add(std::make_unique<CountedInstruction>(0, 0, alive));
            ADD_FAILURE();
        } catch (const EMIXRTError& e) {
            EXPECT_STREQ(e.what(), "Internal Error: More than 4000 instructions");
        }
        // The refused instruction was already built, which made 4001 alive; being back at 4000
        // shows that it was freed too.
        EXPECT_EQ(alive, 4000);
        list.Clear();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.AtAddress(17), nullptr);
        list.Add(std::make_unique<CountedInstruction>(0, 5, alive));
    }
    EXPECT_EQ(alive, 0);
}

class ProgramLoad : public testing::Test {
protected:
    ProgramLoad()
    {
        memory.OnCellChange = [this](TMIXMemory&, int, TMIXChangeKind) { ++reports; };
    }

    TMIXProgram program;
    TMIXMemory memory;
    TMIXCPU cpu;
    int reports = 0;
};

TEST_F(ProgramLoad, EmptyImageLeavesMemoryResetAndStartsAtZero)
{
    // Starts from a nonzero counter, so that the reset to 0 can be seen.
    cpu.LC().SetValue(55);
    program.LoadInto(memory, cpu.LC());
    EXPECT_EQ(cpu.LC().Value(), 0);
    EXPECT_EQ(reports, 0);
}

TEST_F(ProgramLoad, WordsGoToTheirCellsWithTheirLines)
{
    program.Lines().Assign({"A", "B", "C"});
    program.Instructions().Add(2, WordOf("-7"), 3999);
    program.Instructions().Add(0, WordOf("8"), 0);
    program.SetStartAddress(3999);
    program.LoadInto(memory, cpu.LC());
    EXPECT_EQ(memory.Cell(3999).Word().Value(), -7);
    EXPECT_EQ(memory.Cell(3999).SourceLine(), 2);
    EXPECT_EQ(memory.Cell(0).Word().Value(), 8);
    EXPECT_EQ(memory.Cell(0).SourceLine(), 0);
    EXPECT_EQ(memory.Cell(1).SourceLine(), -1);
    EXPECT_EQ(cpu.LC().Value(), 3999);
    EXPECT_EQ(reports, 4);

    program.Clear();
    EXPECT_EQ(program.StartAddress(), 0);
    EXPECT_EQ(program.Instructions().Count(), 0);
    EXPECT_EQ(program.Lines().Count(), 0);
}
