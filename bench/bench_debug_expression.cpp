// The cost of a condition checked at every instruction: a run of a CPU-bound
// loop with no check, with a check that never stops (the checked loop's own
// cost), and with conditions of a few shapes compiled from text; and each
// condition's Holds alone. The target: a run with one condition at every
// instruction at no less than a quarter of the speed of the run without.
//
// Five repetitions each, medians reported:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTIK_GUI=OFF -DVORTIK_TESTS=OFF
//   cmake --build build-rel --target bench_debug_expression && build-rel/bench/bench_debug_expression
#include "assembler/MIXAssembler.h"
#include "debug/Expression.h"
#include "session/MIXSession.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// 300 x 1000 passes of a seven-instruction body, about 2.4 million instructions.
const std::vector<std::string> Loop = {
    "         ORIG 100",
    "START    ENT2 300",
    "OUTER    ENT1 1000",
    "INNER    LDA  VALUE",
    "         ADD  ONE",
    "         STA  VALUE",
    "         CMPA LIMIT",
    "         JGE  WRAP",
    "BACK     DEC1 1",
    "         J1P  INNER",
    "         DEC2 1",
    "         J2P  OUTER",
    "         HLT",
    "WRAP     STZ  VALUE",
    "         JMP  BACK",
    "VALUE    CON  0",
    "ONE      CON  1",
    "LIMIT    CON  1000000",
    "         END  START",
};

// Conditions that never hold on the loop, from the simplest to a few terms.
const char* const Conditions[] = {
    "A > 2000000",
    "M[VALUE](1:2) = 63",
    "CI = L and OV",
    "PASSES(INNER) = 5000000 or M[VALUE+I1] < 0",
};

struct TLoopSession {
    TLoopSession()
    {
        Session.OwnSource().Assign(Loop);
        Session.Assemble();
    }
    TMIXSession Session;
};

void RunBare(benchmark::State& state)
{
    TLoopSession loop;
    for (auto _ : state) {
        loop.Session.Assemble();
        benchmark::DoNotOptimize(loop.Session.Run());
    }
    state.SetItemsProcessed(state.iterations() * loop.Session.Machine().Instructions());
}
BENCHMARK(RunBare)->Unit(benchmark::kMillisecond);

void RunCheckedNever(benchmark::State& state)
{
    TLoopSession loop;
    loop.Session.Machine().SetInstructionCheck([](TMIXMachine&) { return false; });
    for (auto _ : state) {
        loop.Session.Assemble();
        benchmark::DoNotOptimize(loop.Session.Run());
    }
    state.SetItemsProcessed(state.iterations() * loop.Session.Machine().Instructions());
}
BENCHMARK(RunCheckedNever)->Unit(benchmark::kMillisecond);

void RunWithCondition(benchmark::State& state)
{
    TLoopSession loop;
    const TMIXExpression condition =
        TMIXExpression::Compile(Conditions[state.range(0)], &loop.Session.Assembler().Lexicon());
    state.SetLabel(condition.Text());
    loop.Session.Machine().SetInstructionCheck([&](TMIXMachine& m) { return condition.Holds(m); });
    for (auto _ : state) {
        loop.Session.Assemble();
        benchmark::DoNotOptimize(loop.Session.Run());
    }
    state.SetItemsProcessed(state.iterations() * loop.Session.Machine().Instructions());
}
BENCHMARK(RunWithCondition)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void HoldsAlone(benchmark::State& state)
{
    TLoopSession loop;
    const TMIXExpression condition =
        TMIXExpression::Compile(Conditions[state.range(0)], &loop.Session.Assembler().Lexicon());
    state.SetLabel(condition.Text());
    const TMIXMachine& machine = loop.Session.Machine();
    for (auto _ : state)
        benchmark::DoNotOptimize(condition.Holds(machine));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HoldsAlone)->DenseRange(0, 3);

void Compile(benchmark::State& state)
{
    TLoopSession loop;
    for (auto _ : state)
        benchmark::DoNotOptimize(TMIXExpression::Compile(Conditions[3], &loop.Session.Assembler().Lexicon()));
}
BENCHMARK(Compile);

} // namespace

BENCHMARK_MAIN();
