// The fast loop of RunSteps against Step, slice by slice: after every slice
// both machines hold the same registers, toggles, memory, per-cell passes
// and cycles, totals, device state and media, and met the same dialogs and
// errors. Breakpoints come and go between slices, as a person sets them.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "session/MIXChangeJournal.h"
#include <memory>
#include <random>
#include <sstream>

namespace {

// A machine with media and scripted dialogs; no listener, so RunSteps takes
// the fast loop (or, with a journal, batched listeners).
struct TPlainRig {
    TMIXMachine Machine;
    TScriptedDialogs Dialogs;
    TMIXStringList Media[5];
    std::vector<std::string> Log;
    std::unique_ptr<TMIXChangeJournal> Journal;

    TPlainRig(
        const std::vector<std::uint32_t>& program, const std::vector<std::string>& cards, unsigned seed, bool journal)
    {
        for (int unit = 16; unit <= 20; ++unit)
            Machine.Device(unit).SetData(&Media[unit - 16]);
        Media[0].Assign(cards);
        Media[3].Assign(cards);
        Media[4].Assign(cards);
        Machine.SetDialogs(&Dialogs);
        LoadWords(Machine, program, 0);
        std::mt19937 rng(seed);
        for (int i = 0; i < 40; ++i) {
            Dialogs.Confirms.push_back(rng() % 4 != 0);
            Dialogs.Halts.push_back(rng() % 10 < 7 ? haContinue : rng() % 2 ? haBreak : haStop);
        }
        Machine.OnHalt = [this](TMIXMachine&) { Log.push_back("OnHalt"); };
        if (journal)
            Journal = std::make_unique<TMIXChangeJournal>(Machine);
    }

    // RunSteps on Step's own path: a listener that wants every event keeps
    // it off the fast loop. The reference for what RunSteps adds to Step.
    void ListenToEveryChange()
    {
        Machine.Memory().OnCellChange = [](TMIXMemory&, int, TMIXChangeKind) {};
    }

    // A check as the debugger's conditions use it: reads, never changes.
    void CheckConditions()
    {
        Machine.SetInstructionCheck([](TMIXMachine& machine) {
            const TMIXCPU& cpu = machine.CPU();
            return cpu.A().Value() % 13 == 5 || cpu.I(2).Value() == 7 || machine.Instructions() % 97 == 0;
        });
    }

    // A check the loop may skip after instructions after which none of its
    // comparisons holds: index register 2 is 7, cell 3's field (4:5) is
    // above 30, cell 10 ran 3 times. fast: as the debugger sets it, with the
    // comparisons and only the registers published; else as a plain check.
    void CheckComparisons(bool fast)
    {
        static const auto holds = [](const TMIXMachine& m) {
            return m.CPU().I(2).Value() == 7 || TMIXWord::FieldOf(m.Memory().Bits(3), 4, 5) > 30 ||
                m.Memory().PassCount(10) == 3;
        };
        if (!fast) {
            Machine.SetInstructionCheck(holds);
            return;
        }
        Machine.SetFastInstructionCheck(
            [](void*, TMIXMachine& m, int, std::int64_t) { return holds(m); }, nullptr, TMIXMachine::cpIndexRegisters);
        Machine.SetInstructionCheckFilters({
            {TMIXCheckFilter::fsRegister, TMIXCheckFilter::frEqual, 0, 5, 2, 7},
            {TMIXCheckFilter::fsCell, TMIXCheckFilter::frGreater, 4, 5, 3, 30},
            {TMIXCheckFilter::fsPasses, TMIXCheckFilter::frEqual, 0, 5, 10, 3},
        });
    }

    // Up to count steps: one Step at a time, or one RunSteps.
    void Slice(std::int64_t count, bool byStep)
    {
        try {
            if (byStep) {
                for (std::int64_t i = 0; i < count; ++i)
                    if (!Machine.Step())
                        break;
            } else {
                Machine.RunSteps(count);
            }
        } catch (const EMIXRTError& error) {
            Log.push_back(std::string("error ") + error.what());
            // Past the failed instruction, as a person would after the error box.
            TMIXIndex& lc = Machine.CPU().LC();
            lc.SetValue((lc.Value() + 1) % 4000);
        }
    }

