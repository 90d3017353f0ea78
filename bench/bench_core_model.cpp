// The data model's costs on the machine's hot path and the assembler's symbol table.
#include "assembler/ASMLexicon.h"
#include "model/MIXCPU.h"
#include "model/MIXMemory.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// One load-like and one store-like field access per iteration over all valid fields.
static void BM_WordFields(benchmark::State& state)
{
    TMIXWord source, target;
    source.SetValue(-123456789);
    int changes = 0;
    target.OnChange = [&](TMIXWord&) { ++changes; };
    int fields[21][2];
    int n = 0;
    for (int L = 0; L <= 5; ++L)
        for (int R = L; R <= 5; ++R)
            fields[n][0] = L, fields[n][1] = R, ++n;
    int i = 0;
    for (auto _ : state) {
        int L = fields[i][0], R = fields[i][1];
        int v = source.GetField(L, R);
        target.SetField(L, R, v + i);
        benchmark::DoNotOptimize(target.Bits());
        i = i == 20 ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_WordFields);

// What a step does to memory: fetch, read an operand, store a result, count
// passes and cycles, with a change listener installed.
static void BM_MemoryStep(benchmark::State& state)
{
    TMIXMemory memory;
    TMIXCPU cpu;
    long long reports = 0;
    memory.OnCellChange = [&](TMIXMemory&, int, TMIXChangeKind) { ++reports; };
    for (int a = 0; a < MIXMemorySize; ++a)
        memory.Cell(a).Word().SetValue(a * 7);
    int lc = 0;
    for (auto _ : state) {
        TMIXMemoryCell& cell = memory.Cell(lc);
        int operand = cell.Word().GetField(0, 2);
        cpu.A().SetValue(memory.Cell(operand % MIXMemorySize).Word().Value() + 1);
        memory.Cell((lc + 1000) % MIXMemorySize).Store(cpu.A());
        cell.SetPassCount(cell.PassCount() + 1);
        cell.SetCycles(cell.Cycles() + 2);
        cpu.LC().SetValue(lc);
        lc = lc == MIXMemorySize - 1 ? 0 : lc + 1;
    }
    benchmark::DoNotOptimize(reports);
}
BENCHMARK(BM_MemoryStep);

static void BM_FindInstruction(benchmark::State& state)
{
    TASMLexicon lexicon;
    int cycles = 0, i = 0;
    for (auto _ : state) {
        const TASMToken* t = lexicon.FindInstruction(i & 63, (i >> 6) & 63);
        cycles += t->Cycles();
        ++i;
    }
    benchmark::DoNotOptimize(cycles);
}
BENCHMARK(BM_FindInstruction);

// Defining and then looking up n symbols, as an assembly of n labelled lines does.
static void BM_SymbolTable(benchmark::State& state)
{
    TASMLexicon lexicon;
    std::vector<std::string> names;
    for (int i = 0; i < state.range(0); ++i)
        names.push_back("SYM" + std::to_string(i));
    for (auto _ : state) {
        lexicon.Reset(false);
        for (size_t i = 0; i < names.size(); ++i)
            lexicon.AddSymbol(names[i], static_cast<int>(i));
        for (const std::string& name : names)
            benchmark::DoNotOptimize(lexicon.Find(name));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbolTable)->Range(1000, 64000)->Complexity();

BENCHMARK_MAIN();
