// RunSteps against Step: on the same program both leave the same machine
// after the same events, whatever the chunk size. The random images double
// as the check that no word, memory image or instruction crashes the machine.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include <algorithm>
#include <memory>
#include <random>
#include <sstream>

namespace {

// What a scenario puts into a machine before it runs.
struct TScenario {
    std::vector<std::uint32_t> Program; // from address 0, assembled
    // Written after the program and straight into the cells, so a poke wins over a program word
    // and its cell does not count as assembled.
    std::vector<std::pair<int, std::uint32_t>> Pokes;
    std::vector<int> Breakpoints;
    std::deque<bool> Confirms;
    std::deque<TMIXHaltAnswer> Halts;
    std::vector<std::string> Cards;
    bool ConfirmNonASM = true;
    int Start = 0;
};

// A machine with its dialogs, media and a log of everything it reports.
struct TRig {
    // The machine keeps pointers to the dialogs and media, and the callbacks capture this, so a
    // rig must not be copied or moved.
    TMIXMachine Machine;
    TScriptedDialogs Dialogs;
    TMIXStringList Media[5];
    std::vector<std::string> Events;

    explicit TRig(const TScenario& s)
    {
        // Media[0] belongs to unit 16 and Media[4] to unit 20.
        for (int unit = 16; unit <= 20; ++unit)
            Machine.Device(unit).SetData(&Media[unit - 16]);
        Media[0].Assign(s.Cards);
        Media[3].Assign(s.Cards);
        Machine.SetDialogs(&Dialogs);
        Machine.SetConfirmNonASM(s.ConfirmNonASM);
        LoadWords(Machine, s.Program, 0);
        for (const auto& [address, bits] : s.Pokes)
            Machine.Memory().Peek(address).SetBits(bits);
        for (int address : s.Breakpoints)
            Machine.Memory().Cell(address).SetBreakpoint(true);
        Machine.CPU().LC().SetValue(s.Start);
        Dialogs.Confirms = s.Confirms;
        Dialogs.Halts = s.Halts;
        Dialogs.WhileOpen = [this] { Events.push_back("dialog " + Dialogs.Log.back()); };
        // The cell and counter callbacks are attached after loading, poking and setting the start
        // address, so the log holds only what the run itself causes.
        Machine.Memory().OnCellChange = [this](TMIXMemory&, int address, TMIXChangeKind kind) {
            Events.push_back("cell " + std::to_string(address) + " kind " + std::to_string(kind));
        };
        Machine.CPU().LC().OnChange = [this](TMIXWord& lc) { Events.push_back("LC " + std::to_string(lc.Value())); };
        Machine.OnHalt = [this](TMIXMachine&) { Events.push_back("OnHalt"); };
    }

    // Runs until the machine ends, executes limit instructions, or has
    // stopped or failed 200 times; chunk 0 calls Step, others RunSteps. A
    // failed instruction is skipped, as a person would after the error box.
    void Run(int chunk, std::int64_t limit)
    {
        int stops = 0;
        // A failed instruction is not counted, so an image that keeps failing would never reach
        // the limit; the cap on stops ends such a run.
        while (Machine.State() != msEnded && Machine.Instructions() < limit && stops < 200) {
            try {
                // The chunk is cut to what remains, so both ways of running end at the same count:
                // with 3 instructions left, a chunk of 7 becomes 3.
                bool more = chunk == 0
                    ? Machine.Step()
                    : Machine.RunSteps(std::min<std::int64_t>(chunk, limit - Machine.Instructions()));
                if (!more)
                    ++stops;
            } catch (const EMIXRTError& error) {
                Events.push_back(std::string("error ") + error.what());
                ++stops;
                // The counter still points at the failed instruction. The remainder wraps 3999 to
                // 0, and the change is logged like any other.
                TMIXIndex& lc = Machine.CPU().LC();
                lc.SetValue((lc.Value() + 1) % 4000);
            }
        }
    }

