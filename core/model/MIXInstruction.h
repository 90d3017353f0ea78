#pragma once
#include "model/MIXLimits.h"
#include "model/MIXWord.h"
#include <array>
#include <memory>
#include <vector>

// One assembled word: where it goes and which program line produced it.
class TMIXInstruction {
public:
    // Keeps a private copy of the word.
    TMIXInstruction(int sourceLine, const TMIXWord& word, int address)
        : FSourceLine(sourceLine), FAddress(address), FWord(word)
    { }
    TMIXInstruction(const TMIXInstruction&) = delete;
    TMIXInstruction& operator=(const TMIXInstruction&) = delete;
    virtual ~TMIXInstruction() = default;

    // Index into the program's Lines.
    int SourceLine() const { return FSourceLine; }
    int Address() const { return FAddress; }
    TMIXWord& Word() { return FWord; }
    const TMIXWord& Word() const { return FWord; }

private:
    int FSourceLine;
    int FAddress;
    TMIXWord FWord;
};

// The assembled words, by assembly order and by address; at most one per
// memory cell. Owns them.
class TMIXInstructionList {
public:
    static constexpr int Capacity = MIXMemorySize;

    TMIXInstructionList();
    TMIXInstructionList(const TMIXInstructionList&) = delete;
    TMIXInstructionList& operator=(const TMIXInstructionList&) = delete;

    int Count() const { return static_cast<int>(FOrder.size()); }
    // Stores the instruction at position Count and under its address (a
    // second one for an address replaces it there but stays in the order);
    // returns the position. A 4001st raises "Internal Error: More than 4000
    // instructions".
    int Add(std::unique_ptr<TMIXInstruction> instruction);
    int Add(int sourceLine, const TMIXWord& word, int address)
    {
        return Add(std::make_unique<TMIXInstruction>(sourceLine, word, address));
    }
    // The instruction at position i in 0..3999; nullptr from Count on.
    TMIXInstruction* Items(int i) const;
    // The instruction loaded at address a, or nullptr (also outside memory).
    TMIXInstruction* AtAddress(int a) const
    {
        return a >= 0 && a < Capacity ? FByAddress[static_cast<size_t>(a)] : nullptr;
    }
    void Clear();

private:
    std::vector<std::unique_ptr<TMIXInstruction>> FOrder;
    std::array<TMIXInstruction*, Capacity> FByAddress;
};
