/*
 * Keeps two views of the instructions: FOrder owns them in assembly order, FByAddress holds plain
 * pointers by address.
 */
#include "model/MIXInstruction.h"
#include "model/MIXExceptions.h"
#include <string>

TMIXInstructionList::TMIXInstructionList() { FByAddress.fill(nullptr); }

int TMIXInstructionList::Add(std::unique_ptr<TMIXInstruction> instruction)
{
    if (Count() >= Capacity)
        throw EMIXRTError("Internal Error: More than 4000 instructions");
    if (!instruction)
        throw EMIXRTError("Internal Error: No instruction to add");
    int address = instruction->Address();
    if (address < 0 || address >= Capacity)
        throw EMIXRTError("Internal Error: Invalid instruction address: " + std::to_string(address));
    // The pointer is taken before the move below empties instruction.
    FByAddress[static_cast<size_t>(address)] = instruction.get();
    FOrder.push_back(std::move(instruction));
    return Count() - 1;
}

TMIXInstruction* TMIXInstructionList::Items(int i) const
{
    // Positions from Count up to Capacity are valid and give nullptr.
    if (i < 0 || i >= Capacity)
        throw EMIXRTError("Internal Error: Invalid instruction position: " + std::to_string(i));
    return i < Count() ? FOrder[static_cast<size_t>(i)].get() : nullptr;
}

void TMIXInstructionList::Clear()
{
    // Both are emptied together, or AtAddress would return pointers to destroyed instructions.
    FOrder.clear();
    FByAddress.fill(nullptr);
}