    // Everything the machine holds, a line per item.
    std::vector<std::string> State()
    {
        std::vector<std::string> lines;
        TMIXCPU& cpu = Machine.CPU();
        for (int r = 0; r < TMIXCPU::RegisterCount; ++r)
            lines.push_back("register " + std::to_string(r) + " " + Text(cpu.Register(r)));
        std::ostringstream counters;
        // The cast prints the state as a number.
        counters << "OV " << cpu.Overflow() << " CI " << cpu.Comparison() << " state " << int(Machine.State())
                 << " cycles " << Machine.Cycles() << " instructions " << Machine.Instructions();
        lines.push_back(counters.str());
        for (int a = 0; a < 4000; ++a) {
            TMIXMemoryCell& cell = Machine.Memory().Cell(a);
            std::ostringstream line;
            line << "cell " << a << " " << Text(cell.Peek()) << " lock " << cell.LockedBy() << " line "
                 << cell.SourceLine() << " passes " << cell.PassCount() << " cycles " << cell.Cycles();
            lines.push_back(line.str());
        }
        for (int unit = 16; unit <= 20; ++unit) {
            TMIXDevice& device = Machine.Device(unit);
            lines.push_back("device " + std::to_string(unit) + " busy " + std::to_string(device.BusyCount()));
            for (int i = 0; i < Media[unit - 16].Count(); ++i)
                lines.push_back("medium " + std::to_string(unit) + ": " + Media[unit - 16].Line(i));
        }
        return lines;
    }
};

// The run by Step is the reference. Chunk 1 returns after each instruction, 7 cuts loops at
// shifting places, and 1000000 exceeds both limits used below, so only stops and errors interrupt
// it. Each run needs a new rig, since running uses up cards and scripted answers.
void ExpectSameRuns(const TScenario& scenario, std::int64_t limit)
{
    TRig byStep(scenario);
    byStep.Run(0, limit);
    // Two empty logs would match and prove nothing.
    ASSERT_FALSE(byStep.Events.empty());
    for (int chunk : {1, 7, 1000000}) {
        SCOPED_TRACE("RunSteps chunk " + std::to_string(chunk));
        TRig byRun(scenario);
        byRun.Run(chunk, limit);
        // FirstDifference gives an empty string for equal lists, otherwise the failure shows where
        // the runs part.
        EXPECT_EQ(FirstDifference(byStep.Events, byRun.Events), "");
        EXPECT_EQ(FirstDifference(byStep.State(), byRun.State()), "");
    }
}

TEST(RunSteps, MatchesStepThroughLoopsHaltsBreakpointsAndQuestions)
{
    TScenario s;
    // I1 counts 3, 2, 1, so the breakpoint at 3 is met on three passes. JMP 20 leaves the
    // assembled words, where the first scripted answer is a refusal, and the poked jump at 21
    // leads to 4000, one past the last address.
    s.Program = {
        Op("ENT1", 3),         // 0
        Op("OUT", 100, 0, 18), // 1 LOOP OUT 100(18)
        Op("JBUS", 2, 0, 18),  // 2      JBUS *(18)
        Op("DEC1", 1),         // 3      DEC1 1
        Op("J1P", 1),          // 4      J1P LOOP
        Op("HLT"),             // 5      HLT (Continue)
        Op("IN", 200, 0, 16),  // 6      IN 200(16)
        Op("LDA", 200),        // 7      LDA 200: waits out the card reader by failing
        Op("HLT"),             // 8      HLT (Break)
        Op("JMP", 20),         // 9      JMP 20: unassembled, declined once
    };
    s.Pokes = {{21, Op("JMP", 4000)}};
    s.Breakpoints = {3};
    s.Confirms = {false, true, true};
    s.Halts = {haContinue, haBreak};
    s.Cards = {"FIRST CARD", "SECOND"};
    ExpectSameRuns(s, 1000);
}

TEST(RunSteps, MatchesStepOnRandomImages)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // The standard fixes the output of mt19937 but not that of its distributions, so a plain
        // remainder gives the same images everywhere. Adding or moving a draw changes everything
        // drawn after it for that seed.
        auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        TScenario s;
        for (int a = 0; a < 4000; ++a) {
            std::uint32_t bits = RandomInstruction(rng, {20, 20, 15, 3800, true});
            // The last 200 cells are poked, so a run that strays there meets words that were not
            // assembled.
            if (a < 3800)
                s.Program.push_back(bits);
            else
                s.Pokes.push_back({a, bits});
        }
        for (int i = 0; i < 10; ++i)
            s.Breakpoints.push_back(below(4000));
        for (int i = 0; i < 30; ++i) {
            s.Confirms.push_back(below(2) == 0);
            // Seven in ten halts continue; the rest split evenly between break and stop.
            s.Halts.push_back(below(10) < 7 ? haContinue : below(2) == 0 ? haBreak : haStop);
        }
        // Lower case, a tab, a line of 100 characters and a byte beyond ASCII test how the devices
        // convert text. The space after \xE9 ends the escape.
        s.Cards = {"HELLO WORLD", "lower case", "TAB\tHERE", std::string(100, '9'), "BAD \xE9 CHARACTER"};
        s.ConfirmNonASM = below(2) == 0;
        s.Start = below(4000);
        ExpectSameRuns(s, 5000);
    }
}

TEST(RunSteps, ReturnsWhetherExecutionMayContinue)
{
    TScenario s;
    s.Program = {Op("NOP"), Op("NOP"), Op("NOP"), Op("HLT")};
    TRig rig(s);
    // Zero steps return false and leave the machine ready, so a caller cannot take false to mean
    // that the program ended.
    EXPECT_FALSE(rig.Machine.RunSteps(0));
    EXPECT_EQ(rig.Machine.State(), msReady);
    EXPECT_TRUE(rig.Machine.RunSteps(2));
    EXPECT_EQ(rig.Machine.Instructions(), 2);
    // Of the 100 steps only two are used, the third NOP and HLT, which is counted as well.
    EXPECT_FALSE(rig.Machine.RunSteps(100));
    EXPECT_EQ(rig.Machine.Instructions(), 4);
    EXPECT_EQ(rig.Machine.State(), msEnded);
    EXPECT_GT(rig.Machine.ElapsedTime(), 0.0);
}

} // namespace
