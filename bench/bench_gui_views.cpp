// The debugger views attached to a running machine.
//
// RunSteps on a CPU-bound loop with no window attached and with the views attached as the
// IDE attaches them (the change journal the one listener, the memory and CPU windows
// reading the machine): the views must cost the run at most a tenth of its speed. Both machines run in the same process; RunStepsSideBySide alternates
// them slice by slice and times them in this thread's CPU time, so the ratio it reports is not
// skewed by the load of a shared machine changing between or during two benchmarks. Then the memory window's UpdateView after a run that changed
// 10 cells and after one that changed all 4000 (targets: under 1 ms and under 30 ms).
//
//   cmake --build build --target bench_gui_views
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_views --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "model/MIXLineList.h"
#include "session/MIXChangeJournal.h"
#include "shell/FormCPU.h"
#include "shell/FormMemory.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A loop that never ends: loads, adds, stores and compares, as a MIX program's inner loops do.
const std::vector<std::string> Loop = {
    "         ORIG 100",
    "START    ENT1 1000",
    "LOOP     LDA  VALUE",
    "         ADD  ONE",
    "         STA  VALUE",
    "         CMPA LIMIT",
    "         JGE  WRAP",
    "BACK     DEC1 1",
    "         J1P  LOOP",
    "         JMP  START",
    "WRAP     STZ  VALUE",
    "         JMP  BACK",
    "VALUE    CON  0",
    "ONE      CON  1",
    "LIMIT    CON  1000000",
    "         END  START",
};

// This thread's CPU time: on a shared machine, time other processes take is no part of a run.
struct TThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<TThreadClock, duration>;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

constexpr std::int64_t Slice = 100000; // steps per RunSteps call, about what a Run does between events

class TLoopMachine {
public:
    TLoopMachine()
    {
        TMIXStringList source(Loop);
        TMIXAssembler assembler(source);
        if (!assembler.Assemble())
            throw std::runtime_error("the benchmark loop does not assemble");
        Machine.Load(assembler.Program());
    }
    TMIXMachine Machine;
};

// A machine with the views attached as the main window attaches them: the journal listens,
// and a refresh hands its changes to the memory window. With a listing, the relayed changes
// are collected per row.
class TViewedMachine : public TLoopMachine {
public:
    explicit TViewedMachine(bool Listing) : Journal(Machine), FPending(MIXMemorySize, 0)
    {
        if (Listing)
            Memory.OnMemoryChange = [this](void*, int address, std::uint8_t kind) {
                if (address >= 0)
                    FPending[static_cast<size_t>(address)] |= static_cast<std::uint8_t>(1u << kind);
            };
        Memory.AttachMemory(&Machine.Memory());
        Memory.AttachLocationCounter(&Machine.CPU().LC());
        CPU.SetCPU(&Machine.CPU());
    }
    ~TViewedMachine()
    {
        Memory.AttachMemory(nullptr);
        Memory.AttachLocationCounter(nullptr);
    }
    void Refresh()
    {
        Memory.TakeChanges(Journal);
        Journal.Clear();
    }
    TMIXChangeJournal Journal;
    TfrmMemory Memory;
    TfrmCPU CPU;

private:
    std::vector<std::uint8_t> FPending;
};

void RunStepsBare(benchmark::State& state)
{
    TLoopMachine m;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Machine.RunSteps(Slice));
    state.SetItemsProcessed(state.iterations() * Slice);
}
BENCHMARK(RunStepsBare)->Unit(benchmark::kMillisecond);

