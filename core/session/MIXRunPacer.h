#pragma once
#include <chrono>
#include <cstdint>

// How a Run divides its time between the machine and the caller's events.
// The machine runs in slices of about SliceTime between two looks at the
// clock, so a slow stretch (devices busy for long) cannot hold off the
// events; events are processed about every Interval of run time. A round
// of events that takes long means the program outruns what it shows (a
// printer filling its text control): the program then runs for less time
// before the next round, in proportion, so that a Break click waits about
// RoundTime plus the interval at most; quick rounds let it grow back, a
// quarter at a time, to the full interval. A Run starts short, in case its
// first round is a slow one.
class TMIXRunPacer {
public:
    using TNs = std::chrono::nanoseconds;
    static constexpr TNs SliceTime = std::chrono::milliseconds(1);
    static constexpr std::int64_t FirstSlice = 1000;
    static constexpr std::int64_t MaxSlice = std::int64_t(1) << 24;
    static constexpr TNs RoundTime = std::chrono::milliseconds(15);
    static constexpr TNs MinInterval = std::chrono::microseconds(500);
    static constexpr TNs FirstInterval = std::chrono::milliseconds(2);

    explicit TMIXRunPacer(TNs fullInterval) : FFullInterval(fullInterval) { }

    // Instructions for the next slice.
    std::int64_t Slice() const { return FSlice; }
    // The pause between two rounds of events, in run time.
    TNs Interval() const { return FInterval; }

    // The last slice took elapsed: the next one fits SliceTime at that
    // speed, growing at most twofold.
    void SliceTook(TNs elapsed);
    // The last round of events took elapsed.
    void RoundTook(TNs elapsed);

private:
    TNs FFullInterval;
    std::int64_t FSlice = FirstSlice;
    TNs FInterval = FirstInterval;
};
