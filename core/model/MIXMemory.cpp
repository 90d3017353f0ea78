/*
 * Makes cell views, raises the memory's errors, and changes locks, marks and whole-memory state.
 * Views and calls by address work on the same arrays: a word changed through a view comes back
 * through OnChange to WordChanged, just as a write by address does. Setters that report do so
 * last, so a listener sees the new state. A word that changes in a locked cell raises, which fixes
 * the order of steps in ResetCell and Restore.
 */
#include "model/MIXMemory.h"
#include "model/MIXExceptions.h"
#include <string>

TMIXMemoryCell::TMIXMemoryCell(TMIXMemory& memory, int address)
    : FMemory(&memory), FAddress(address), FWord(memory.FWords[static_cast<size_t>(address)])
{
    // The hook captures this, so a cell must stay where it was made; copying is deleted for the
    // same reason.
    FWord.OnChange = [this](TMIXWord&) { FMemory->WordChanged(FAddress); };
}

// The address is checked while FOwnMemory is initialised, the first of these members, so a bad one
// raises before it can index FWords.
TMIXMemoryCell::TMIXMemoryCell(int address)
    : FOwnMemory(address >= 0 && address < MIXMemorySize
              ? std::make_unique<TMIXMemory>()
              : throw EMIXRTError("Internal Error: Invalid cell number: " + std::to_string(address))),
      FMemory(FOwnMemory.get()), FAddress(address), FWord(FOwnMemory->FWords[static_cast<size_t>(address)])
{
    FWord.OnChange = [this](TMIXWord&) { FMemory->WordChanged(FAddress); };
    FOwnMemory->OnCellChange = [this](TMIXMemory&, int a, TMIXChangeKind kind) {
        if (OnReport)
            OnReport(*this, a, kind);
    };
}

// Defined here, where TMIXMemory is a complete type, as destroying FOwnMemory requires.
TMIXMemoryCell::~TMIXMemoryCell() = default;

TMIXMemory::TMIXMemory()
{
    // Zero would be a real value in both arrays: the lock checks compare with -1, so a zero would
    // make a fresh cell count as locked.
    FSourceLines.fill(-1);
    FLockedBy.fill(-1);
}

TMIXMemory::~TMIXMemory() = default;

// View calls this only for an empty slot. The view then stays until the memory goes, so references
// handed out by Cell remain valid.
TMIXMemoryCell& TMIXMemory::MakeView(int address) const
{
    auto& slot = FViews[static_cast<size_t>(address)];
    slot.reset(new TMIXMemoryCell(const_cast<TMIXMemory&>(*this), address));
    return *slot;
}

void TMIXMemory::InvalidAddress(int address) { throw EMIXRTError(std::to_string(address) + " is not a valid address"); }

void TMIXMemory::LockedRead(int address) const
{
    throw EMIXRTError("Unable to read from locked memory cell #" + std::to_string(address) +
        ".\r\n\r\nIt is locked by device " + std::to_string(FLockedBy[static_cast<size_t>(address)]) + ".");
}

void TMIXMemory::LockedWrite(int address) const
{
    throw EMIXRTError("Unable to write to locked memory cell #" + std::to_string(address) +
        ".\r\n\r\nIt is locked by device " + std::to_string(FLockedBy[static_cast<size_t>(address)]) + ".");
}

// WordChanged calls this after the word is stored and counted but before its report, so
// OnCellChange hears nothing of that change.
void TMIXMemory::LockedChanged(int address) const
{
    throw EMIXRTError("Locked memory cell #" + std::to_string(address) + " changed");
}

void TMIXMemory::SetLockedBy(int address, int unit)
{
    const size_t a = Checked(address);
    if (FLockedBy[a] == unit)
        return;
    // The count and flag move only between locked and unlocked: going from unit 16 to 17 leaves
    // both alone, while 16 to -1 takes one off the count.
    if ((FLockedBy[a] == -1) != (unit == -1)) {
        FLockedCount += unit == -1 ? -1 : 1;
        FFlags[a] ^= flLocked;
    }
    FLockedBy[a] = unit;
    FCodeTags[a] = 0;
    Report(address, ckLock);
}

