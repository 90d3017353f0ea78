#pragma once
#include "model/MIXInstruction.h"
#include "model/MIXLineList.h"

class TMIXMemory;

// The program image an assembly produces: start address, assembled words and
// the source lines as assembled (the editor's, then any generated ones).
class TMIXProgram {
public:
    TMIXProgram() = default;
    TMIXProgram(const TMIXProgram&) = delete;
    TMIXProgram& operator=(const TMIXProgram&) = delete;

    int StartAddress() const { return FStartAddress; }
    void SetStartAddress(int address) { FStartAddress = address; }
    TMIXInstructionList& Instructions() { return FInstructions; }
    const TMIXInstructionList& Instructions() const { return FInstructions; }
    TMIXStringList& Lines() { return FLines; }
    const TMIXStringList& Lines() const { return FLines; }

    void Clear();

    // Into a memory that has just been reset: each word in assembly order
    // into its cell with its source line, then the location counter to the
    // start address.
    void LoadInto(TMIXMemory& memory, TMIXWord& locationCounter) const;

private:
    int FStartAddress = 0;
    TMIXInstructionList FInstructions;
    TMIXStringList FLines;
};
