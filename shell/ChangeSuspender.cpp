/*
 * Works by snapshot and comparison: Suspend copies the cells' counters and moves the two listeners
 * into this object, Resume moves them back and compares memory with the copy. FSuspended pairs the
 * calls, so a second Suspend can't overwrite the snapshot or lose the listeners held.
 */
#include "shell/ChangeSuspender.h"
#include "machine/MIXMachine.h"

void TChangeSuspender::Suspend()
{
    if (FSuspended)
        return;
    TMIXMemory& memory = FMachine.Memory();
    FCells.resize(MIXMemorySize);
    for (int a = 0; a < MIXMemorySize; ++a) {
        TMIXMemoryCell& cell = memory.Cell(a);
        FCells[static_cast<size_t>(a)] = {cell.WordChanges(), cell.LockedBy(), cell.PassCount(), cell.Cycles()};
    }
    FLocation = FMachine.CPU().LC().Value();
    FCellListener = std::move(memory.OnCellChange);
    FLocationListener = std::move(FMachine.CPU().LC().OnChange);
    // Moving from a callable need not leave it empty, so both are cleared explicitly.
    memory.OnCellChange = nullptr;
    FMachine.CPU().LC().OnChange = nullptr;
    FSuspended = true;
}

void TChangeSuspender::Resume()
{
    if (!FSuspended)
        return;
    // Cleared before the reports go out: a listener that asks Suspended() gets false.
    FSuspended = false;
    TMIXMemory& memory = FMachine.Memory();
    TMIXIndex& location = FMachine.CPU().LC();
    memory.OnCellChange = std::move(FCellListener);
    location.OnChange = std::move(FLocationListener);
    FCellListener = nullptr;
    FLocationListener = nullptr;
    // The listeners may be replaced or removed by what they are told: read
    // them afresh for every report.
    const auto report = [&memory](int a, TMIXChangeKind kind) {
        if (memory.OnCellChange)
            memory.OnCellChange(memory, a, kind);
    };
    for (int a = 0; a < MIXMemorySize; ++a) {
        const TCellState& was = FCells[static_cast<size_t>(a)];
        TMIXMemoryCell& cell = memory.Cell(a);
        if (cell.LockedBy() != was.LockedBy)
            report(a, ckLock);
        if (cell.PassCount() != was.PassCount)
            report(a, ckPassCount);
        if (cell.Cycles() != was.Cycles)
            report(a, ckCycles);
        if (cell.WordChanges() != was.WordChanges)
            report(a, ckValue);
    }
    // Compared by value alone: a location counter that moved and came back is not reported, unlike
    // a word, whose change count differs.
    if (location.Value() != FLocation && location.OnChange)
        location.OnChange(location);
}
