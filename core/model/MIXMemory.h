#pragma once
#include "model/MIXLimits.h"
#include "model/MIXWord.h"
#include <cstdint>
#include <functional>
#include <memory>

// What changed in a memory cell.
enum TMIXChangeKind : std::uint8_t {
    ckValue = 0,
    ckLock = 1,
    ckSourceLine = 2,
    ckPassCount = 3,
    ckBreakpoint = 4,
    ckCycles = 5,
};

class TMIXMemory;

// A memory cell: its word plus what the debugger and the devices keep on it.
// Every setter reports a real change, with its kind, to the owner callback.
class TMIXMemoryCell {
public:
    // Raises "Internal Error: Invalid cell number: {address}" outside 0..3999.
    explicit TMIXMemoryCell(int address);
    TMIXMemoryCell(const TMIXMemoryCell&) = delete;
    TMIXMemoryCell& operator=(const TMIXMemoryCell&) = delete;

    // Receives (cell, address, kind) for every change of a cell that does not
    // belong to a memory; a memory's cells report straight to its OnCellChange.
    std::function<void(TMIXMemoryCell& cell, int address, TMIXChangeKind kind)> OnReport;

    int Address() const { return FAddress; }

    // The word itself, to read or change in place; refused while locked.
    TMIXWord& Word()
    {
        if (FLockedBy != -1) [[unlikely]]
            LockedRead();
        return FWord;
    }
    const TMIXWord& Word() const
    {
        if (FLockedBy != -1) [[unlikely]]
            LockedRead();
        return FWord;
    }
    // Assigns the source to the word; refused while locked.
    void Store(const TMIXWord& source)
    {
        if (FLockedBy != -1) [[unlikely]]
            LockedWrite();
        FWord.Assign(source);
    }
    // The word, locked or not, for views; changing a locked cell through it
    // still raises "Locked memory cell #{address} changed".
    TMIXWord& Peek() { return FWord; }
    const TMIXWord& Peek() const { return FWord; }

    // Unit (16..20) whose operation locks the cell; -1 when unlocked.
    int LockedBy() const { return FLockedBy; }
    inline void SetLockedBy(int unit);
    // Program line assembled into this cell; -1 when not assembled.
    int SourceLine() const { return FSourceLine; }
    inline void SetSourceLine(int line);
    std::int64_t PassCount() const { return FPassCount; }
    void SetPassCount(std::int64_t count) { Set(FPassCount, count, ckPassCount); }
    bool Breakpoint() const { return FBreakpoint; }
    inline void SetBreakpoint(bool on);
    std::int64_t Cycles() const { return FCycles; }
    void SetCycles(std::int64_t cycles) { Set(FCycles, cycles, ckCycles); }
    // How many times the word has changed since the cell was made. Nothing
    // resets it, so a reader that noted it can tell later whether the word
    // changed meanwhile, even when it changed back; it reports nothing.
    std::uint64_t WordChanges() const { return FWordChanges; }

    // Unlocks, clears passes, cycles, source line and the word (in that
    // order); the breakpoint stays.
    void Reset();

private:
    friend class TMIXMemory;
    // The fast run loop reads and writes the cells' state directly.
    friend class TMIXMachine;
    TMIXMemoryCell() : TMIXMemoryCell(0) { }

    template <typename T> void Set(T& member, T value, TMIXChangeKind kind)
    {
        if (member != value) {
            member = value;
            Report(kind);
        }
    }
    inline void Report(TMIXChangeKind kind);
    void WordChanged();
    [[noreturn]] void LockedRead() const;
    [[noreturn]] void LockedWrite() const;

    TMIXWord FWord;
    TMIXMemory* FMemory = nullptr;
    int FAddress;
    int FLockedBy = -1;
    int FSourceLine = -1;
    bool FBreakpoint = false;
    std::int64_t FPassCount = 0;
    std::int64_t FCycles = 0;
    std::uint64_t FWordChanges = 0;
};

// The 4000 cells of the machine; every cell change is reported through OnCellChange.
class TMIXMemory {
public:
    TMIXMemory();
    TMIXMemory(const TMIXMemory&) = delete;
    TMIXMemory& operator=(const TMIXMemory&) = delete;

    // (sender, address, kind) for every change of every cell.
    std::function<void(TMIXMemory& sender, int address, TMIXChangeKind kind)> OnCellChange;

    // Raises "{address} is not a valid address" outside 0..3999.
    TMIXMemoryCell& Cell(int address)
    {
        CheckAddress(address);
        return FCells[address];
    }
    const TMIXMemoryCell& Cell(int address) const
    {
        CheckAddress(address);
        return FCells[address];
    }
    // The word of a cell without the lock check and without any report.
    TMIXWord& Peek(int address)
    {
        CheckAddress(address);
        return FCells[address].FWord;
    }
    const TMIXWord& Peek(int address) const
    {
        CheckAddress(address);
        return FCells[address].FWord;
    }

    // Resets every cell in address order.
    void Reset();
    void ClearBreakpoints();
    // Gives cells start .. start + count - 1 the lock of unit (-1 unlocks).
    // The block must lie in memory and the unit be -1 or 16..20; otherwise
    // nothing changes and an internal error is raised.
    void SetLockedState(int start, int count, int unit);

private:
    friend class TMIXMemoryCell;
    friend class TMIXMachine;

    static void CheckAddress(int address)
    {
        if (address < 0 || address >= MIXMemorySize) [[unlikely]]
            InvalidAddress(address);
    }
    [[noreturn]] static void InvalidAddress(int address);

    std::unique_ptr<TMIXMemoryCell[]> FCells;
    // Cells locked now.
    int FLockedCount = 0;
    // Real changes of breakpoints and source lines so far: the fast loop's
    // decoded instructions depend on them.
    std::uint64_t FTrapChanges = 0;
};

void TMIXMemoryCell::SetLockedBy(int unit)
{
    if (FMemory && (FLockedBy == -1) != (unit == -1))
        FMemory->FLockedCount += unit == -1 ? -1 : 1;
    Set(FLockedBy, unit, ckLock);
}

void TMIXMemoryCell::SetSourceLine(int line)
{
    if (FMemory && line != FSourceLine)
        ++FMemory->FTrapChanges;
    Set(FSourceLine, line, ckSourceLine);
}

void TMIXMemoryCell::SetBreakpoint(bool on)
{
    if (FMemory && on != FBreakpoint)
        ++FMemory->FTrapChanges;
    Set(FBreakpoint, on, ckBreakpoint);
}

void TMIXMemoryCell::Report(TMIXChangeKind kind)
{
    if (FMemory) {
        if (FMemory->OnCellChange)
            FMemory->OnCellChange(*FMemory, FAddress, kind);
    } else if (OnReport) {
        OnReport(*this, FAddress, kind);
    }
}
