// Assembling a 4000-line program with 2000 distinct symbols, future
// references and literals; the figure to watch is the median time per
// assembly (target: under 20 ms).
#include "assembler/MIXAssembler.h"
#include "model/MIXLineList.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// 1000 symbols by EQU, 1000 labels referred to before and after their
// definition, a literal on every tenth instruction.
std::vector<std::string> GenerateProgram()
{
    std::vector<std::string> lines;
    lines.push_back("* GENERATED PROGRAM");
    for (int i = 0; i < 1000; ++i)
        lines.push_back("E" + std::to_string(i) + " EQU " + std::to_string(i % 64) + "*2");
    lines.push_back(" ORIG 100");
    for (int i = 0; i < 2800; ++i) {
        std::string label = i % 14 < 5 ? "L" + std::to_string(i / 14 * 5 + i % 14) : "";
        std::string line;
        switch (i % 5) {
        case 0: line = label + " LDA E" + std::to_string(i % 1000) + "+1,2(1:5)"; break;
        case 1: line = label + " JMP L" + std::to_string(std::min(999, i / 14 * 5 + 7)); break;
        case 2: line = label + " STA E" + std::to_string((i * 7) % 1000) + "*2+100"; break;
        case 3:
            line =
                label + (i % 10 == 3 ? " ADD =" + std::to_string(i) + "=" : " CMPA L" + std::to_string(i / 14 * 5 / 2));
            break;
        default: line = label + " ENT1 *+3"; break;
        }
        lines.push_back(line);
    }
    while (lines.size() < 3998)
        lines.push_back("* REMARK LINE");
    lines.push_back(" HLT");
    lines.push_back(" END 100");
    return lines;
}

void BM_AssembleProgram(benchmark::State& state)
{
    TMIXStringList source(GenerateProgram());
    TMIXAssembler assembler(source);
    if (!assembler.Assemble() || !assembler.Messages().empty()) {
        state.SkipWithError(("the generated program does not assemble cleanly: " +
            (assembler.Messages().empty() ? std::string() : assembler.Messages().front()))
                                .c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(assembler.Assemble());
    state.counters["lines"] = source.Count();
}
BENCHMARK(BM_AssembleProgram)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
