#pragma once
#include <span>

// One built-in instruction of MIX: its mnemonic, operation code, default
// field and time.
struct TMIXOpcode {
    const char* Name;
    int C, F;
    int Cycles;          // -1 when the instruction charges its own time
    bool FieldSelectsOp; // F chooses the operation: another F is another instruction
    bool FieldIsRange;   // F is a partial field (L:R)
};

// The 157 instructions in table order (non-decreasing C), built once. The
// lexicon enters them after the five pseudo-operations; the machine reads
// its instruction times from here, without a lexicon of its own.
std::span<const TMIXOpcode> OpcodeTable();

// The instruction an assembled word's C and F select, as the lexicon's
// FindInstruction answers for its built-in entries: the entry with exactly
// that C and F, else the first entry of that C; nullptr when C has none or
// lies outside 0..63.
const TMIXOpcode* FindOpcode(int C, int F);
