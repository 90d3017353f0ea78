// The strongest net under the history: random programs (that load, store
// and move over their own code, read cards, print, halt and meet unassembled
// cells) run N instructions forward through the debugger and go back K; the
// machine must equal a plain machine that ran N - K with the same answers.
#include "debug/MIXDebugger.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "tests/machine/machine_fixture.h"
#include <gtest/gtest.h>
#include <random>

namespace {

const std::vector<std::string> Cards = {"HELLO WORLD", "SECOND", std::string(100, '9'), "", "LAST"};

// A machine with media and the same scripted answers for every seed.
struct TRandomRig {
    TMIXMachine Machine;
    TScriptedDialogs Dialogs;
    TMIXStringList Media[MIXUnitCount];

    TRandomRig(const std::vector<std::uint32_t>& program, unsigned seed)
    {
        for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit)
            Machine.Device(unit).SetData(&Media[unit - MIXFirstUnit]);
        Media[0].Assign(Cards);
        Media[4].Assign(Cards);
        LoadWords(Machine, program, 0);
        std::mt19937 rng(seed);
        for (int i = 0; i < 40; ++i) {
            Dialogs.Confirms.push_back(rng() % 4 != 0);
            Dialogs.Halts.push_back(rng() % 10 < 7 ? haContinue : rng() % 2 ? haBreak : haStop);
        }
    }

    // Up to count instructions through run (a call that returns false may
    // be repeated: a breakpoint ahead, a pause); an error ends it.
    template <class TRun> void RunTo(std::int64_t count, TRun run)
    {
        int idle = 0;
        while (Machine.Instructions() < count && Machine.State() != msEnded && idle < 3) {
            const std::int64_t before = Machine.Instructions();
            try {
                run(count - before);
            } catch (const EMIXError&) {
                return;
            }
            idle = Machine.Instructions() == before ? idle + 1 : 0;
        }
    }

    std::vector<std::string> State()
    {
        std::vector<std::string> lines = MachineState(Machine, false);
        for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit) {
            const TMIXDeviceState s = Machine.Device(unit).State();
            lines.push_back("place " + std::to_string(unit) + " blank " + std::to_string(s.BlankReads) + " read " +
                std::to_string(s.LinesRead) + " lines " + std::to_string(s.MediumLines));
        }
        return lines;
    }
};

TEST(BackRandom, GoingBackEqualsAPlainRunOfFewerInstructions)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<std::uint32_t> program;
        for (int a = 0; a < 60; ++a)
            program.push_back(RandomInstruction(rng, TRandomMix{25, 25, 20, 100, false}));
        // Some cells left unassembled: the question comes, and its answers replay.
        const std::vector<std::uint32_t>& image = program;
        TRandomRig rig(image, seed);
        for (int a = 0; a < 60; a += 7)
            rig.Machine.Memory().SetSourceLine(a, -1);
        TMIXDebugger debugger(rig.Machine);
        debugger.SetDialogs(&rig.Dialogs);
        debugger.SetCheckpointInterval(1 + seed % 13);
        if (seed % 4 == 0)
            debugger.AddWatchCells(0, 59);
        if (seed % 5 == 0)
            rig.Machine.Memory().SetBreakpoint(static_cast<int>(seed % 60), true);
        const std::int64_t n = 50 + rng() % 400;
        rig.RunTo(n, [&](std::int64_t left) { debugger.RunSteps(1 + rng() % left); });
        std::int64_t at = rig.Machine.Instructions();
        for (int round = 0; round < 3 && at > 0; ++round) {
            const std::int64_t k = 1 + rng() % at;
            ASSERT_TRUE(debugger.StepBack(k)) << debugger.LastStop().StatusText();
            at -= k;
            TRandomRig fresh(image, seed);
            for (int a = 0; a < 60; a += 7)
                fresh.Machine.Memory().SetSourceLine(a, -1);
            fresh.Machine.SetDialogs(&fresh.Dialogs);
            if (seed % 5 == 0)
                fresh.Machine.Memory().SetBreakpoint(static_cast<int>(seed % 60), true);
            fresh.RunTo(at, [&](std::int64_t left) { fresh.Machine.RunSteps(left); });
            ASSERT_EQ(fresh.Machine.Instructions(), at);
            ASSERT_EQ(FirstDifference(fresh.State(), rig.State()), "") << "back to " << at;
        }
    }
}

} // namespace
