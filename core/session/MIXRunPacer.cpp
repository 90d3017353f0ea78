/*
 * Turns measured durations into the next slice length and event interval, scaling in proportion
 * within fixed bounds.
 */
#include "session/MIXRunPacer.h"
#include <algorithm>

void TMIXRunPacer::SliceTook(TNs elapsed)
{
    const std::int64_t most = std::min(FSlice * 2, MaxSlice);
    // Without elapsed time there is no speed to divide by, so the slice takes its full growth.
    if (elapsed.count() <= 0) {
        FSlice = most;
        return;
    }
    // 1000 instructions in 4 ms give 250.
    const double fit = double(FSlice) * double(SliceTime.count()) / double(elapsed.count());
    FSlice = std::clamp<std::int64_t>(static_cast<std::int64_t>(fit), 1, most);
}

void TMIXRunPacer::RoundTook(TNs elapsed)
{
    if (elapsed > RoundTime)
        FInterval = std::max(MinInterval,
            TNs(static_cast<std::int64_t>(
                double(FInterval.count()) * double(RoundTime.count()) / double(elapsed.count()))));
    else
        FInterval = std::min(FFullInterval, FInterval + FInterval / 4);
}
