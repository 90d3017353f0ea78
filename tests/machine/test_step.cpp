// Step's state machine: what runs, what asks, what stops, what is counted.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"
#include "tests/support/core/CaseName.h"
#include <chrono>

namespace {

using Step = MachineTest;

// ElapsedTime is a fraction of a day, as the tests multiply it by this to compare seconds: a
// dialog open for 0.2 s would add about 0.0000023 to it.
constexpr double SecondsPerDay = 86400.0;
// An entry of the dialog log is the kind of dialog, the address it is about, and then the full
// text shown, so a comparison checks all three at once.
const char* const Question0 = "confirm 0: The location counter references an instruction at address 0 that wasn't "
                              "assembled.\r\n\r\nDo you really want to execute this instruction?";

TEST_F(Step, DoesNothingBeforeAProgramIsLoaded)
{
    int events = 0;
    machine.Memory().OnCellChange = [&](TMIXMemory&, int, TMIXChangeKind) { ++events; };
    cpu().LC().OnChange = [&](TMIXWord&) { ++events; };
    // The cell holds an instruction for unit 18, so running it by mistake would have something to
    // act on. Writing the word can itself raise a change event, which is why the count is zeroed
    // on the next line.
    machine.Memory().Cell(0).Word().SetBits(Op("IOC", 0, 0, 18));
    events = 0;
    EXPECT_FALSE(machine.Step());
    EXPECT_FALSE(machine.RunSteps(10));
    EXPECT_EQ(machine.State(), msEnded);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(machine.Instructions(), 0);
    EXPECT_EQ(machine.ElapsedTime(), 0.0);
    EXPECT_TRUE(dialogs.Log.empty());
    EXPECT_EQ(medium(18).Count(), 0);
}

// An empty program still makes the machine ready, but no cell has a source line, so the very first
// instruction needs a confirmation. With no answer queued in Confirms the question is answered No.
TEST_F(Step, AsksBeforeAnUnassembledCellAndStopsOnNo)
{
    machineWith({});
    EXPECT_EQ(machine.State(), msReady);
    EXPECT_FALSE(machine.Step());
    EXPECT_EQ(dialogs.Log, std::vector<std::string>{Question0});
    EXPECT_EQ(machine.State(), msStopped);
    // The question comes before anything is charged: a refusal leaves the instruction count, the
    // cycles and the location counter as they were.
    EXPECT_EQ(machine.Instructions(), 0);
    EXPECT_EQ(machine.Cycles(), 0);
    EXPECT_EQ(cpu().LC().Value(), 0);
}

TEST_F(Step, ExecutesAnUnassembledCellOnYes)
{
    machineWith({});
    dialogs.Confirms = {true};
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.State(), msRunning);
    // Cell 0 holds zero, which is a NOP, so the confirmed step only counts one instruction and
    // moves on to cell 1.
    EXPECT_EQ(machine.Instructions(), 1);
    EXPECT_EQ(cpu().LC().Value(), 1);
}

TEST_F(Step, ExecutesAnUnassembledCellWithoutAskingWhenConfirmationIsOff)
{
    machineWith({});
    machine.SetConfirmNonASM(false);
    EXPECT_TRUE(machine.Step());
    EXPECT_TRUE(dialogs.Log.empty());
    EXPECT_EQ(cpu().LC().Value(), 1);
}

TEST_F(Step, NamesTheSourceLineOfAnUnassembledCellAsMinusOne)
{
    machineWith({});
    machine.SetConfirmNonASM(false);
    // The word is poked after loading, so the cell gets contents but no source line. Index 7 is
    // past the six index registers, which makes the instruction fail with a message that has to
    // name a line.
    poke(0, "+ 0 0 7 0 0"); // NOP 0,7
    EXPECT_EQ(ErrorOf([&] { machine.Step(); }), "Invalid index (7) from source line -1");
}

TEST_F(Step, DoesNotCountTheTimeOfTheQuestion)
{
    for (bool byRunSteps : {false, true}) {
        SCOPED_TRACE(byRunSteps);
        machineWith({});
        // Cells 0 and 1 are both unassembled, so two steps ask twice and need two answers. The
        // clock moves 400 ms in all while the questions are open, far above the 0.1 s limit
        // checked below.
        dialogs.Confirms = {true, true};
        dialogs.WhileOpen = [this] { clock.Advance(std::chrono::milliseconds(200)); };
        if (byRunSteps)
            machine.RunSteps(2);
        else
            step(2);
        EXPECT_EQ(machine.Instructions(), 2);
        EXPECT_LT(machine.ElapsedTime() * SecondsPerDay, 0.1);
    }
}

