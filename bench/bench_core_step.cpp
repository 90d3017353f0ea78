// Instructions per second of Step and RunSteps on a CPU-bound loop, with the
// listeners the memory window installs: every cell change marks its row, and
// the location counter marks the rows it leaves and enters. RunStepsBare runs
// the same loop with no listener, as vortik-run and the IDE's Run do: every
// cell's passes and cycles are still counted.
//
// Five repetitions each, medians reported:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTIK_GUI=OFF -DVORTIK_TESTS=OFF
//   cmake --build build-rel --target bench_core_step && build-rel/bench/bench_core_step
#include "assembler/ASMLexicon.h"
#include "machine/MIXMachine.h"
#include "model/MIXProgram.h"
#include "session/MIXSession.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

TMIXWord Instruction(const std::string& mnemonic, int address, int index = 0)
{
    static const TASMLexicon lexicon;
    const TASMToken* token = lexicon.Find(mnemonic);
    TMIXWord word;
    word.SetField(0, 2, address);
    word.SetField(3, 3, index);
    word.SetField(4, 4, token->F());
    word.SetField(5, 5, token->C());
    return word;
}

class TBenchMachine {
public:
    explicit TBenchMachine(bool listen = true) : FChangedRows(4000, 0)
    {
        TMIXProgram program;
        const std::vector<TMIXWord> loop = {
            Instruction("ENT1", 1000), // 0 START ENT1 1000
            Instruction("LDA", 2000),  // 1 LOOP  LDA  VALUE
            Instruction("ADD", 2001),  // 2       ADD  ONE
            Instruction("CMPA", 2002), // 3       CMPA LIMIT
            Instruction("JGE", 0),     // 4       JGE  START
            Instruction("DEC1", 1),    // 5       DEC1 1
            Instruction("J1P", 1),     // 6       J1P  LOOP
            Instruction("JMP", 0),     // 7       JMP  START
        };
        for (size_t i = 0; i < loop.size(); ++i)
            program.Instructions().Add(static_cast<int>(i), loop[i], static_cast<int>(i));
        TMIXWord value;
        const int data[] = {5, 1, 1000000}; // VALUE, ONE, LIMIT
        for (int i = 0; i < 3; ++i) {
            value.SetValue(data[i]);
            program.Instructions().Add(static_cast<int>(loop.size()) + i, value, 2000 + i);
        }
        Machine.Load(program);
        if (!listen)
            return;
        Machine.Memory().OnCellChange = [this](TMIXMemory&, int address, TMIXChangeKind) {
            FChangedRows[static_cast<size_t>(address)] = 1;
        };
        Machine.CPU().LC().OnChange = [this](TMIXWord& lc) {
            int row = lc.Value();
            if (FCurrentRow >= 0)
                FChangedRows[static_cast<size_t>(FCurrentRow)] = 1;
            FCurrentRow = row >= 0 && row < 4000 ? row : -1;
            if (FCurrentRow >= 0)
                FChangedRows[static_cast<size_t>(FCurrentRow)] = 1;
        };
    }

    TMIXSession Session;
    TMIXMachine& Machine = Session.Machine();

private:
    std::vector<char> FChangedRows;
    int FCurrentRow = -1;
};

void StepLoop(benchmark::State& state)
{
    TBenchMachine bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Machine.Step());
    if (bench.Machine.State() != msRunning)
        state.SkipWithError("the loop stopped");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepLoop)->Repetitions(5)->ReportAggregatesOnly(true);

void RunStepsLoop(benchmark::State& state)
{
    constexpr std::int64_t Chunk = 10000;
    TBenchMachine bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Machine.RunSteps(Chunk));
    if (bench.Machine.State() != msRunning)
        state.SkipWithError("the loop stopped");
    state.SetItemsProcessed(state.iterations() * Chunk);
}
BENCHMARK(RunStepsLoop)->Repetitions(5)->ReportAggregatesOnly(true);

void RunStepsBare(benchmark::State& state)
{
    constexpr std::int64_t Chunk = 10000;
    TBenchMachine bench(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Machine.RunSteps(Chunk));
    if (bench.Machine.State() != msRunning)
        state.SkipWithError("the loop stopped");
    state.SetItemsProcessed(state.iterations() * Chunk);
}
BENCHMARK(RunStepsBare)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor under Step: it reads the clock when it starts and when it ends,
// so that the time between single steps is not counted.
void SteadyClockNow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SteadyClockNow)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
