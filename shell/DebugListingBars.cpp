// TDebugListing: the cycle bars. Each row's share of all the cycles the
// machine counted, drawn as a bar across the Cycles cell beneath its number.
// The share is the one the exported profile states (report/MIXProfile.h).
#include "machine/MIXMachine.h"
#include "report/MIXProfile.h"
#include "shell/DebugListing.h"
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int ColCycles = 6;
// Room around the bar, so it stays inside the cell's grid lines.
constexpr int BarMarginX = 2, BarMarginY = 3;
// The Cycles column is at least this many characters wide while bars show.
constexpr int BarColumnChars = 16;

} // namespace

void TDebugListing::SetShowCycleBars(bool On)
{
    if (FShowCycleBars == On)
        return;
    FShowCycleBars = On;
    FBarTotal = FMachine.Cycles();
    AutoSize();
    FGrid->viewport()->update();
}

int TDebugListing::CyclesColumnWidth(int NumbersWidth) const
{
    if (!FShowCycleBars)
        return NumbersWidth;
    return std::max(NumbersWidth, BarColumnChars * QFontMetrics(FGrid->font()).horizontalAdvance(QLatin1Char('x')));
}

void TDebugListing::RefreshCycleBars()
{
    const std::int64_t total = FMachine.Cycles();
    if (FShowCycleBars && total != FBarTotal)
        FGrid->viewport()->update();
    FBarTotal = total;
}

int TDebugListing::CycleBarWidth(std::int64_t Cycles, std::int64_t TotalCycles, int CellWidth)
{
    const int room = CellWidth - 2 * BarMarginX;
    if (Cycles <= 0 || TotalCycles <= 0 || room <= 0)
        return 0;
    const double share = TMIXProfile::Share(std::min(Cycles, TotalCycles), TotalCycles) / 100.0;
    return std::clamp(static_cast<int>(std::lround(share * room)), 1, room);
}

void TDebugListing::DrawCycleBar(QPainter& Canvas, int Row, const QRect& Rect)
{
    // The number shown, so that bar and number always agree.
    const TListingRow* row = Row < FModel.RowCount() ? &FModel.Row(Row) : nullptr;
    const int width = row && row->Counted ? CycleBarWidth(row->Cycles, FBarTotal, Rect.width()) : 0;
    if (width == 0)
        return;
    // The text is already drawn: the bar goes beneath it by blending. On a
    // light background multiplying tints the background and leaves dark text
    // dark; on a dark one screening lightens the background and leaves light
    // text light. Either way the number stays as readable as without a bar.
    const QColor background = Canvas.brush().color();
    const bool light = background.lightness() >= 128;
    // The palette's highlight hue (blue where the highlight is grey).
    const float hue = FGrid->palette().color(QPalette::Highlight).hslHueF();
    const float barHue = hue >= 0 ? hue : 0.6f;
    const QColor bar = light ? QColor::fromHslF(barHue, 0.65f, 0.78f) : QColor::fromHslF(barHue, 0.55f, 0.30f);
    Canvas.save();
    Canvas.setCompositionMode(light ? QPainter::CompositionMode_Multiply : QPainter::CompositionMode_Screen);
    Canvas.fillRect(
        QRect(Rect.left() + BarMarginX, Rect.top() + BarMarginY, width, Rect.height() - 2 * BarMarginY), bar);
    Canvas.restore();
}
