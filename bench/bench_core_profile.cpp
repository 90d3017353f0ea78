// The execution profile of a program as large as memory (3997 words on
// 4000 lines, every word with counts): building it from the image and the
// memory, and writing each format. vortik-run --profile pays one build and
// one write after the run; bench/profile_overhead.sh sets that against the
// run of bench/cpu_loop.mix.
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "session/MIXSession.h"
#include "model/MIXLineList.h"
#include "report/MIXProfile.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct TProfiled {
    TMIXSession Session;
    const TMIXAssembler& Assembler = Session.Assembler();
    TMIXMachine& Machine = Session.Machine();

    TProfiled()
    {
        std::vector<std::string> lines = {"* EVERY CELL RAN", " ORIG 0"};
        for (int i = 0; i < 3996; ++i)
            lines.push_back(i % 3 ? " LDA 1000,1(1:5)  A REMARK, WITH A COMMA" : "L" + std::to_string(i) + " INCA 1");
        lines.push_back(" HLT");
        lines.push_back(" END 0");
        Session.OwnSource().Assign(lines);
        Session.Assemble();
        for (int a = 0; a < 3997; ++a) {
            Machine.Memory().Cell(a).SetPassCount(1000003 * (a % 17));
            Machine.Memory().Cell(a).SetCycles(2000006 * (a % 17));
        }
    }
    TMIXProfile Profile() const
    {
        return TMIXProfile::Build(Assembler.Program(), Machine.Memory(), 123456789012, 987654321098);
    }
};

void BM_ProfileBuild(benchmark::State& state)
{
    const TProfiled profiled;
    for (auto _ : state)
        benchmark::DoNotOptimize(profiled.Profile());
    state.counters["rows"] = static_cast<double>(profiled.Profile().Rows().size());
}
BENCHMARK(BM_ProfileBuild)->Unit(benchmark::kMillisecond);

void BM_ProfileWrite(benchmark::State& state)
{
    const TProfiled profiled;
    const TMIXProfile profile = profiled.Profile();
    const auto format = static_cast<TMIXProfileFormat>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = profile.Write(format);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileWrite)->ArgName("format")->Arg(pfText)->Arg(pfCSV)->Arg(pfJSON)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
