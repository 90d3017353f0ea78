#pragma once
#include "model/MIXLimits.h"
#include "model/MIXWord.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What changed in a memory cell.
enum TMIXChangeKind : std::uint8_t {
    ckValue = 0,
    ckLock = 1,
    ckSourceLine = 2,
    ckPassCount = 3,
    ckBreakpoint = 4,
    ckCycles = 5,
};

// A write to a watched cell: its address, the word before and after (the
// same when the write changed nothing), and the cell of the instruction that
// wrote it (the last instruction begun; -1 before the first).
struct TMIXWatchHit {
    int Address;
    std::uint32_t Before;
    std::uint32_t After;
    int Cell = -1;
    bool operator==(const TMIXWatchHit&) const = default;
};

class TMIXMemory;

// What a snapshot keeps of the memory: each cell's word, passes, cycles,
// source line and lock, by address. Breakpoints and watched cells are the
// person's, not the machine's: a restore leaves them as they are.
struct TMIXMemoryImage {
    std::vector<std::uint32_t> Words;
    std::vector<std::int64_t> Passes;
    std::vector<std::int64_t> Cycles;
    std::vector<std::int32_t> SourceLines;
    std::vector<std::int32_t> LockedBy;
};

// A memory cell: its word plus what the debugger and the devices keep on it.
// Every setter reports a real change, with its kind, to the memory's
// OnCellChange. The cell is a view: its state lies in the memory's flat
// arrays, and the memory makes the view when someone first asks for it.
class TMIXMemoryCell {
public:
    // A cell of its own, outside any memory (it views a memory of its own);
    // raises "Internal Error: Invalid cell number: {address}" outside 0..3999.
    explicit TMIXMemoryCell(int address);
    ~TMIXMemoryCell();
    TMIXMemoryCell(const TMIXMemoryCell&) = delete;
    TMIXMemoryCell& operator=(const TMIXMemoryCell&) = delete;

    // Receives (cell, address, kind) for every change of a cell made on its
    // own; a memory's cells report straight to its OnCellChange.
    std::function<void(TMIXMemoryCell& cell, int address, TMIXChangeKind kind)> OnReport;

    int Address() const { return FAddress; }

    // The word itself, to read or change in place; refused while locked.
    inline TMIXWord& Word();
    inline const TMIXWord& Word() const;
    // Assigns the source to the word; refused while locked.
    inline void Store(const TMIXWord& source);
    // The word, locked or not, for views; changing a locked cell through it
    // still raises "Locked memory cell #{address} changed".
    TMIXWord& Peek() { return FWord; }
    const TMIXWord& Peek() const { return FWord; }

    // Unit (16..20) whose operation locks the cell; -1 when unlocked.
    inline int LockedBy() const;
    inline void SetLockedBy(int unit);
    // Program line assembled into this cell; -1 when not assembled.
    inline int SourceLine() const;
    inline void SetSourceLine(int line);
    inline std::int64_t PassCount() const;
    inline void SetPassCount(std::int64_t count);
    inline bool Breakpoint() const;
    inline void SetBreakpoint(bool on);
    inline std::int64_t Cycles() const;
    inline void SetCycles(std::int64_t cycles);
    // How many times the word has changed since the cell was made. Nothing
    // resets it, so a reader that noted it can tell later whether the word
    // changed meanwhile, even when it changed back; it reports nothing.
    inline std::uint64_t WordChanges() const;

    // Unlocks, clears passes, cycles, source line and the word (in that
    // order); the breakpoint stays.
    inline void Reset();

private:
    friend class TMIXMemory;
    TMIXMemoryCell(TMIXMemory& memory, int address);

    std::unique_ptr<TMIXMemory> FOwnMemory;
    TMIXMemory* FMemory;
    int FAddress;
    TMIXWord FWord;
};

// The 4000 cells of the machine; every cell change is reported through
// OnCellChange. The cells' words, counters and flags lie in flat arrays by
// address (16 KB of words); every change of a word, from the program, a
// device, a load or a window, passes one store path, which counts it, clears
// the cell's code tag (the run loop decodes the cell again) and notes writes
// to watched cells.
class TMIXMemory {
public:
    TMIXMemory();
    ~TMIXMemory();
    TMIXMemory(const TMIXMemory&) = delete;
    TMIXMemory& operator=(const TMIXMemory&) = delete;

    // (sender, address, kind) for every change of every cell.
    std::function<void(TMIXMemory& sender, int address, TMIXChangeKind kind)> OnCellChange;