TEST_F(Step, StopsBeforeABreakpointAndExecutesItNext)
{
    machineWith({Op("NOP"), Op("NOP"), Op("NOP"), Op("NOP")});
    // The breakpoint is looked at when the location counter arrives at a cell. The first Step runs
    // cell 0 and returns true; the second runs cell 1, arrives at 2 and returns false with two
    // instructions counted and cell 2 not yet passed.
    machine.Memory().Cell(2).SetBreakpoint(true);
    while (machine.Step())
        ;
    EXPECT_EQ(machine.Instructions(), 2);
    EXPECT_EQ(machine.State(), msStopped);
    EXPECT_EQ(cpu().LC().Value(), 2);
    EXPECT_EQ(machine.Memory().Cell(2).PassCount(), 0);
    // Stepping again from the stop runs the cell with the breakpoint instead of stopping on it
    // once more; otherwise the program could never get past it.
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(machine.Memory().Cell(2).PassCount(), 1);
    EXPECT_EQ(cpu().LC().Value(), 3);
}

TEST_F(Step, ABreakpointOnTheFirstInstructionDoesNotStopTheFirstStep)
{
    machineWith({Op("NOP"), Op("NOP")});
    // No instruction led to cell 0, so its breakpoint has had no chance to stop anything and the
    // first Step runs it.
    machine.Memory().Cell(0).SetBreakpoint(true);
    EXPECT_TRUE(machine.Step());
    EXPECT_EQ(cpu().LC().Value(), 1);
}

// One answer to a HLT and what must follow. Result is what the Step that runs the HLT returns;
// State and LC are read straight after it.
struct HaltCase {
    const char* What;
    bool WithDialogs;
    TMIXHaltAnswer Answer;
    bool Result;
    TMIXMachineState State;
    int LC;
};

void PrintTo(const HaltCase& c, std::ostream* os) { *os << c.What; }

class Halt : public MachineTest, public ::testing::WithParamInterface<HaltCase> { };

TEST_P(Halt, TakesItsStateFromTheAnswer)
{
    const HaltCase& c = GetParam();
    machineWith({Op("NOP"), Op("HLT"), Op("NOP")});
    if (!c.WithDialogs)
        machine.SetDialogs(nullptr);
    // The answer is queued in the case without dialogs too, where nothing asks for it: that row
    // says haContinue and still expects msEnded.
    dialogs.Halts = {c.Answer};
    // The handler writes to the same log as the dialogs, which lets the test prove that OnHalt is
    // called before the question is asked.
    machine.OnHalt = [&](TMIXMachine& sender) {
        EXPECT_EQ(&sender, &machine);
        dialogs.Log.push_back("OnHalt");
    };
    machine.Step();
    EXPECT_EQ(machine.Step(), c.Result);
    EXPECT_EQ(machine.State(), c.State);
    EXPECT_EQ(cpu().LC().Value(), c.LC);
    // The NOP takes 1 cycle and the HLT 1000, whichever answer is given.
    EXPECT_EQ(machine.Cycles(), 1001);
    EXPECT_EQ(machine.Memory().Cell(1).Cycles(), 1000);
    EXPECT_EQ(machine.Instructions(), 2);
    if (c.WithDialogs) {
        EXPECT_EQ(dialogs.Log, (std::vector<std::string>{"OnHalt", "halt 1"}));
    }
    // What follows: the instruction after the HLT, unless the program ended.
    EXPECT_EQ(machine.Step(), c.State != msEnded);
    // An ended machine refuses the third Step and stays at two instructions; a running or stopped
    // one executes the NOP in cell 2.
    EXPECT_EQ(machine.Instructions(), c.State != msEnded ? 3 : 2);
}

// The location counter moves past the HLT to 2 unless the program ends, in which case it stays on
// the HLT at 1.
const HaltCase HaltCases[] = {
    {"Continue goes on", true, haContinue, true, msRunning, 2},
    {"Break pauses after the HLT", true, haBreak, false, msStopped, 2},
    {"Stop ends on the HLT", true, haStop, false, msEnded, 1},
    {"without dialogs HLT stops", false, haContinue, false, msEnded, 1},
};
INSTANTIATE_TEST_SUITE_P(Answers, Halt, ::testing::ValuesIn(HaltCases), TCaseName());

