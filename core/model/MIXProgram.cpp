/*
 * Empties a program or copies it into memory in list order, so the last word for an address wins.
 * The memory must hold no locks, since SetBits raises when it changes a locked cell.
 */
#include "model/MIXProgram.h"
#include "model/MIXMemory.h"

void TMIXProgram::Clear()
{
    FStartAddress = 0;
    FInstructions.Clear();
    FLines.Clear();
}

void TMIXProgram::LoadInto(TMIXMemory& memory, TMIXWord& locationCounter) const
{
    for (int i = 0; i < FInstructions.Count(); ++i) {
        const TMIXInstruction* instruction = FInstructions.Items(i);
        const int address = instruction->Address();
        memory.SetSourceLine(address, instruction->SourceLine());
        memory.SetBits(address, instruction->Word().Bits());
    }
    locationCounter.SetValue(FStartAddress);
}