    // Raises "{address} is not a valid address" outside 0..3999.
    TMIXMemoryCell& Cell(int address)
    {
        CheckAddress(address);
        return View(address);
    }
    const TMIXMemoryCell& Cell(int address) const
    {
        CheckAddress(address);
        return View(address);
    }
    // The word of a cell without the lock check and without any report.
    TMIXWord& Peek(int address) { return Cell(address).FWord; }
    const TMIXWord& Peek(int address) const { return Cell(address).FWord; }

    // A cell's state by address, with no cell object: the same checks, errors
    // and reports as the cell's members (an address outside memory raises as
    // Cell does).
    std::uint32_t Bits(int address) const // Peek(address).Bits()
    {
        CheckAddress(address);
        return FWords[static_cast<size_t>(address)];
    }
    // Cell(address).Word().Bits(): refused while locked.
    std::uint32_t ReadBits(int address) const
    {
        CheckAddress(address);
        if (FLockedBy[static_cast<size_t>(address)] != -1) [[unlikely]]
            LockedRead(address);
        return FWords[static_cast<size_t>(address)];
    }
    // Cell(address).Store: refused while locked. A write of the program
    // (MOVE, device input): noted when the cell is watched.
    void StoreBits(int address, std::uint32_t bits)
    {
        CheckAddress(address);
        if (FLockedBy[static_cast<size_t>(address)] != -1) [[unlikely]]
            LockedWrite(address);
        ProgramWrite(address, bits);
    }
    // Peek(address).SetBits: the store path; a locked cell keeps the change
    // and raises "Locked memory cell #{address} changed".
    void SetBits(int address, std::uint32_t bits)
    {
        CheckAddress(address);
        Write(address, bits);
    }
    int LockedBy(int address) const { return FLockedBy[Checked(address)]; }
    void SetLockedBy(int address, int unit);
    int SourceLine(int address) const { return FSourceLines[Checked(address)]; }
    void SetSourceLine(int address, int line);
    std::int64_t PassCount(int address) const { return FPasses[Checked(address)]; }
    void SetPassCount(int address, std::int64_t count) { Set(FPasses, address, count, ckPassCount); }
    bool Breakpoint(int address) const { return (FFlags[Checked(address)] & flBreakpoint) != 0; }
    void SetBreakpoint(int address, bool on);
    std::int64_t Cycles(int address) const { return FCycles[Checked(address)]; }
    void SetCycles(int address, std::int64_t cycles) { Set(FCycles, address, cycles, ckCycles); }
    std::uint64_t WordChanges(int address) const { return FWordChanges[Checked(address)]; }
    // Unlocks, clears passes, cycles, source line and the word (in that
    // order); the breakpoint stays.
    void ResetCell(int address);

    // Resets every cell in address order.
    void Reset();
    void ClearBreakpoints();
    // Gives cells start .. start + count - 1 the lock of unit (-1 unlocks).
    // The block must lie in memory and the unit be -1 or 16..20; otherwise
    // nothing changes and an internal error is raised.
    void SetLockedState(int start, int count, int unit);
    // Cells locked now.
    int LockedCount() const { return FLockedCount; }

    // The cells' state now, and back to it: every cell that differs is set
    // through the store path and the setters, with their reports, so word
    // changes count on (a reader that noted a count sees the change) and the
    // run loop decodes the changed cells again.
    TMIXMemoryImage Image() const;
    void Restore(const TMIXMemoryImage& image);

    // Watched cells: every write of the program (a store, MOVE, device input)
    // to one is noted, also when it leaves the word as it was; a Run stops
    // after the instruction that wrote one. Reports nothing.
    bool Watch(int address) const { return (FFlags[Checked(address)] & flWatch) != 0; }
    void SetWatch(int address, bool on);
    int WatchCount() const { return FWatchCount; }
    // The writes to watched cells since ClearWatchHits, in order. The
    // machine clears them when a Step or a Run begins.
    const std::vector<TMIXWatchHit>& WatchHits() const { return FWatchHits; }
    void ClearWatchHits() { FWatchHits.clear(); }

private:
    friend class TMIXMemoryCell;
    // The run loop reads and writes the flat arrays directly.
    friend class TMIXMachine;

    enum : std::uint8_t { flBreakpoint = 1, flWatch = 2, flLocked = 4 };

    static void CheckAddress(int address)
    {
        if (address < 0 || address >= MIXMemorySize) [[unlikely]]
            InvalidAddress(address);
    }
    static size_t Checked(int address)
    {
        CheckAddress(address);
        return static_cast<size_t>(address);
    }
    [[noreturn]] static void InvalidAddress(int address);
    [[noreturn]] void LockedRead(int address) const;
    [[noreturn]] void LockedWrite(int address) const;
    [[noreturn]] void LockedChanged(int address) const;

    TMIXMemoryCell& View(int address) const
    {
        TMIXMemoryCell* view = FViews[static_cast<size_t>(address)].get();
        return view ? *view : MakeView(address);
    }
    TMIXMemoryCell& MakeView(int address) const;