TEST_F(Step, ChargesHaltCyclesInSixtyFourBits)
{
    // HLT; JMP 0
    machineWith({Op("HLT"), Op("JMP")});
    // Two halts of 2000000000 cycles and one for the jump make 4000000001, more than a signed
    // 32-bit count can hold (2147483647). Cell 0 alone reaches 4000000000, so the count per cell
    // needs the width as well.
    machine.SetHaltCycles(2000000000);
    dialogs.Halts = {haContinue, haStop};
    step(3);
    EXPECT_EQ(machine.Cycles(), 4000000001);
    EXPECT_EQ(machine.Memory().Cell(0).Cycles(), 4000000000);
    EXPECT_EQ(machine.Memory().Cell(0).PassCount(), 2);
}

TEST_F(Step, CountsTheHaltDialogOnlyWhenAsked)
{
    // Through Step and through RunSteps, which reads the clock around dialogs only.
    for (bool include : {false, true}) {
        for (bool byRunSteps : {false, true}) {
            SCOPED_TRACE(std::string(include ? "included" : "excluded") + (byRunSteps ? " by RunSteps" : " by Step"));
            machineWith({Op("HLT")});
            machine.SetIncludeHLTTime(include);
            dialogs.WhileOpen = [this] { clock.Advance(std::chrono::milliseconds(200)); };
            if (byRunSteps)
                machine.RunSteps(5);
            else
                machine.Step();
            // The dialog lasts 0.2 s on the clock. Included, the time must reach that; excluded,
            // the 0.1 s limit leaves room for the time of the instruction itself.
            double seconds = machine.ElapsedTime() * SecondsPerDay;
            if (include)
                EXPECT_GE(seconds, 0.2);
            else
                EXPECT_LT(seconds, 0.1);
        }
    }
}

TEST_F(Step, EndsWhenTheLocationCounterLeavesMemory)
{
    // Each case loads one word at Start: a jump just past the last cell, running off the end from
    // 3999, and a jump below zero. Address is where the location counter ends up and what the
    // message must name.
    const struct {
        int Start;
        std::uint32_t Word;
        int Address;
    } cases[] = {{10, Op("JMP", 4000), 4000}, {3999, Op("NOP"), 4000}, {10, Op("JMP", -1), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        dialogs.Log.clear();
        dialogs.WhileOpen = [this] { clock.Advance(std::chrono::milliseconds(200)); };
        machineWith({c.Word}, c.Start);
        EXPECT_FALSE(machine.Step());
        EXPECT_EQ(machine.State(), msEnded);
        EXPECT_EQ(machine.Instructions(), 1);
        EXPECT_EQ(dialogs.Log,
            std::vector<std::string>{"invalid " + std::to_string(c.Address) +
                ": The instruction pointer references an invalid memory "
                "cell:\r\n\r\n" +
                std::to_string(c.Address) + " is not a valid address"});
        EXPECT_LT(machine.ElapsedTime() * SecondsPerDay, 0.1);
        // The machine has ended, so another Step neither runs nor counts anything.
        EXPECT_FALSE(machine.Step());
        EXPECT_EQ(machine.Instructions(), 1);
    }
}

TEST_F(Step, RepeatsAFailedInstruction)
{
    machineWith({Op("LDA", 4000)});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_THROW(machine.Step(), EMIXRTError);
        EXPECT_EQ(machine.State(), msExecuting);
        // The 2 cycles of LDA are charged although it fails, and the second Step tries the same
        // instruction again: 2 after the first attempt, 4 after the second.
        EXPECT_EQ(machine.Cycles(), 2 * attempt);
    }
}

TEST_F(Step, CountsPassesAndCyclesPerCell)
{
    // ENT1 3; DEC1 1; J1P 1; HLT
    machineWith({Op("ENT1", 3), Op("DEC1", 1), Op("J1P", 1), Op("HLT")});
    machine.SetHaltCycles(10);
    while (machine.Step())
        ;
    // ENT1 sets the index to 3; DEC1 and J1P then run with 2, 1 and 0 left, and the jump is taken
    // twice. That gives 1 + 3 + 3 + 1 = 8 instructions and 1 + 3 + 3 + 10 = 17 cycles.
    const int passes[] = {1, 3, 3, 1};
    const int cycles[] = {1, 3, 3, 10};
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(machine.Memory().Cell(a).PassCount(), passes[a]) << a;
        EXPECT_EQ(machine.Memory().Cell(a).Cycles(), cycles[a]) << a;
    }
    EXPECT_EQ(machine.Instructions(), 8);
    EXPECT_EQ(machine.Cycles(), 17);
    EXPECT_GT(machine.ElapsedTime(), 0.0);
}

