// The instruction unit: decoding, timing and the integer instructions.
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "model/MIXExceptions.h"
#include <string>

namespace {

constexpr std::uint32_t SignBit = TMIXWord::SignBit;
constexpr std::uint32_t Magnitude = TMIXWord::MagnitudeMask;
constexpr std::int64_t WordLimit = Magnitude; // 2^30 - 1, the largest magnitude

// A register of the comparison indicator.
enum : int { Less = 0, Equal = 1, Greater = 2 };

std::uint32_t SignOf(bool negative) { return negative ? SignBit : 0u; }

// Subtracting in unsigned arithmetic keeps even the most negative int64 defined, where a plain -v
// would overflow.
std::uint64_t Abs(std::int64_t v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

// Stores a signed value whose zero takes the given sign.
void SetSigned(TMIXWord& word, std::int64_t v, bool negativeZero)
{
    // An integer zero has no sign, so the caller supplies one. The magnitude is not masked here:
    // callers must first reduce it to 30 bits or it would spill past the five bytes.
    word.SetBits(SignOf(v < 0 || (v == 0 && negativeZero)) | static_cast<std::uint32_t>(Abs(v)));
}

// Replaces bytes 1 to 5 and keeps the sign.
void SetMagnitude(TMIXWord& word, std::uint64_t magnitude)
{
    word.SetBits((word.Bits() & SignBit) | (static_cast<std::uint32_t>(magnitude) & Magnitude));
}

[[noreturn]] void InvalidIndex(int I, int line)
{
    throw EMIXRTError("Invalid index (" + std::to_string(I) + ") from source line " + std::to_string(line));
}

[[noreturn]] void AddressTooLarge(int M)
{
    throw EMIXRTError("Address M (after indexing) will not fit into two bytes: " + std::to_string(M));
}

[[noreturn]] void UnknownInstruction()
{
    throw EMIXRTError("Unable to get cycle count for unknown instruction");
}

[[noreturn]] void InvalidField(int C, int F)
{
    throw EMIXRTError("Invalid field for instruction " + std::to_string(C) + ": " + std::to_string(F));
}

// The sum or difference of A's value and an operand, with overflow.
void AddToA(TMIXCPU& cpu, std::int64_t r)
{
    TMIXWord& A = cpu.A();
    if (r > WordLimit || r < -WordLimit)
        cpu.SetOverflow(true);
    // The remainder keeps r's sign and drops the carry: 2^30 - 1 plus 1 gives r = 2^30, which sets
    // overflow and leaves zero with A's previous sign.
    SetSigned(A, r % (WordLimit + 1), A.IsNegative());
}

} // namespace

void TMIXMachine::Execute(TMIXMemoryCell& cell)
{
    const std::uint32_t bits = cell.Word().Bits();
    const int C = static_cast<int>(bits & 63);
    const int F = static_cast<int>((bits >> 6) & 63);
    const int I = static_cast<int>((bits >> 12) & 63);
    // Kept apart from M because negating a zero address loses the minus, which ENT and ENN still
    // need.
    const bool negative = (bits & SignBit) != 0;
    int M = static_cast<int>((bits >> 18) & 4095);
    if (negative)
        M = -M;
    if (I > 6) [[unlikely]]
        InvalidIndex(I, cell.SourceLine());
    // FRegisters[0] is A, so I = 0 has to mean no indexing; 1 to 6 select the index registers.
    if (I != 0)
        M += FRegisters[I]->Value();
    if (M > 4095 || M < -4095) [[unlikely]]
        AddressTooLarge(M);

    // Taken before any time is added, so the cell is also charged for cycles that Move and
    // InputOutput add themselves.
    const std::int64_t startCycles = FCycles;
    const int time = FTimes[C][F];
    if (time == NoTime) [[unlikely]]
        UnknownInstruction();
    if (time != -1)
        FCycles += time;

    TMIXCPU& cpu = *FCPU;
    TMIXIndex& LC = cpu.LC();
    // The instruction's own location, saved because the jumps overwrite LC and still need address
    // + 1.
    const int address = LC.Value();
    // Set by the cases that place LC themselves; otherwise the end of the method steps it by one.
    bool setsLC = false;
    switch (C) {
    case 0: // NOP
        break;
    case 1:
    case 2: // ADD, SUB, FADD, FSUB
    case 3:
    case 4: // MUL, DIV, FMUL, FDIV
        if (F == 6) {
            FloatArithmetic(C, M);
            break;
        }
        {
            const std::int64_t V = Operand(M, F);
            TMIXWord& A = cpu.A();
            if (C == 1)
                AddToA(cpu, std::int64_t{A.Value()} + V);
            else if (C == 2)
                AddToA(cpu, std::int64_t{A.Value()} - V);
            else if (C == 3) {
                const std::uint32_t sign = SignOf((V < 0) != A.IsNegative());
                // Two 30-bit magnitudes give at most 60 bits, so the high half fits A and the low
                // half X. For 2^29 times 6 the product is 3 * 2^30, leaving A = 3 and X = 0, both
                // with the same sign.
                const std::uint64_t p = Abs(std::int64_t{A.Value()} * V);
                A.SetBits(sign | static_cast<std::uint32_t>(p >> 30));
                cpu.X().SetBits(sign | static_cast<std::uint32_t>(p & Magnitude));
            } else {
                TMIXWord& X = cpu.X();
                // Saved because A is overwritten by the quotient before the remainder takes this
                // sign.
                const bool s = A.IsNegative();
                const std::uint64_t a = Abs(A.Value());
                const std::uint64_t v = Abs(V);
                // The quotient fits 30 bits exactly when a < v; with a = v = 1 it would already be
                // at least 2^30. The break below leaves the whole switch, so no division happens
                // but LC still advances.
                if (v == 0 || a >= v) {
                    A.SetBits(SignBit | Magnitude);
                    X.SetBits(SignBit | Magnitude);
                    cpu.SetOverflow(true);
                    break;
                }
                // A and X form one 60-bit dividend. With A = 1, X = 5 and V = 2, D is 2^30 + 5,
                // giving quotient 536870914 and remainder 1.
                const std::uint64_t D = (a << 30) + Abs(X.Value());
                A.SetBits(SignOf((V < 0) != s) | static_cast<std::uint32_t>(D / v));
                X.SetBits(SignOf(s) | static_cast<std::uint32_t>(D % v));
            }
        }
        break;
    case 5: // NUM, CHAR, HLT, FLOT, FIX
        if (F == 2)
            Halt(address);
        else
            Special(F);
        break;
    case 6:
        Shift(M, F);
        break;
    case 7:
        Move(M, F);
        break;
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: // LDA..LDX
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: { // LDAN..LDXN
        // Both opcode ranges map onto 0 to 7: C = 8 and C = 16 each select A, 15 and 23 each
        // select X.
        TMIXWord& reg = *FRegisters[(C - 8) & 7];
        std::int64_t v = Operand(M, F);
        if (C >= 16)
            v = -v;
        if (F != 0)
            reg.SetValue(v);
        else
            reg.SetBits(SignOf(v < 0)); // the sign alone, bytes zero
        break;
    }
    case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: // STA..STX, STJ
    case 33: { // STZ
        const TMIXWord* reg = C == 33 ? nullptr : FRegisters[C - 24];
        const int d = reg ? reg->Value() : 0;
        TMIXWord& target = FMemory->Cell(M).Word();
        // Field 0:0 stores only a sign, and a register holding minus zero yields d = 0. Passing -1
        // or 1 instead carries that sign over.
        if (F == 0 && d == 0 && reg)
            target.SetField(0, 0, reg->IsNegative() ? -1 : 1);
        else
            target.SetField(F >> 3, F & 7, d);
        break;
    }
    case 34: case 35: case 36: case 37: case 38: // JBUS, IOC, IN, OUT, JRED
        setsLC = InputOutput(C, M, F, address);
        break;
    case 39: { // JMP, JSJ, JOV, JNOV, JL, JE, JG, JGE, JNE, JLE
        bool taken;
        const int ci = cpu.Comparison();
        switch (F) {
        case 0: case 1: taken = true; break;
        // The toggle is read before it is cleared, and JOV and JNOV both clear it whether or not
        // they jump.
        case 2: taken = cpu.Overflow(); cpu.SetOverflow(false); break;
        case 3: taken = !cpu.Overflow(); cpu.SetOverflow(false); break;
        case 4: taken = ci == Less; break;
        case 5: taken = ci == Equal; break;
        case 6: taken = ci == Greater; break;
        case 7: taken = ci != Less; break;
        case 8: taken = ci != Equal; break;
        case 9: taken = ci != Greater; break;
        default: InvalidField(C, F);
        }
        // F = 1 sets LC directly, bypassing Jump, so J keeps its earlier return address.
        if (!taken)
            LC.SetValue(address + 1);
        else if (F == 1)
            LC.SetValue(M);
        else
            Jump(M, address);
        setsLC = true;
        break;
    }
    case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: { // J?N .. J?O
        const int v = FRegisters[C - 40]->Value();
        bool taken;
        switch (F) {
        case 0: taken = v < 0; break;
        case 1: taken = v == 0; break;
        case 2: taken = v > 0; break;
        case 3: taken = v >= 0; break;
        case 4: taken = v != 0; break;
        case 5: taken = v <= 0; break;
        case 6: taken = v % 2 == 0; break;
        // The remainder of a negative odd number is -1 (-3 % 2), so the test is against zero
        // rather than for 1.
        case 7: taken = v % 2 != 0; break;
        default: InvalidField(C, F);
        }
        if (taken)
            Jump(M, address);
        else
            LC.SetValue(address + 1);
        setsLC = true;
        break;
    }
    case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: // INC?, DEC?, ENT?, ENN?
        AddressTransfer(C, M, F, negative);
        break;
    default: // 56..63: CMPA..CMPX, FCMP
        if (C == 56 && F == 6)
            FloatCompare(M);
        else
            Compare(C, M, F);
        break;
    }

    // Reached only when the instruction did not throw, so a failed one is not counted as a pass.
    cell.SetPassCount(cell.PassCount() + 1);
    cell.SetCycles(cell.Cycles() + (FCycles - startCycles));
    // A halted machine keeps LC where Halt left it.
    if (!setsLC && FState != msEnded)
        LC.SetValue(LC.Value() + 1);
}

void TMIXMachine::Jump(int M, int address)
{
    // J receives the location after the jump instruction; address comes from the caller because LC
    // is already overwritten.
    FCPU->LC().SetValue(M);
    FCPU->J().SetValue(address + 1);
}

void TMIXMachine::Special(int F)
{
    TMIXWord& A = FCPU->A();
    TMIXWord& X = FCPU->X();
    switch (F) {
    case 0: { // NUM: the last decimal digit of every byte, X's byte 5 the units
        std::int64_t n = 0;
        std::int64_t weight = 1;
        // X goes first because it holds the low digits. Byte 5 = 32 and byte 4 = 41 contribute 2
        // and 10, making 12. Ten digits can exceed 32 bits, hence the 64-bit sum.
        for (const TMIXWord* word : {&X, &A})
            for (int shift = 0; shift < 30; shift += 6) {
                n += ((word->Bits() >> shift) & 63) % 10 * weight;
                weight *= 10;
            }
        if (n > WordLimit)
            FCPU->SetOverflow(true);
        // Keeps A's sign and, after an overflow, the number modulo 2^30.
        SetMagnitude(A, static_cast<std::uint64_t>(n));
        break;
    }
    case 1: { // CHAR: the ten decimal digits of A's magnitude, as character codes
        std::uint32_t n = A.Bits() & Magnitude;
        std::uint32_t digits[2] = {0, 0}; // X, A
        // Digits come out lowest first, filling X from byte 5 upward and then A. For 12, X ends in
        // codes 31 and 32 and every other byte is 30, the code of zero.
        for (std::uint32_t& word : digits)
            for (int shift = 0; shift < 30; shift += 6) {
                word |= (n % 10 + 30) << shift;
                n /= 10;
            }
        SetMagnitude(A, digits[1]);
        SetMagnitude(X, digits[0]);
        break;
    }
    case 6:
        FloatFromInteger();
        break;
    case 7:
        FloatFix();
        break;
    default:
        InvalidField(5, F);
    }
}

void TMIXMachine::Shift(int M, int F)
{
    if (M < 0)
        throw EMIXRTError("M must be non-negative for shift operations");
    if (F > 7)
        InvalidField(6, F);
    TMIXWord& A = FCPU->A();
    TMIXWord& X = FCPU->X();
    const std::uint64_t a = A.Bits() & Magnitude;
    if (F <= 1) { // SLA, SRA: A's bytes only
        // Large counts are caught first, since shifting by 64 bits or more is undefined. With
        // bytes 1 2 3 4 5 and M = 2, SLA leaves 3 4 5 0 0 and SRA 0 0 1 2 3.
        std::uint64_t result = M >= 5 ? 0 : F == 0 ? (a << (6 * M)) & Magnitude : a >> (6 * M);
        SetMagnitude(A, result);
        return;
    }
    constexpr std::uint64_t Mask60 = (std::uint64_t{1} << 60) - 1;
    // A's bytes sit above X's in one 60-bit value; both signs stay out of it and survive the
    // shift.
    const std::uint64_t v = (a << 30) | (X.Bits() & Magnitude);
    const int n = F >= 6 ? M : 6 * M; // SLB, SRB count bits
    std::uint64_t result;
    switch (F) {
    case 2: case 6: // SLAX, SLB
        result = n >= 60 ? 0 : (v << n) & Mask60;
        break;
    case 3: case 7: // SRAX, SRB
        result = n >= 60 ? 0 : v >> n;
        break;
    default: { // SLC, SRC: rotations within 60 bits
        // A right rotation becomes the complementary left one: M = 13 is 78 bits, or 18 after the
        // modulo, so SRC turns left by 42. The second modulo keeps a full turn at 0 instead of 60.
        int left = n % 60;
        if (F == 5)
            left = (60 - left) % 60;
        result = left == 0 ? v : ((v << left) | (v >> (60 - left))) & Mask60;
        break;
    }
    }
    SetMagnitude(A, result >> 30);
    SetMagnitude(X, result & Magnitude);
}

void TMIXMachine::Move(int M, int F)
{
    TMIXIndex& I1 = FCPU->I(1);
    // The destination is fixed before copying; I1 moves on by F only afterwards, so a following
    // MOVE continues where this one ended.
    const int d = I1.Value();
    for (int i = 0; i < F; ++i) {
        // One word at a time, so a move onto the next cell repeats the first word.
        const TMIXWord& source = FMemory->Cell(M + i).Word();
        FMemory->Cell(d + i).Store(source);
    }
    I1.SetValue(I1.Value() + F);
    // Three words cost 7 cycles, and F = 0 copies nothing but still costs 1.
    FCycles += 2 * F + 1;
}

bool TMIXMachine::InputOutput(int C, int M, int F, int address)
{
    TMIXDevice& device = Device(F);
    TMIXIndex& LC = FCPU->LC();
    if (C == 34 || C == 38) { // JBUS jumps while busy, JRED when ready
        // With a busy device both sides are false for JBUS, so it jumps, while JRED falls through.
        // Neither waits.
        if (device.IsReady() == (C == 38))
            Jump(M, address);
        else
            LC.SetValue(address + 1);
        return true;
    }
    ++FCycles;
    // The instruction blocks until its unit is ready, charging one cycle per tick; only this
    // device is ticked here.
    while (!device.IsReady()) {
        device.Tick();
        ++FCycles;
    }
    if (C == 35)
        device.Control(M);
    else if (C == 36)
        device.Input(M);
    else
        device.Output(M);
    // LC moves only after the device call returns, so an exception leaves it on this instruction.
    LC.SetValue(address + 1);
    return true;
}

void TMIXMachine::AddressTransfer(int C, int M, int F, bool instructionNegative)
{
    TMIXWord& reg = *FRegisters[C - 48];
    switch (F) {
    case 0: // INC
    case 1: { // DEC
        const std::int64_t r = std::int64_t{reg.Value()} + (F == 0 ? M : -M);
        if (r > WordLimit || r < -WordLimit)
            FCPU->SetOverflow(true);
        // A zero result keeps the register's old sign: -5 increased by 5 becomes minus zero.
        SetSigned(reg, r % (WordLimit + 1), reg.IsNegative());
        break;
    }
    case 2: // ENT: a zero takes the instruction's sign
        // The sign is the instruction's, not the index register's: address +5 indexed by -5 gives
        // M = 0 and enters plus zero.
        SetSigned(reg, M, instructionNegative);
        break;
    case 3: // ENN: a zero takes the opposite sign
        SetSigned(reg, -M, !instructionNegative);
        break;
    default:
        InvalidField(C, F);
    }
}

void TMIXMachine::Compare(int C, int M, int F)
{
    int result = Equal;
    // Field 0:0 compares as equal without reading memory.
    if (F != 0) {
        const TMIXWord& reg = *FRegisters[C - 56];
        // +0 and -0 are equal in every field.
        if (reg.Value() != 0 || FMemory->Cell(M).Word().Value() != 0) {
            // The same field is cut from register and cell, so partial fields compare like with
            // like.
            const int a = reg.GetField(F >> 3, F & 7);
            const int b = Operand(M, F);
            result = a < b ? Less : a > b ? Greater : Equal;
        }
    }
    FCPU->SetComparison(result);
}
