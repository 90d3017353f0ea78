#pragma once
#include <chrono>

// Where the machine reads the wall-clock time that ElapsedTime counts. The
// machine uses the steady clock unless it is given one of these; tests give
// it a fake one that moves only when told, so timing needs no sleeping.
class TMIXClock {
public:
    using TTimePoint = std::chrono::steady_clock::time_point;
    virtual ~TMIXClock() = default;
    virtual TTimePoint Now() = 0;
};
