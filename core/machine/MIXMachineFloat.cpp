// The floating-point instructions: operands go through host doubles and come
// back normalised by the word's own conversion.
#include "machine/MIXMachine.h"
#include "model/MIXExceptions.h"
#include <cmath>

namespace {

constexpr std::uint32_t Largest = MIXSignBit | MIXMagnitudeMask; // - 63 63 63 63 63

} // namespace

void TMIXMachine::FloatArithmetic(int C, int M)
{
    TMIXCPU& cpu = *FCPU;
    TMIXWord& A = cpu.A();
    cpu.SetOverflow(false);
    const long double y = TMIXWord::DoubleOf(FMemory->ReadBits(M));
    const long double x = A.AsDouble();
    double r;
    switch (C) {
    case 1: r = static_cast<double>(x + y); break;
    case 2: r = static_cast<double>(x - y); break;
    case 3: r = static_cast<double>(x * y); break;
    default:
        if (y == 0.0) {
            cpu.SetOverflow(true);
            A.SetBits(Largest);
            return;
        }
        r = static_cast<double>(x / y);
        break;
    }
    try {
        A.SetAsDouble(r);
    } catch (const EMIXRTError&) {
        // The word keeps the sign, the wrapped exponent and the fraction.
        cpu.SetOverflow(true);
    }
}

void TMIXMachine::FloatCompare(int M)
{
    const long double y = TMIXWord::DoubleOf(FMemory->ReadBits(M));
    const long double x = FCPU->A().AsDouble();
    const double d = static_cast<double>(x - y);
    // Cell 0 holds the tolerance.
    const double e = std::fabs(TMIXWord::DoubleOf(FMemory->ReadBits(0)));
    FCPU->SetComparison(std::fabs(d) > e ? (d < 0 ? 0 : 2) : 1);
}

void TMIXMachine::FloatFromInteger()
{
    TMIXWord& A = FCPU->A();
    FCPU->SetOverflow(false);
    A.SetAsDouble(A.Value());
}

void TMIXMachine::FloatFix()
{
    TMIXWord& A = FCPU->A();
    const double x = A.AsDouble();
    if (std::fabs(x) <= static_cast<double>(MIXWordLimit)) {
        // nearbyint rounds halves to even in the default rounding mode.
        A.SetValue(static_cast<std::int64_t>(std::nearbyint(x)));
    } else {
        A.SetBits(Largest);
        FCPU->SetOverflow(true);
    }
}
