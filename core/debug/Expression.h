#pragma once
#include "debug/ExpressionCode.h"
#include "machine/MIXMachine.h"

#include <cstdint>
#include <string>

class TASMLexicon;

// A condition over the machine, compiled once and checked at every
// instruction: registers (A, X, I1..I6, J), cells with fields (M[BUF+3](1:2)),
// the toggles (OV, CI = L), the per-cell counts (PASSES(LOOP), CYCLES(LOOP)),
// assembled symbols and numbers, with + - * / (strictly left to right, as in
// MIXAL), the comparisons = != <> < <= > >=, and not, and, or. Symbols take
// their values when the condition is compiled.
//
// A value is a signed 64-bit integer; a comparison is 1 or 0. A condition
// holds when its value is not 0. A check that cannot be computed (a cell
// outside memory, a division by zero, a result beyond 64 bits) holds too, so
// a run stops there instead of passing the fault over, and Failure says why.
class TMIXExpression {
public:
    // The condition that always holds ("1").
    TMIXExpression();

    // Raises EMIXExpressionError naming the fault and its column. symbols:
    // the assembler's table, nullptr when nothing is assembled.
    static TMIXExpression Compile(const std::string& text, const TASMLexicon* symbols);

    const std::string& Text() const { return FText; }
    // Whether it reads I1..I6 (else of the CPU only A, X, J and the toggles).
    bool ReadsIndexRegisters() const { return FReadsIndex; }
    // One value compared with a constant as the run loop's comparison; false
    // for any other shape (or a cell outside memory, which Holds reports).
    bool AsFilter(TMIXCheckFilter& filter) const;

    // The value now; raises EMIXRTError with the reason when it cannot be computed.
    std::int64_t Value(const TMIXMachine& machine) const;

    // The value now is not 0, or it cannot be computed (Failure() then says why).
    bool Holds(const TMIXMachine& machine) const
    {
        if (FSimple) [[likely]]
            return SimpleHolds(machine);
        std::int64_t value;
        std::int64_t detail;
        const TMIXExpressionFault fault = Run(machine, value, detail);
        if (fault == efNone) [[likely]]
            return value != 0;
        NoteFailure(fault, detail);
        return true;
    }

    // Why the last Holds could not compute the value ("Address 4005 is
    // outside memory", "Division by zero", "Arithmetic overflow"); empty
    // when it could.
    const std::string& Failure() const { return FFailure; }

private:
    // The most common shape, one value compared with a constant (A > 100,
    // M[BUF](1:2) = 5, PASSES(LOOP) = 50), checked without the stack machine.
    bool SimpleHolds(const TMIXMachine& machine) const
    {
        const int n = FFilter.Number;
        std::int64_t value;
        switch (FFilter.Source) {
        case TMIXCheckFilter::fsRegister: value = machine.CPU().Register(n).Value(); break;
        case TMIXCheckFilter::fsCell: value = TMIXWord::FieldOf(machine.Memory().Bits(n), FFilter.L, FFilter.R); break;
        case TMIXCheckFilter::fsPasses: value = machine.Memory().PassCount(n); break;
        default: value = machine.Memory().Cycles(n); break;
        }
        return FFilter.Holds(value);
    }
    // Whether the code has the shape SimpleHolds checks (a cell inside memory).
    static bool IsSimple(const TMIXExpressionCode& code);
    // That shape as the comparison SimpleHolds and the run loop make.
    static TMIXCheckFilter FilterOf(const TMIXExpressionCode& code);

    TMIXExpressionFault Run(const TMIXMachine& machine, std::int64_t& value, std::int64_t& detail) const;
    void NoteFailure(TMIXExpressionFault fault, std::int64_t detail) const;
    static std::string FaultText(TMIXExpressionFault fault, std::int64_t detail);

    std::string FText;
    TMIXExpressionCode FCode;
    bool FSimple = false;
    TMIXCheckFilter FFilter; // when FSimple
    bool FReadsIndex = false;
    mutable std::string FFailure;
};