void RunStepsWithViews(benchmark::State& state)
{
    TViewedMachine m(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Machine.RunSteps(Slice));
    state.SetItemsProcessed(state.iterations() * Slice);
}
BENCHMARK(RunStepsWithViews)->ArgName("listing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both machines in turn, one slice each, timed apart: "ratio" is the speed with the
// views over the speed without.
void RunStepsSideBySide(benchmark::State& state)
{
    using TClock = TThreadClock;
    TLoopMachine bare;
    TViewedMachine viewed(state.range(0) != 0);
    TClock::duration bareTime{}, viewedTime{};
    for (auto _ : state) {
        const TClock::time_point t0 = TClock::now();
        bare.Machine.RunSteps(Slice);
        const TClock::time_point t1 = TClock::now();
        viewed.Machine.RunSteps(Slice);
        const TClock::time_point t2 = TClock::now();
        bareTime += t1 - t0;
        viewedTime += t2 - t1;
    }
    const double seconds = std::chrono::duration<double>(bareTime).count();
    const double viewedSeconds = std::chrono::duration<double>(viewedTime).count();
    const double steps = static_cast<double>(state.iterations() * Slice);
    state.counters["bare_ips"] = steps / seconds;
    state.counters["views_ips"] = steps / viewedSeconds;
    state.counters["ratio"] = seconds / viewedSeconds;
}
BENCHMARK(RunStepsSideBySide)->ArgName("listing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor the core leaves: listeners that do nothing at all.
void RunStepsEmptyListeners(benchmark::State& state)
{
    using TClock = TThreadClock;
    TLoopMachine bare, listened;
    listened.Machine.Memory().OnCellChange = [](TMIXMemory&, int, TMIXChangeKind) {};
    listened.Machine.CPU().LC().OnChange = [](TMIXWord&) {};
    TClock::duration bareTime{}, listenedTime{};
    for (auto _ : state) {
        const TClock::time_point t0 = TClock::now();
        bare.Machine.RunSteps(Slice);
        const TClock::time_point t1 = TClock::now();
        listened.Machine.RunSteps(Slice);
        const TClock::time_point t2 = TClock::now();
        bareTime += t1 - t0;
        listenedTime += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(bareTime).count() / std::chrono::duration<double>(listenedTime).count();
}
BENCHMARK(RunStepsEmptyListeners)->Unit(benchmark::kMillisecond);

// The views attached as in the IDE's Run: the journal is the one listener, and the main
// window hands the memory window every change at its next refresh. Here each slice ends
// with such a refresh (the IDE refreshes far less often), so the ratio includes one delivery
// of the slice's changes to the memory window and a listing-like relay.
void RunStepsAsTheIdeRuns(benchmark::State& state)
{
    using TClock = TThreadClock;
    TLoopMachine bare;
    TViewedMachine viewed(true);
    TClock::duration bareTime{}, viewedTime{};
    for (auto _ : state) {
        const TClock::time_point t0 = TClock::now();
        bare.Machine.RunSteps(Slice);
        const TClock::time_point t1 = TClock::now();
        viewed.Machine.RunSteps(Slice);
        viewed.Refresh();
        const TClock::time_point t2 = TClock::now();
        bareTime += t1 - t0;
        viewedTime += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(bareTime).count() / std::chrono::duration<double>(viewedTime).count();
}
BENCHMARK(RunStepsAsTheIdeRuns)->Unit(benchmark::kMillisecond);

// UpdateView after count cells changed value; the window is shown, as it is in use.
void UpdateViewAfterChanges(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TMIXMachine machine;
    TMIXChangeJournal journal(machine);
    TfrmMemory window;
    window.AttachMemory(&machine.Memory());
    window.AttachLocationCounter(&machine.CPU().LC());
    window.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < count; ++i) {
            const int address = count == MIXMemorySize ? i : (i * 397) % MIXMemorySize;
            machine.Memory().Peek(address).SetValue((round % 2 ? 1 : -1) * (address * 64 + round));
        }
        window.TakeChanges(journal); // as the refresh does before it redraws
        journal.Clear();
        state.ResumeTiming();
        window.UpdateView();
        state.PauseTiming();
        QApplication::processEvents(); // the repaint belongs to the next event, not to UpdateView
        state.ResumeTiming();
    }
    window.AttachMemory(nullptr);
    window.AttachLocationCounter(nullptr);
}
BENCHMARK(UpdateViewAfterChanges)->ArgName("cells")->Arg(10)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
