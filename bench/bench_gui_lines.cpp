// What a device costs the run when its medium is a text control: the printer
// writing 10,000 lines of 120 characters, the card reader consuming them.
#include "bridge/TextLineList.h"
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 10000;

std::unique_ptr<QPlainTextEdit> ShownEdit()
{
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->resize(451, 211);
    edit->show();
    QCoreApplication::processEvents();
    return edit;
}

std::string PrinterLine(int i)
{
    std::string line(120, ' ');
    const std::string number = std::to_string(i);
    line.replace(0, number.size(), number);
    line.replace(60, 5, "HELLO");
    return line;
}

// The printer writing kLines lines; the run handles pending events every
// `every` lines (0: never), as the run loop lets the window repaint.
void BM_PrinterWrites(benchmark::State& state)
{
    const int every = static_cast<int>(state.range(0));
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(PrinterLine(i));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = ShownEdit();
        TTextLineList list(edit.get());
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            list.Append(lines[static_cast<size_t>(i)]);
            if (every && (i + 1) % every == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PrinterWrites)->Arg(0)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

// The card reader reading every line of a loaded deck, one at a time.
void BM_ReaderConsumes(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(PrinterLine(i).substr(0, 80));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = ShownEdit();
        TTextLineList list(edit.get());
        list.Assign(lines);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        while (list.Count() > 0) {
            benchmark::DoNotOptimize(list.Line(0));
            list.RemoveFirst();
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReaderConsumes)->Unit(benchmark::kMillisecond);

} // namespace