    std::vector<std::string> State()
    {
        std::vector<std::string> lines = Log;
        for (const std::string& entry : Dialogs.Log)
            lines.push_back("dialog " + entry);
        for (const TMIXWatchHit& hit : Machine.Memory().WatchHits())
            lines.push_back("watched " + std::to_string(hit.Address) + " " + std::to_string(hit.Before) + " -> " +
                std::to_string(hit.After) + " by " + std::to_string(hit.Cell));
        if (Machine.CheckStopped())
            lines.push_back("stopped by the check");
        const std::vector<std::string> machine = MachineState(Machine);
        lines.insert(lines.end(), machine.begin(), machine.end());
        return lines;
    }
};

// How the reference machine runs a slice: a loop of Step, or RunSteps on
// Step's path with watched cells and an instruction check (the debugger's).
enum class TReference { Steps, WatchesAndCheck, WatchesAndComparisons };

// Runs both machines slice by slice and compares them after each slice;
// between slices, breakpoints (and watched cells) are placed and removed at
// random.
void ExpectSameSlices(const std::vector<std::uint32_t>& program, const std::vector<std::string>& cards, unsigned seed,
    int slices, bool journal = false, TReference reference = TReference::Steps)
{
    const bool doors = reference != TReference::Steps;
    TPlainRig byStep(program, cards, seed, false);
    TPlainRig fast(program, cards, seed, journal);
    if (doors)
        byStep.ListenToEveryChange();
    if (reference == TReference::WatchesAndCheck) {
        byStep.CheckConditions();
        fast.CheckConditions();
    } else if (reference == TReference::WatchesAndComparisons) {
        byStep.CheckComparisons(false);
        fast.CheckComparisons(true);
    }
    std::mt19937 rng(seed);
    for (int slice = 0; slice < slices && byStep.Machine.State() != msEnded; ++slice) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        const std::int64_t count = 1 + static_cast<std::int64_t>(rng() % (rng() % 4 == 0 ? 3 : 400));
        byStep.Slice(count, !doors);
        fast.Slice(count, false);
        const std::string difference = FirstDifference(byStep.State(), fast.State());
        ASSERT_EQ(difference, "");
        if (rng() % 3 == 0) {
            const int address = static_cast<int>(rng() % (rng() % 2 ? 4000 : std::max<size_t>(program.size(), 1)));
            const bool on = rng() % 2 == 0;
            byStep.Machine.Memory().Cell(address).SetBreakpoint(on);
            fast.Machine.Memory().Cell(address).SetBreakpoint(on);
        }
        if (doors && rng() % 2 == 0) {
            const int address = static_cast<int>(rng() % std::max<size_t>(program.size() + 10, 1));
            const bool on = rng() % 3 != 0;
            byStep.Machine.Memory().SetWatch(address, on);
            fast.Machine.Memory().SetWatch(address, on);
        }
        if (rng() % 50 == 0) {
            const bool confirm = !byStep.Machine.ConfirmNonASM();
            byStep.Machine.SetConfirmNonASM(confirm);
            fast.Machine.SetConfirmNonASM(confirm);
        }
        if (fast.Journal)
            fast.Journal->Clear();
    }
}

// Addresses kept within reach of the program.
TRandomMix FastLoopMix(int reach) { return {25, 25, 20, reach, false}; }

const std::vector<std::string> Cards = {
    "HELLO WORLD", "lower case", "TAB\tHERE", std::string(100, '9'), "BAD \xE9 CHARACTER", ""};

TEST(FastLoop, MatchesStepOnRandomPrograms)
{
    // Programs of 60 words whose addresses stay within 100 cells: they load,
    // store and move over their own code, and read cards into it.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<std::uint32_t> program;
        for (int a = 0; a < 60; ++a)
            program.push_back(RandomInstruction(rng, FastLoopMix(100)));
        ExpectSameSlices(program, Cards, seed, 60, seed % 2 == 0);
        if (seed % 3 == 0)
            ExpectSameSlices(program, Cards, seed, 60, seed % 2 == 1, TReference::WatchesAndCheck);
        if (seed % 3 == 1)
            ExpectSameSlices(program, Cards, seed, 60, seed % 2 == 1, TReference::WatchesAndComparisons);
    }
}