void TMIXMemory::SetSourceLine(int address, int line)
{
    const size_t a = Checked(address);
    if (FSourceLines[a] == line)
        return;
    FSourceLines[a] = line;
    FCodeTags[a] = 0;
    Report(address, ckSourceLine);
}

void TMIXMemory::SetBreakpoint(int address, bool on)
{
    const size_t a = Checked(address);
    if (((FFlags[a] & flBreakpoint) != 0) == on)
        return;
    FFlags[a] ^= flBreakpoint;
    FCodeTags[a] = 0;
    Report(address, ckBreakpoint);
}

// Unlike SetBreakpoint this leaves the code tag alone; ProgramWrite looks at the flag on each
// write.
void TMIXMemory::SetWatch(int address, bool on)
{
    const size_t a = Checked(address);
    if (((FFlags[a] & flWatch) != 0) == on)
        return;
    FFlags[a] ^= flWatch;
    FWatchCount += on ? 1 : -1;
}

void TMIXMemory::ResetCell(int address)
{
    // The lock goes first, because clearing a nonzero word in a locked cell would raise.
    SetLockedBy(address, -1);
    SetPassCount(address, 0);
    SetCycles(address, 0);
    SetSourceLine(address, -1);
    Write(address, 0);
}

void TMIXMemory::Reset()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        ResetCell(a);
}

void TMIXMemory::ClearBreakpoints()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        SetBreakpoint(a, false);
}

void TMIXMemory::SetLockedState(int start, int count, int unit)
{
    // Comparing count with the room left avoids a sum that could overflow: from start 3990, a
    // count of 10 passes and 11 is refused.
    bool blockValid = start >= 0 && start < MIXMemorySize && count > 0 && count <= MIXMemorySize - start;
    bool unitValid = unit == -1 || (unit >= MIXFirstUnit && unit <= MIXLastUnit);
    if (!blockValid || !unitValid)
        throw EMIXRTError("Internal Error: SetLockedState called with invalid parameters: " + std::to_string(start) +
            " " + std::to_string(count) + " " + std::to_string(unit));
    for (int a = start; a < start + count; ++a)
        SetLockedBy(a, unit);
}

TMIXMemoryImage TMIXMemory::Image() const
{
    // The order of these vectors must follow the members of TMIXMemoryImage.
    return {std::vector<std::uint32_t>(FWords.begin(), FWords.end()),
        std::vector<std::int64_t>(FPasses.begin(), FPasses.end()),
        std::vector<std::int64_t>(FCycles.begin(), FCycles.end()),
        std::vector<std::int32_t>(FSourceLines.begin(), FSourceLines.end()),
        std::vector<std::int32_t>(FLockedBy.begin(), FLockedBy.end())};
}

void TMIXMemory::Restore(const TMIXMemoryImage& image)
{
    const size_t n = MIXMemorySize;
    if (image.Words.size() != n || image.Passes.size() != n || image.Cycles.size() != n ||
        image.SourceLines.size() != n || image.LockedBy.size() != n)
        throw EMIXRTError("Internal Error: a memory image of the wrong size");
    // Unlocked first, so a word can change; the image's locks come last.
    for (int a = 0; a < MIXMemorySize; ++a) {
        const size_t i = static_cast<size_t>(a);
        // A cell whose lock and word both match may stay locked: Write then finds nothing to
        // change, so it neither raises nor reports.
        if (FLockedBy[i] != image.LockedBy[i] || FWords[i] != image.Words[i])
            SetLockedBy(a, -1);
    }
    for (int a = 0; a < MIXMemorySize; ++a) {
        const size_t i = static_cast<size_t>(a);
        Write(a, image.Words[i]);
        SetPassCount(a, image.Passes[i]);
        SetCycles(a, image.Cycles[i]);
        SetSourceLine(a, image.SourceLines[i]);
        SetLockedBy(a, image.LockedBy[i]);
    }
}