    // The store path for an address in memory.
    void Write(int address, std::uint32_t bits)
    {
        const size_t a = static_cast<size_t>(address);
        bits &= TMIXWord::SignBit | TMIXWord::MagnitudeMask;
        if (bits != FWords[a]) {
            FWords[a] = bits;
            WordChanged(address);
        }
    }
    // A write of the program: noted when the cell is watched.
    void ProgramWrite(int address, std::uint32_t bits)
    {
        const size_t a = static_cast<size_t>(address);
        if (FFlags[a] & flWatch) [[unlikely]]
            FWatchHits.push_back(
                {address, FWords[a], bits & (TMIXWord::SignBit | TMIXWord::MagnitudeMask), FWatchWriter});
        Write(address, bits);
    }
    // After the word's bits changed (here or through its word object).
    void WordChanged(int address)
    {
        const size_t a = static_cast<size_t>(address);
        ++FWordChanges[a];
        FCodeTags[a] = 0;
        if (FLockedBy[a] != -1) [[unlikely]]
            LockedChanged(address);
        Report(address, ckValue);
    }
    template <typename T> void Set(std::array<T, MIXMemorySize>& member, int address, T value, TMIXChangeKind kind)
    {
        T& slot = member[Checked(address)];
        if (slot != value) {
            slot = value;
            Report(address, kind);
        }
    }
    void Report(int address, TMIXChangeKind kind)
    {
        if (OnCellChange)
            OnCellChange(*this, address, kind);
    }

    std::array<std::uint32_t, MIXMemorySize> FWords{};
    std::array<std::int64_t, MIXMemorySize> FPasses{};
    std::array<std::int64_t, MIXMemorySize> FCycles{};
    std::array<std::uint64_t, MIXMemorySize> FWordChanges{};
    std::array<std::int32_t, MIXMemorySize> FSourceLines;
    std::array<std::int32_t, MIXMemorySize> FLockedBy;
    std::array<std::uint8_t, MIXMemorySize> FFlags{};
    // A byte per cell for the machine's run loop, which keeps there what it
    // decoded the cell's word as; 0 means "look at the cell first". The
    // memory clears it whenever the cell's word, lock, breakpoint or source
    // line changes. One more at the end, past the last cell.
    std::array<std::uint8_t, MIXMemorySize + 1> FCodeTags{};
    int FLockedCount = 0;
    int FWatchCount = 0;
    std::vector<TMIXWatchHit> FWatchHits;
    // The cell of the instruction executing now, which the machine sets for
    // the watch notes.
    int FWatchWriter = -1;
    mutable std::array<std::unique_ptr<TMIXMemoryCell>, MIXMemorySize> FViews;
};

TMIXWord& TMIXMemoryCell::Word()
{
    if (FMemory->FLockedBy[static_cast<size_t>(FAddress)] != -1) [[unlikely]]
        FMemory->LockedRead(FAddress);
    return FWord;
}

const TMIXWord& TMIXMemoryCell::Word() const
{
    if (FMemory->FLockedBy[static_cast<size_t>(FAddress)] != -1) [[unlikely]]
        FMemory->LockedRead(FAddress);
    return FWord;
}

void TMIXMemoryCell::Store(const TMIXWord& source) { FMemory->StoreBits(FAddress, source.Bits()); }
int TMIXMemoryCell::LockedBy() const { return FMemory->LockedBy(FAddress); }
void TMIXMemoryCell::SetLockedBy(int unit) { FMemory->SetLockedBy(FAddress, unit); }
int TMIXMemoryCell::SourceLine() const { return FMemory->SourceLine(FAddress); }
void TMIXMemoryCell::SetSourceLine(int line) { FMemory->SetSourceLine(FAddress, line); }
std::int64_t TMIXMemoryCell::PassCount() const { return FMemory->PassCount(FAddress); }
void TMIXMemoryCell::SetPassCount(std::int64_t count) { FMemory->SetPassCount(FAddress, count); }
bool TMIXMemoryCell::Breakpoint() const { return FMemory->Breakpoint(FAddress); }
void TMIXMemoryCell::SetBreakpoint(bool on) { FMemory->SetBreakpoint(FAddress, on); }
std::int64_t TMIXMemoryCell::Cycles() const { return FMemory->Cycles(FAddress); }
void TMIXMemoryCell::SetCycles(std::int64_t cycles) { FMemory->SetCycles(FAddress, cycles); }
std::uint64_t TMIXMemoryCell::WordChanges() const { return FMemory->WordChanges(FAddress); }
void TMIXMemoryCell::Reset() { FMemory->ResetCell(FAddress); }