TEST(FastLoop, MatchesStepOnRandomImages)
{
    for (unsigned seed = 100; seed <= 110; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<std::uint32_t> program;
        for (int a = 0; a < 4000; ++a)
            program.push_back(RandomInstruction(rng, FastLoopMix(4000)));
        ExpectSameSlices(program, Cards, seed, 30);
    }
}

TEST(FastLoop, MatchesStepOnCodeThatChangesItself)
{
    const std::vector<std::vector<std::uint32_t>> programs = {
        // A counter kept in its own instruction's address: LDA/ADD/STA on code.
        {
            Op("ENT1", 50), // 0
            Op("LDA", 3),   // 1 LOOP LDA INC
            Op("ADD", 20),  // 2      ADD ONE
            Op("INCA", 0),  // 3 INC  INCA 0   (its address counts up)
            Op("STA", 3),   // 4      STA INC
            Op("DEC1", 1),  // 5
            Op("J1P", 1),   // 6
            Op("HLT"),      // 7
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            1u << 18, // 20 ONE: 1 in the address field
        },
        // A subroutine whose return jump STJ rewrites on every call.
        {
            Op("ENT2", 30),                             // 0
            Op("JMP", 10),                              // 1 LOOP JMP SUB
            Op("DEC2", 1),                              // 2
            Op("J2P", 1),                               // 3
            Op("HLT"),                                  // 4
            0, 0, 0, 0, 0, Op("STJ", 12, 0, Fld(0, 2)), // 10 SUB STJ EXIT(0:2)
            Op("INCX", 1),                              // 11
            Op("JMP", 0),                               // 12 EXIT JMP *
        },
        // MOVE copies a block over the code that runs next.
        {
            Op("ENT1", 5),        // 0
            Op("MOVE", 10, 0, 3), // 1 MOVE 10(3) onto 5..7
            Op("JMP", 5),         // 2
            Op("HLT"),            // 3
            Op("HLT"),            // 4
            Op("NOP"),            // 5 (overwritten)
            Op("NOP"),            // 6
            Op("NOP"),            // 7
            Op("HLT"),            // 8
            Op("HLT"),            // 9
            Op("ENTA", 7),        // 10 copied to 5
            Op("INCA", 2),        // 11 copied to 6
            Op("JMP", 3),         // 12 copied to 7
        },
        // IN reads a card over the instructions it then runs; the buffer is
        // locked while the reader is busy, so the first try fails.
        {
            Op("IN", 10, 0, 16),  // 0
            Op("JMP", 10),        // 1 runs the card's words: a locked cell
            Op("JBUS", 2, 0, 16), // 2
            Op("JMP", 10),        // 3
            Op("HLT"),            // 4
        },
    };
    unsigned seed = 1;
    for (const auto& program : programs) {
        SCOPED_TRACE("program " + std::to_string(seed));
        for (bool journal : {false, true})
            ExpectSameSlices(program, {"ENTA 0", "AAAAABBBBB"}, seed, 200, journal);
        for (TReference reference : {TReference::WatchesAndCheck, TReference::WatchesAndComparisons})
            ExpectSameSlices(program, {"ENTA 0", "AAAAABBBBB"}, seed, 200, false, reference);
        ++seed;
    }
}

} // namespace

namespace {

TEST(FastLoop, ALocationCounterOutsideMemoryFailsAsInStep)
{
    // Set by an edit: both fail at once with the address's message, the
    // devices ticked once.
    for (int location : {4000, 4095, -1, -4095}) {
        SCOPED_TRACE(location);
        TPlainRig byStep({Op("IN", 100, 0, 16), Op("HLT")}, Cards, 1, false);
        TPlainRig fast({Op("IN", 100, 0, 16), Op("HLT")}, Cards, 1, false);
        byStep.Slice(1, true);
        fast.Slice(1, false);
        byStep.Machine.CPU().LC().SetValue(location);
        fast.Machine.CPU().LC().SetValue(location);
        byStep.Slice(3, true);
        fast.Slice(3, false);
        EXPECT_EQ(FirstDifference(byStep.State(), fast.State()), "");
        ASSERT_FALSE(fast.Log.empty());
        EXPECT_EQ(fast.Log.back(), "error " + std::to_string(location) + " is not a valid address");
    }
}

} // namespace
