// The instructions beyond the everyday ones: conversions, shifts, MOVE and
// the device instructions.
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "model/MIXExceptions.h"
#include <string>

namespace {

constexpr std::uint32_t SignBit = MIXSignBit;
constexpr std::uint32_t Magnitude = MIXMagnitudeMask;

// Replaces bytes 1 to 5 and keeps the sign.
void SetMagnitude(TMIXWord& word, std::uint64_t magnitude)
{
    word.SetBits((word.Bits() & SignBit) | (static_cast<std::uint32_t>(magnitude) & Magnitude));
}

} // namespace

void TMIXMachine::InvalidField(int C, int F)
{
    throw EMIXRTError("Invalid field for instruction " + std::to_string(C) + ": " + std::to_string(F));
}

void TMIXMachine::Special(int F)
{
    TMIXWord& A = FCPU->A();
    TMIXWord& X = FCPU->X();
    switch (F) {
    case 0: { // NUM: the last decimal digit of every byte, X's byte 5 the units
        std::int64_t n = 0;
        std::int64_t weight = 1;
        for (const TMIXWord* word : {&X, &A})
            for (int shift = 0; shift < 30; shift += 6) {
                n += ((word->Bits() >> shift) & 63) % 10 * weight;
                weight *= 10;
            }
        if (n > MIXWordLimit)
            FCPU->SetOverflow(true);
        SetMagnitude(A, static_cast<std::uint64_t>(n));
        break;
    }
    case 1: { // CHAR: the ten decimal digits of A's magnitude, as character codes
        std::uint32_t n = A.Bits() & Magnitude;
        std::uint32_t digits[2] = {0, 0}; // X, A
        for (std::uint32_t& word : digits)
            for (int shift = 0; shift < 30; shift += 6) {
                word |= (n % 10 + 30) << shift;
                n /= 10;
            }
        SetMagnitude(A, digits[1]);
        SetMagnitude(X, digits[0]);
        break;
    }
    case 6: FloatFromInteger(); break;
    case 7: FloatFix(); break;
    default: InvalidField(5, F);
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
        std::uint64_t result = M >= 5 ? 0 : F == 0 ? (a << (6 * M)) & Magnitude : a >> (6 * M);
        SetMagnitude(A, result);
        return;
    }
    constexpr std::uint64_t Mask60 = (std::uint64_t{1} << 60) - 1;
    const std::uint64_t v = (a << 30) | (X.Bits() & Magnitude);
    const int n = F >= 6 ? M : 6 * M; // SLB, SRB count bits
    std::uint64_t result;
    switch (F) {
    // clang-format off
    case 2: case 6: // SLAX, SLB
        // clang-format on
        result = n >= 60 ? 0 : (v << n) & Mask60;
        break;
    // clang-format off
    case 3: case 7: // SRAX, SRB
        // clang-format on
        result = n >= 60 ? 0 : v >> n;
        break;
    default: { // SLC, SRC: rotations within 60 bits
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
    const int d = I1.Value();
    for (int i = 0; i < F; ++i) {
        // One word at a time, so a move onto the next cell repeats the first word.
        FMemory->StoreBits(d + i, FMemory->ReadBits(M + i));
    }
    I1.SetValue(I1.Value() + F);
    FCycles += 2 * F + 1;
}

bool TMIXMachine::InputOutput(int C, int M, int F, int address)
{
    TMIXDevice& device = Device(F);
    TMIXIndex& LC = FCPU->LC();
    if (C == 34 || C == 38) { // JBUS jumps while busy, JRED when ready
        if (device.IsReady() == (C == 38))
            Jump(M, address);
        else
            LC.SetValue(address + 1);
        return true;
    }
    ++FCycles;
    // Waits for the device: its remaining ticks at once, a cycle each.
    if (!device.IsReady()) {
        const int wait = device.BusyCount();
        device.Advance(wait);
        FCycles += wait;
    }
    if (C == 35)
        device.Control(M);
    else if (C == 36)
        device.Input(M);
    else
        device.Output(M);
    LC.SetValue(address + 1);
    return true;
}
