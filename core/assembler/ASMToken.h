#pragma once
#include "model/MIXWord.h"
#include <cstdint>
#include <string>

enum TASMTokenKind : std::uint8_t {
    tkInstruction = 0,
    tkSymbol = 1,
    tkPseudoOp = 2,
};

// One entry of the lexicon: a mnemonic, a pseudo-operation or a user symbol.
class TASMToken {
public:
    explicit TASMToken(std::string name) : FName(std::move(name)) { }
    TASMToken(const TASMToken&) = delete;
    TASMToken& operator=(const TASMToken&) = delete;

    // Upper case as written; fixed for the entry's life (the lexicon indexes it).
    const std::string& Name() const { return FName; }

    TASMTokenKind Kind() const { return FKind; }
    void SetKind(TASMTokenKind kind) { FKind = kind; }

    // Instruction: C in byte 5, default F in byte 4. Symbol: its value, or
    // while Pending the head of its future-reference chain. Pseudo-op: 0.
    TMIXWord& Word() { return FWord; }
    const TMIXWord& Word() const { return FWord; }
    // The operation code and default field of an instruction entry.
    int C() const { return FWord.GetField(5, 5); }
    int F() const { return FWord.GetField(4, 4); }

    // A symbol used as a future reference and not yet defined.
    bool Pending() const { return FPending; }
    void SetPending(bool pending) { FPending = pending; }

    // Execution time; -1 when the instruction charges its own time.
    int Cycles() const { return FCycles; }
    void SetCycles(int cycles) { FCycles = cycles; }

    // F chooses the operation: a different F is a different instruction.
    bool FieldSelectsOp() const { return FFieldSelectsOp; }
    void SetFieldSelectsOp(bool v) { FFieldSelectsOp = v; }

    // F is a partial field (L:R), checked as 0 <= L <= R <= 5.
    bool FieldIsRange() const { return FFieldIsRange; }
    void SetFieldIsRange(bool v) { FFieldIsRange = v; }

private:
    std::string FName;
    TASMTokenKind FKind = tkSymbol;
    TMIXWord FWord;
    bool FPending = false;
    int FCycles = 0;
    bool FFieldSelectsOp = false;
    bool FFieldIsRange = true;
};
