#include "model/MIXMemory.h"
#include "model/MIXExceptions.h"
#include <string>

TMIXMemoryCell::TMIXMemoryCell(int address) : FAddress(address)
{
    if (address < 0 || address >= MIXMemorySize)
        throw EMIXRTError("Internal Error: Invalid cell number: " + std::to_string(address));
    FWord.OnChange = [this](TMIXWord&) { WordChanged(); };
    Reset();
}

void TMIXMemoryCell::WordChanged()
{
    ++FWordChanges;
    if (FLockedBy != -1)
        throw EMIXRTError("Locked memory cell #" + std::to_string(FAddress) + " changed");
    Report(ckValue);
}

void TMIXMemoryCell::LockedRead() const
{
    throw EMIXRTError("Unable to read from locked memory cell #" + std::to_string(FAddress) +
        ".\r\n\r\nIt is locked by device " + std::to_string(FLockedBy) + ".");
}

void TMIXMemoryCell::LockedWrite() const
{
    throw EMIXRTError("Unable to write to locked memory cell #" + std::to_string(FAddress) +
        ".\r\n\r\nIt is locked by device " + std::to_string(FLockedBy) + ".");
}

void TMIXMemoryCell::Reset()
{
    SetLockedBy(-1);
    SetPassCount(0);
    SetCycles(0);
    SetSourceLine(-1);
    Word().SetValue(0);
}

TMIXMemory::TMIXMemory() : FCells(new TMIXMemoryCell[MIXMemorySize])
{
    for (int a = 0; a < MIXMemorySize; ++a) {
        TMIXMemoryCell& cell = FCells[a];
        cell.FAddress = a;
        cell.FMemory = this;
    }
}

void TMIXMemory::InvalidAddress(int address) { throw EMIXRTError(std::to_string(address) + " is not a valid address"); }

void TMIXMemory::Reset()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        FCells[a].Reset();
}

void TMIXMemory::ClearBreakpoints()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        FCells[a].SetBreakpoint(false);
}

void TMIXMemory::SetLockedState(int start, int count, int unit)
{
    bool blockValid = start >= 0 && start < MIXMemorySize && count > 0 && count <= MIXMemorySize - start;
    bool unitValid = unit == -1 || (unit >= MIXFirstUnit && unit <= MIXLastUnit);
    if (!blockValid || !unitValid)
        throw EMIXRTError("Internal Error: SetLockedState called with invalid parameters: " + std::to_string(start) +
            " " + std::to_string(count) + " " + std::to_string(unit));
    for (int a = start; a < start + count; ++a)
        FCells[a].SetLockedBy(unit);
}