TEST_F(Step, LoadResetsAndKeepsBreakpoints)
{
    machineWith({Op("NOP"), Op("HLT")});
    dialogs.Halts = {haContinue};
    machine.Memory().Cell(1).SetBreakpoint(true);
    step(3);
    std::vector<int> changed;
    machine.Memory().OnCellChange = [&](TMIXMemory&, int address, TMIXChangeKind kind) {
        // Only words and source lines are recorded; changes of other kinds would clutter the list.
        if (kind == ckValue || kind == ckSourceLine)
            changed.push_back(address);
    };
    TMIXProgram program;
    program.Instructions().Add(0, TMIXWord(), 7);
    TMIXWord word;
    word.SetBits(Op("HLT"));
    program.Instructions().Add(1, word, 8);
    program.SetStartAddress(8);
    machine.Load(program);
    EXPECT_EQ(machine.State(), msReady);
    EXPECT_EQ(machine.Cycles(), 0);
    EXPECT_EQ(machine.Instructions(), 0);
    EXPECT_EQ(machine.ElapsedTime(), 0.0);
    EXPECT_EQ(cpu().LC().Value(), 8);
    EXPECT_EQ(machine.Memory().Cell(0).SourceLine(), -1);
    EXPECT_EQ(machine.Memory().Cell(7).SourceLine(), 0);
    EXPECT_EQ(Text(machine.Memory().Peek(8)), Text(Op("HLT")));
    EXPECT_TRUE(machine.Memory().Cell(1).Breakpoint());
    // Cell 0 loses its line (its NOP is +0 already), cell 1 its line and word,
    // 7 gets its line (its word is +0), 8 its line and word.
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 1, 7, 8, 8}));
}

TEST_F(Step, RefusesUnitsWithoutADevice)
{
    for (int unit : {0, 15, 21}) {
        SCOPED_TRACE(unit);
        const std::string message = std::to_string(unit) + " is not an implemented device";
        EXPECT_EQ(ErrorOf([&] { machine.Device(unit); }), message);
        EXPECT_EQ(
            ErrorOf([&] { machine.SetDevice(unit, std::make_unique<TMIXDevice>(machine.Memory(), 16)); }), message);
    }
    auto reader = std::make_unique<TMIXDevice>(machine.Memory(), 16);
    // The pointer is taken before ownership moves to the machine, so that the test can check that
    // this very object was installed.
    TMIXDevice* installed = reader.get();
    machine.SetDevice(16, std::move(reader));
    EXPECT_EQ(&machine.Device(16), installed);
    // Unit 17 exists, so it is the empty pointer that is refused here.
    EXPECT_THROW(machine.SetDevice(17, nullptr), EMIXRTError);
}

// Views hold the machine by const reference and read everything they show.
TEST_F(Step, ViewsReadThroughAConstMachine)
{
    // One step starts the read and leaves the reader busy with its buffer locked, the state in
    // which reading through a view is hardest.
    machineWith({Op("IN", 100, 0, 16), Op("HLT")});
    medium(16).Assign({"HELLO"});
    step();
    const TMIXMachine& view = machine;
    EXPECT_EQ(view.CPU().LC().Value(), 1);
    EXPECT_EQ(view.CPU().Register(9).Value(), 1);
    // HELLO is packed as the codes 8 5 13 13 16. Peek ignores the lock, while Word, checked below,
    // respects it and throws.
    EXPECT_EQ(Text(view.Memory().Peek(100)), "+ 8 5 13 13 16"); // locked, still visible
    EXPECT_EQ(view.Memory().Cell(100).LockedBy(), 16);
    EXPECT_EQ(ErrorOf([&] { (void)view.Memory().Cell(100).Word(); }),
        "Unable to read from locked memory cell #100.\r\n\r\nIt is locked by device 16.");
    EXPECT_FALSE(view.Device(16).IsReady());
    EXPECT_EQ(ErrorOf([&] { (void)view.Device(15); }), "15 is not an implemented device");
}

} // namespace
