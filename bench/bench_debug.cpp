// What the debugger costs a run, and how fast it goes back. Each figure is
// instructions per second of RunSteps on one CPU-bound loop (a store every
// round), side by side:
//   MachineRunSteps       the machine's own loop, no debugger
//   HistoryOff / HistoryOn the debugger's RunSteps without and with checkpoints
//   WatchCell             one cell watchpoint (a cell the loop reads, never writes)
//   ConditionEveryStep    one condition of the condition language checked
//                         after every instruction (A < 0: never true)
//   OpaqueConditionEveryStep the same as a condition the debugger knows
//                         nothing of (it may read anything of the machine)
// and the time of StepBack 100 M instructions into a run, and of
// RunBackward across 10 M instructions (with and without a condition).
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTIK_GUI=OFF -DVORTIK_TESTS=OFF
//   cmake --build build-rel --target bench_debug && build-rel/bench/bench_debug
#include "assembler/MIXAssembler.h"
#include "debug/MIXDebugger.h"
#include "session/MIXSession.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Loop = {
    " ORIG 100",
    "START ENT1 1000",
    "LOOP LDA X",
    " ADD ONE",
    " STA X",
    " CMPA LIMIT",
    " JGE WRAP",
    "BACK DEC1 1",
    " J1P LOOP",
    " JMP START",
    "WRAP STZ X",
    " JMP BACK",
    "X CON 0",
    "ONE CON 1",
    "LIMIT CON 1000000",
    " END START",
};
constexpr int One = 112; // the cell ONE

// A < 0 as a plug-in language would give it.
class TNever : public TMIXCondition {
public:
    bool Holds(const TMIXMachine& machine) const override { return machine.CPU().A().Value() < 0; }
};

struct TBench {
    explicit TBench(bool opaque = false)
    {
        Session.OwnSource().Assign(Loop);
        Session.Assemble(true);
        if (opaque)
            Debugger().SetConditionCompiler(
                [](const std::string&, const TASMLexicon&) -> std::unique_ptr<TMIXCondition> {
                    return std::make_unique<TNever>();
                });
    }
    TMIXDebugger& Debugger() { return Session.Debugger(); }
    TMIXSession Session;
};

constexpr std::int64_t Chunk = 1000000;

void Rate(benchmark::State& state, TBench& bench, bool viaDebugger)
{
    for (auto _ : state) {
        const bool more = viaDebugger ? bench.Debugger().RunSteps(Chunk) : bench.Session.Machine().RunSteps(Chunk);
        benchmark::DoNotOptimize(more);
    }
    if (bench.Session.Machine().State() != msRunning)
        state.SkipWithError("the loop stopped");
    state.SetItemsProcessed(state.iterations() * Chunk);
}

void MachineRunSteps(benchmark::State& state)
{
    TBench bench;
    Rate(state, bench, false);
}
BENCHMARK(MachineRunSteps)->Repetitions(5)->ReportAggregatesOnly(true);

void HistoryOff(benchmark::State& state)
{
    TBench bench;
    bench.Debugger().SetHistoryEnabled(false);
    Rate(state, bench, true);
}
BENCHMARK(HistoryOff)->Repetitions(5)->ReportAggregatesOnly(true);

void HistoryOn(benchmark::State& state)
{
    TBench bench;
    Rate(state, bench, true);
}
BENCHMARK(HistoryOn)->Repetitions(5)->ReportAggregatesOnly(true);

void WatchCell(benchmark::State& state)
{
    TBench bench;
    bench.Debugger().AddWatchCells(One, One);
    Rate(state, bench, true);
}
BENCHMARK(WatchCell)->Repetitions(5)->ReportAggregatesOnly(true);

void ConditionEveryStep(benchmark::State& state)
{
    TBench bench;
    bench.Debugger().AddCondition("A < 0", bench.Session.Assembler().Lexicon());
    Rate(state, bench, true);
}
BENCHMARK(ConditionEveryStep)->Repetitions(5)->ReportAggregatesOnly(true);

void OpaqueConditionEveryStep(benchmark::State& state)
{
    TBench bench(true);
    bench.Debugger().AddCondition("A < 0", bench.Session.Assembler().Lexicon());
    Rate(state, bench, true);
}
BENCHMARK(OpaqueConditionEveryStep)->Repetitions(5)->ReportAggregatesOnly(true);

// One instruction back from 100 M into the run (and the step forward
// again, untimed).
void StepBack100M(benchmark::State& state)
{
    TBench bench;
    bench.Debugger().RunSteps(100 * Chunk);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Debugger().StepBack());
        state.PauseTiming();
        bench.Debugger().RunSteps(1);
        state.ResumeTiming();
    }
    if (bench.Session.Machine().Instructions() != 100 * Chunk)
        state.SkipWithError("not back at 100 M");
}
BENCHMARK(StepBack100M)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Back to the start across 10 M instructions with no stop on the way (and
// forward again, untimed).
void RunBackward10M(benchmark::State& state, bool condition)
{
    TBench bench;
    if (condition)
        bench.Debugger().AddCondition("A < 0", bench.Session.Assembler().Lexicon());
    bench.Debugger().RunSteps(10 * Chunk);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Debugger().RunBackward());
        state.PauseTiming();
        if (bench.Session.Machine().Instructions() != 0)
            state.SkipWithError("not back at the start");
        bench.Debugger().RunSteps(10 * Chunk);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(RunBackward10M, Plain, false)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(RunBackward10M, Condition, true)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
