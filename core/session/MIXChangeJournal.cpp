/*
 * Merges two records of change: bits set by the listeners, and differences between each cell's
 * counters and the snapshot Clear took. Changes and LocationMoved reset nothing, so they repeat
 * their answer until Clear takes a new snapshot.
 */
#include "session/MIXChangeJournal.h"
#include "machine/MIXMachine.h"

namespace {

// The order of the kinds within one cell.
constexpr TMIXChangeKind KindOrder[] = {ckLock, ckPassCount, ckCycles, ckValue, ckSourceLine, ckBreakpoint};

} // namespace

TMIXChangeJournal::TMIXChangeJournal(TMIXMachine& machine)
    : FMachine(machine), FSeen(MIXMemorySize), FHeard(MIXMemorySize, 0)
{
    // Without this first snapshot, counters already above zero would show up as changes.
    Clear();
    FMachine.Memory().OnCellChange = [this](TMIXMemory&, int address, TMIXChangeKind kind) { Heard(address, kind); };
    FMachine.CPU().LC().OnChange = [this](TMIXWord&) { FLocationHeard = true; };
    FMachine.SetBatchedListeners(true);
}

// The machine must outlive the journal, whose address the listeners hold.
TMIXChangeJournal::~TMIXChangeJournal()
{
    FMachine.SetBatchedListeners(false);
    FMachine.Memory().OnCellChange = nullptr;
    FMachine.CPU().LC().OnChange = nullptr;
}

void TMIXChangeJournal::Heard(int address, TMIXChangeKind kind)
{
    // Repeated reports of one kind merge into one bit; the address must lie within memory, as
    // nothing checks it here.
    FHeard[static_cast<size_t>(address)] |= static_cast<std::uint8_t>(1u << kind);
}

TMIXChangeJournal::TCellState TMIXChangeJournal::StateOf(int address) const
{
    const TMIXMemory& memory = FMachine.Memory();
    return {memory.WordChanges(address), memory.PassCount(address), memory.Cycles(address), memory.LockedBy(address)};
}

std::vector<TMIXChangeJournal::TCellChange> TMIXChangeJournal::Changes() const
{
    std::vector<TCellChange> changes;
    for (int a = 0; a < MIXMemorySize; ++a) {
        const TCellState now = StateOf(a);
        const TCellState& was = FSeen[static_cast<size_t>(a)];
        // A copy, so the counter differences join it without altering FHeard. A value change both
        // heard and counted sets the same bit and is listed once. Source line and breakpoint have
        // no counter here, so they come from FHeard alone.
        std::uint8_t bits = FHeard[static_cast<size_t>(a)];
        if (now.LockedBy != was.LockedBy)
            bits |= 1u << ckLock;
        if (now.PassCount != was.PassCount)
            bits |= 1u << ckPassCount;
        if (now.Cycles != was.Cycles)
            bits |= 1u << ckCycles;
        if (now.WordChanges != was.WordChanges)
            bits |= 1u << ckValue;
        if (bits == 0)
            continue;
        for (TMIXChangeKind kind : KindOrder)
            if (bits & (1u << kind))
                changes.push_back({a, kind});
    }
    return changes;
}

// The comparison finds a move no listener reported, unless the counter came back to its old value.
bool TMIXChangeJournal::LocationMoved() const { return FLocationHeard || FMachine.CPU().LC().Value() != FSeenLocation; }

void TMIXChangeJournal::Clear()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        FSeen[static_cast<size_t>(a)] = StateOf(a);
    std::fill(FHeard.begin(), FHeard.end(), 0);
    FSeenLocation = FMachine.CPU().LC().Value();
    FLocationHeard = false;
}
