// The grid in the memory window's shape (4000 rows x 7 columns, one fixed column): filling
// it, sizing the address column, repainting one changed row and scrolling a page.
#include "controls/SortGrid.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TSortGrid> MemoryShapedGrid(int Rows)
{
    auto g = std::make_unique<TSortGrid>();
    g->SetFixedRows(0);
    g->SetColCount(7);
    g->SetDefaultColWidth(24);
    g->SetAlignmentHorz(taCenter);
    g->SetAlignmentVert(taMiddle);
    g->SetProportionalScrollBars(false);
    g->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect | goThumbTracking);
    g->resize(220, 400);
    g->show();
    QCoreApplication::processEvents();
    g->SetRowCount(Rows);
    return g;
}

void Fill(TSortGrid& G)
{
    for (int r = 0; r < G.RowCount(); ++r) {
        G.SetCells(0, r, QString::number(r));
        G.SetCells(1, r, QStringLiteral("+"));
        for (int c = 2; c < 7; ++c)
            G.SetCells(c, r, QString::number((r + c) & 63));
    }
}

// A format callback like the memory window's: one colour decision per cell.
void HighlightEvery7th(TSortGrid& G)
{
    G.OnGetCellFormat = [](TSortGrid*, int c, int r, TGridDrawState s, TFormatOptions& f) {
        if (c > 0 && !(s & gdSelected) && r % 7 == 0)
            f.Brush.setColor(QColor(170, 255, 170));
    };
}

void Paint() { QCoreApplication::processEvents(); }

void BM_FillAndAutoSizeCol0(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<TSortGrid>();
        g->SetFixedRows(0);
        g->SetColCount(7);
        g->resize(220, 400);
        g->show();
        HighlightEvery7th(*g);
        Paint();
        state.ResumeTiming();
        g->SetRowCount(4000);
        Fill(*g);
        g->AutoSizeCol(0);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillAndAutoSizeCol0)->Unit(benchmark::kMillisecond);

// One visible cell changes and its row is repainted, at any grid length.
void BM_RepaintOneRow(benchmark::State& state)
{
    auto g = MemoryShapedGrid(int(state.range(0)));
    Fill(*g);
    HighlightEvery7th(*g);
    g->SetTopRow(g->RowCount() / 2);
    Paint();
    const int row = g->TopRow() + 3;
    int n = 0;
    for (auto _ : state) {
        g->SetCells(3, row, QString::number(n++ & 63));
        g->InvalidateRow(row);
        Paint();
    }
}
BENCHMARK(BM_RepaintOneRow)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// A cell out of view changes: nothing to paint, whatever the grid's length.
void BM_ChangeRowOutOfView(benchmark::State& state)
{
    auto g = MemoryShapedGrid(int(state.range(0)));
    Fill(*g);
    Paint();
    const int row = g->RowCount() - 1;
    int n = 0;
    for (auto _ : state) {
        g->SetCells(3, row, QString::number(n++ & 63));
        g->InvalidateRow(row);
        Paint();
    }
}
BENCHMARK(BM_ChangeRowOutOfView)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_ScrollPage(benchmark::State& state)
{
    auto g = MemoryShapedGrid(4000);
    Fill(*g);
    HighlightEvery7th(*g);
    Paint();
    const int page = g->VisibleRowCount();
    int step = page;
    for (auto _ : state) {
        if (g->TopRow() + step > 3900 || g->TopRow() + step < 0)
            step = -step;
        g->SetTopRow(g->TopRow() + step);
        Paint();
    }
    state.counters["rows_per_page"] = page;
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

} // namespace
