#pragma once
#include "model/MIXMemory.h"
#include <cstdint>
#include <vector>

class TMIXMachine;

// Takes the listeners off the machine's memory and location counter for the
// stretch of a Run, and tells them afterwards, once per cell and kind, what
// changed meanwhile. A listener on those events is called two or three
// times a step, which costs a run a sixth of its speed even when it does
// nothing, a quarter with the views' handlers; the views only collect the
// changes until the Run's next refresh anyway, so one event per changed cell
// and kind is all they need. A word that changed and changed back meanwhile
// is reported too (its cell counts the changes of its word).
class TChangeSuspender {
public:
    explicit TChangeSuspender(TMIXMachine& Machine) : FMachine(Machine) { }
    TChangeSuspender(const TChangeSuspender&) = delete;
    TChangeSuspender& operator=(const TChangeSuspender&) = delete;

    bool Suspended() const { return FSuspended; }
    // Notes every cell's word changes, lock, passes and cycles and the location
    // counter, and takes the listeners off. Nothing when already suspended.
    void Suspend();
    // Puts the listeners back, then reports to them every cell that differs
    // from what was noted (ckLock, ckPassCount, ckCycles, ckValue, in that
    // order, each cell in address order) and the location counter if it
    // moved. Nothing when not suspended.
    void Resume();

private:
    struct TCellState {
        std::uint64_t WordChanges;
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
