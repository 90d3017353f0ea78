// The IDE's own speed, on the offscreen platform with the real main window and
// its CPU, memory and devices windows attached and shown:
//   - Run through the main window against the headless runner's loop on the
//     same CPU-bound program (bench/cpu_loop.mix), side by side in each
//     iteration, with their ratio in wall time and in this thread's CPU time;
//   - the time from a Break click posted from outside to the end of the Run;
//   - BuildListing of a 4000-line program;
//   - the refresh after a run that changed every row of the listing.
//
//   cmake --build build --target bench_gui_main
//   build/bench/bench_gui_main --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "assembler/MIXAssembler.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "machine/MIXMachine.h"
#include "model/MIXLineList.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include "session/MIXChangeJournal.h"
#include "session/MIXSession.h"
#include "shell/FormBreak.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "program/StartUp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

// The HLT dialog answered Stop at once, as vortik-run answers it.
struct TInstantStop : TMIXMachineDialogs {
    bool ConfirmNonASM(int, const std::string&) override { return false; }
    void InvalidLocation(int, const std::string&) override { }
    TMIXHaltAnswer Halt(int) override { return haStop; }
};

QString CpuLoop()
{
    QFile f(QStringLiteral(VORTIK_BENCH_DIR "/cpu_loop.mix"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read cpu_loop.mix");
    return QString::fromLatin1(f.readAll());
}

// The IDE as the program starts it, with the three tool windows shown.
struct TIde {
    TfrmMain* Main = CreateIdeWindows().release();
    TfrmDevices* Devices = Main->Devices();
    TfrmCPU* CPU = Main->CPUView();
    TfrmMemory* Memory = Main->MemoryView();
    TInstantStop Stop;

    TIde()
    {
        Main->show();
        for (QAction* a : {Main->actViewCPU, Main->actViewMemory, Main->actViewDevices})
            a->trigger();
        QCoreApplication::processEvents();
    }
    ~TIde()
    {
        Main->Editor->SetModified(false);
        delete Main;
    }
    void Assemble(const QString& Source)
    {
        Main->Editor->setPlainText(Source);
        Main->actRunAssembleExecute();
        if (Main->PageCtrl->currentWidget() != Main->tabDebugger)
            qFatal("the benchmark program did not assemble");
        Main->Machine().SetDialogs(&Stop);
        QCoreApplication::processEvents();
    }
};

// vortik-run's loop: RunSteps in chunks on a machine with no listeners.
// This thread's CPU time in seconds: time other processes of a shared machine
// take is no part of it, as it is of the wall clock's.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double RunnerSeconds(const std::string& Source, std::int64_t& Instructions, double& CpuSeconds)
{
    TMIXSession session;
    session.OwnSource().Assign(SplitTextLines(Source));
    TInstantStop stop;
    session.SetDialogs(&stop);
    session.Assemble();
    TMIXMachine& machine = session.Machine();
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (machine.RunSteps(1 << 20)) {
    }
    CpuSeconds += ThreadSeconds() - cpuStart;
    Instructions = machine.Instructions();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GuiRunAgainstRunner(benchmark::State& state)
{
    const QString source = CpuLoop();
    const std::string text = source.toStdString();
    TIde ide;
    double runnerSeconds = 0, guiSeconds = 0, runnerCpu = 0, guiCpu = 0;
    std::int64_t instructions = 0;
    for (auto _ : state) {
        std::int64_t n = 0;
        runnerSeconds += RunnerSeconds(text, n, runnerCpu);
        ide.Assemble(source);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = ThreadSeconds();
        ide.Main->ExecuteMachine(true);
        guiCpu += ThreadSeconds() - cpuStart;
        guiSeconds += double(clock.nsecsElapsed()) * 1e-9;
        if (ide.Main->Machine().Instructions() != n)
            state.SkipWithError("the two runs executed different numbers of instructions");
        instructions += n;
    }
    state.counters["runner_Mips"] = double(instructions) / runnerSeconds * 1e-6;
    state.counters["gui_Mips"] = double(instructions) / guiSeconds * 1e-6;
    state.counters["gui_over_runner"] = runnerSeconds / guiSeconds;
    // The same ratio in this thread's CPU time, which the load of a shared
    // machine does not skew (the offscreen GUI runs on this thread alone).
    state.counters["gui_over_runner_cpu"] = runnerCpu / guiCpu;
}
BENCHMARK(BM_GuiRunAgainstRunner)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A click on Break posted from another thread, as the window system delivers
// one, while a loop that never stops runs; the time until Run returns. The
// loop only counts (argument 0) or prints a line at every pass (argument 1).
void BM_BreakClickToRunEnd(benchmark::State& state)
{
    TIde ide;
    ide.Assemble(state.range(0) == 0
            ? QStringLiteral(" ORIG 100\nSTART INCA 1\n JMP START\n END START")
            : QStringLiteral(" ORIG 100\nSTART OUT MSG(18)\n JMP START\nMSG ALF HELLO\n END START"));
    double total = 0;
    for (auto _ : state) {
        ide.Main->Machine().ResetDevices(); // the printer's paper from the last round goes
        QCoreApplication::processEvents();
        std::chrono::steady_clock::time_point posted;
        std::thread clicker([&ide, &posted] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QMetaObject::invokeMethod(
                ide.Main,
                [&ide, &posted] {
                    // Runs on the main thread inside the Run's message processing:
                    // queue the button's press and release as the window system would.
                    QPushButton* button = ide.Main->BreakDialog()->btnBreak;
                    const QPointF at(button->rect().center());
                    posted = std::chrono::steady_clock::now();
                    QCoreApplication::postEvent(button,
                        new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier));
                    QCoreApplication::postEvent(button,
                        new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier));
                },
                Qt::QueuedConnection);
        });
        ide.Main->ExecuteMachine(true);
        const auto ended = std::chrono::steady_clock::now();
        clicker.join();
        const double seconds = std::chrono::duration<double>(ended - posted).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["break_ms"] = total / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_BreakClickToRunEnd)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A program of 4000 lines: every fifth a remark, the others placed words.
QString LongProgram()
{
    QString source = QStringLiteral(" ORIG 0\n");
    for (int i = 1; i < 3998; ++i)
        source += i % 5 == 0 ? QStringLiteral("* REMARK %1\n").arg(i) : QStringLiteral(" LDA %1,1(0:5)\n").arg(i);
    source += QStringLiteral(" HLT\n END 0");
    return source;
}

void BM_BuildListing4000Lines(benchmark::State& state)
{
    TIde ide;
    ide.Assemble(LongProgram());
    ide.Main->PageCtrl->setCurrentWidget(ide.Main->tabDebugger);
    for (auto _ : state) {
        ide.Main->Listing().BuildListing();
        QCoreApplication::processEvents(); // the repaint that follows
    }
    state.counters["rows"] = ide.Main->Grid->RowCount() - 1;
}
BENCHMARK(BM_BuildListing4000Lines)->Unit(benchmark::kMillisecond);

// Every row changed by one run: 1998 stores, each into its own word of the
// program, and the 1998 words they change; the run stops before the HLT, so
// every row's passes, cycles or word wait for the refresh.
QString StoreEverywhere()
{
    QString source = QStringLiteral(" ORIG 0\nSTART ENTA 1\n");
    for (int i = 1; i < 1999; ++i)
        source += QStringLiteral(" STA %1\n").arg(2000 + i);
    source += QStringLiteral(" HLT\n ORIG 2001\n");
    for (int i = 1; i < 1999; ++i)
        source += QStringLiteral(" CON %1\n").arg(i * 4096);
    source += QStringLiteral(" END START");
    return source;
}

template <bool WholeViews> void RefreshAfterRun(benchmark::State& state)
{
    TIde ide;
    const QString source = StoreEverywhere();
    int pending = 0;
    for (auto _ : state) {
        ide.Assemble(source);
        TMIXMachine& machine = ide.Main->Machine();
        machine.RunSteps(1999); // up to the HLT
        pending = 0;
        int last = -1;
        for (const TMIXChangeJournal::TCellChange& change : ide.Main->Journal().Changes())
            if (change.Address != last && ide.Main->Listing().RowOfAddress(change.Address) != -1) {
                last = change.Address;
                ++pending;
            }
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        if (WholeViews)
            ide.Main->RefreshViews();
        else
            ide.Main->Listing().RefreshListing();
        QCoreApplication::processEvents(); // the repaint that follows
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
    state.counters["rows_changed"] = pending;
}
void BM_RefreshListingAfterRunThatChangedEveryRow(benchmark::State& state) { RefreshAfterRun<false>(state); }
void BM_RefreshViewsAfterRunThatChangedEveryRow(benchmark::State& state) { RefreshAfterRun<true>(state); }
BENCHMARK(BM_RefreshListingAfterRunThatChangedEveryRow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshViewsAfterRunThatChangedEveryRow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
