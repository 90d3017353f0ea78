#pragma once
#include "model/MIXMemory.h"
#include <cstdint>
#include <vector>

class TMIXMachine;

// What changed in the machine since the views last looked. It is the one
// listener of the memory's OnCellChange and the location counter's OnChange
// for as long as it lives, and it tells the machine so: a Run's fast loop
// then reports nothing per change, and the journal finds the Run's work
// from the cells' counters (word changes, passes, cycles, lock) when asked.
// A refresh asks Changes(), repaints those rows once, and calls Clear().
//
//     TMIXChangeJournal journal(machine);
//     ... Step, Run, edits ...
//     for (const TMIXCellChange& c : journal.Changes()) repaint(c.Address, c.Kind);
//     if (journal.LocationMoved()) ...
//     journal.Clear();
class TMIXChangeJournal {
public:
    explicit TMIXChangeJournal(TMIXMachine& machine);
    // Takes its listeners off again.
    ~TMIXChangeJournal();
    TMIXChangeJournal(const TMIXChangeJournal&) = delete;
    TMIXChangeJournal& operator=(const TMIXChangeJournal&) = delete;

    struct TCellChange {
        int Address;
        TMIXChangeKind Kind;
        bool operator==(const TCellChange&) const = default;
    };

    // Every cell and kind that changed since the last Clear (or since the
    // journal was made), each once: cells in address order, and within a
    // cell ckLock, ckPassCount, ckCycles, ckValue, ckSourceLine,
    // ckBreakpoint. A word that changed and changed back counts as changed.
    std::vector<TCellChange> Changes() const;
    // The location counter was set (to another value) since the last Clear.
    bool LocationMoved() const;
    bool Empty() const { return Changes().empty() && !LocationMoved(); }
    // What is now is what the views show.
    void Clear();

private:
    struct TCellState {
        std::uint64_t WordChanges;
        std::int64_t PassCount;
        std::int64_t Cycles;
        int LockedBy;
    };

    void Heard(int address, TMIXChangeKind kind);
    TCellState StateOf(int address) const;

    TMIXMachine& FMachine;
    std::vector<TCellState> FSeen;
    // One bit per kind (1 << kind) heard through OnCellChange.
    std::vector<std::uint8_t> FHeard;
    int FSeenLocation = 0;
    bool FLocationHeard = false;
};
