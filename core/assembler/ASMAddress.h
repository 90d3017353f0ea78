#pragma once
#include "assembler/ASMParser.h"
#include <cstdint>
#include <string>

class TASMToken;
class TMIXAssembler;
class TMIXWord;

// The warning for an address that two bytes and a sign cannot hold, or empty:
// values between 4096 and 8094 still reach memory with an index register.
std::string AddressFitWarning(int address);

// Turns the address field of one source line into the bytes of the word being
// assembled: the A-, I- and F-parts of an instruction, the W-value of EQU,
// ORIG, CON and END, or the five characters of ALF. Expressions run strictly
// from left to right; single operands are resolved by the assembler's
// EvaluateTerm. Every failure raises EMIXCompileError through the assembler.
class TASMAddress {
public:
    explicit TASMAddress(TMIXAssembler& assembler) : FAssembler(assembler) { }

    // Fills word for the operation opToken (an instruction or pseudo-operation).
    // For an instruction the word already holds C in byte 5 and the default F
    // in byte 4.
    void Evaluate(const TASMToken& opToken, const std::string& addressText, TMIXWord& word);
    // A-part into (0:2), index into (3:3), field into (4:4); checkField refuses
    // fields outside 0 <= L <= R <= 5.
    void EvaluateInstruction(TMIXWord& word, bool checkField);
    // Comma-separated expressions, each with an optional (L:R), default (0:5).
    void EvaluateWValue(TMIXWord& word);
    // The value of one expression, below 2^30 in magnitude. Future references
    // are allowed only when the expression is the whole A-part and one symbol.
    int EvaluateExpression(const std::string& text, bool allowFuture);

    TASMParser& Parser() { return FParser; }

private:
    void Warn(const std::string& message);
    [[noreturn]] void Fail(const std::string& message);

    TASMParser FParser;
    TMIXAssembler& FAssembler;
};
