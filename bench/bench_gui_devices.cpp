// A device tab with a million lines, what a program that punches forever
// leaves at the output limit: the punch writing them while another tab is in
// front, showing the punch tab, and Reset Devices emptying it. Each is timed
// for the devices window and, side by side, for a tab holding a plain text
// control with its line list, as the device tabs were built before.
#include "bridge/TextLineList.h"
#include "shell/FormDevices.h"
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPunch = 17;

std::string Card(int i)
{
    std::string line(80, ' ');
    const std::string number = std::to_string(i);
    line.replace(0, number.size(), number);
    line.replace(40, 5, "HELLO");
    return line;
}

// The resident memory of the process in MB.
double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The devices window, the card reader's tab in front.
struct TDevicesWindow {
    TDevicesWindow()
    {
        Window.resize(451, 211);
        Window.show();
        Tabs = Window.findChild<QTabWidget*>(QStringLiteral("PageCtrl"));
        QCoreApplication::processEvents();
    }
    TMIXLineList& Punch() { return Window.LinesForUnit(kPunch); }
    TfrmDevices Window;
    QTabWidget* Tabs = nullptr;
};

// Two tabs of plain text controls, the reader's in front, the punch's lines a line list on the second.
struct TTextControlTabs {
    TTextControlTabs()
    {
        Tabs = new QTabWidget(&Window);
        for (auto* edit : {new QPlainTextEdit, Edit = new QPlainTextEdit}) {
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            Tabs->addTab(edit, QStringLiteral("Tab"));
        }
        Lines = std::make_unique<TTextLineList>(Edit);
        Window.resize(451, 211);
        Tabs->resize(451, 211);
        Window.show();
        QCoreApplication::processEvents();
    }
    TMIXLineList& Punch() { return *Lines; }
    QWidget Window;
    QTabWidget* Tabs = nullptr;
    QPlainTextEdit* Edit = nullptr;
    std::unique_ptr<TTextLineList> Lines;
};

// The punch writes n cards, the run loop handling events every 1,000 cards.
template <class TTabs> void Punch(TTabs& tabs, int n)
{
    for (int i = 0; i < n; ++i) {
        tabs.Punch().Append(Card(i));
        if (i % 1000 == 999)
            QCoreApplication::processEvents();
    }
    TTextLineList::FlushAll();
    QCoreApplication::processEvents();
}

template <class TTabs> void ShowPunch(TTabs& tabs)
{
    tabs.Tabs->setCurrentIndex(1);
    tabs.Window.repaint();
    QCoreApplication::processEvents();
}

template <class TTabs> void BM_PunchLines(benchmark::State& state)
{
    const double before = ResidentMB();
    double grown = 0;
    for (auto _ : state) {
        auto tabs = std::make_unique<TTabs>();
        Punch(*tabs, static_cast<int>(state.range(0)));
        state.PauseTiming();
        grown = ResidentMB() - before;
        tabs.reset();
        state.ResumeTiming();
    }
    state.counters["grown_MB"] = grown;
}

template <class TTabs> void BM_ShowPunchTab(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto tabs = std::make_unique<TTabs>();
        Punch(*tabs, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        ShowPunch(*tabs);
        state.PauseTiming();
        tabs.reset();
        state.ResumeTiming();
    }
}

// Reset Devices with the full punch tab in front: the output medium cleared, the window repainted.
template <class TTabs> void BM_ResetDevices(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto tabs = std::make_unique<TTabs>();
        Punch(*tabs, static_cast<int>(state.range(0)));
        ShowPunch(*tabs);
        state.ResumeTiming();
        tabs->Punch().Clear();
        TTextLineList::FlushAll();
        tabs->Window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        tabs.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK_TEMPLATE(BM_PunchLines, TDevicesWindow)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_PunchLines, TTextControlTabs)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_ShowPunchTab, TDevicesWindow)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_ShowPunchTab, TTextControlTabs)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_ResetDevices, TDevicesWindow)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_ResetDevices, TTextControlTabs)->Apply(Sizes);
