#pragma once
#include "model/MIXMemory.h"
#include <cstdint>
#include <vector>

class TMIXMachine;

// Takes the listeners off the machine's memory and location counter for the
// stretch of a Run, and tells them afterwards, once per cell and kind, what
// changed meanwhile. With any listener on those events a step costs about
// twice as much, whatever the listener does; the views only collect the
// changes until the Run's next refresh anyway, so one event per changed cell
// and kind is all they need. A change that a Run undid before it ended
// (a word stored and stored back) is not reported.
class TChangeSuspender {
public:
    explicit TChangeSuspender(TMIXMachine& Machine) : FMachine(Machine) { }
    TChangeSuspender(const TChangeSuspender&) = delete;
    TChangeSuspender& operator=(const TChangeSuspender&) = delete;

    bool Suspended() const { return FSuspended; }
    // Notes every cell's word, lock, passes and cycles and the location
    // counter, and takes the listeners off. Nothing when already suspended.
    void Suspend();
    // Puts the listeners back, then reports to them every cell that differs
    // from what was noted (ckLock, ckPassCount, ckCycles, ckValue, in that
    // order, each cell in address order) and the location counter if it
    // moved. Nothing when not suspended.
    void Resume();

private:
    struct TCellState {
        std::uint32_t Bits;
        int LockedBy;
        std::int64_t PassCount;
        std::int64_t Cycles;
    };

    TMIXMachine& FMachine;
    bool FSuspended = false;
    std::vector<TCellState> FCells;
    int FLocation = 0;
    decltype(TMIXMemory::OnCellChange) FCellListener;
    decltype(TMIXWord::OnChange) FLocationListener;
};
