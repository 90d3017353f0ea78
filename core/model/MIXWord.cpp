#include "model/MIXWord.h"
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include <cmath>
#include <string>

void TMIXWord::InvalidField(int L, int R)
{
    throw EMIXRTError("(" + std::to_string(L) + ":" + std::to_string(R) + ") is not a valid field");
}

void TMIXWord::IndexOverflow(std::int64_t reported)
{
    std::uint32_t bits = *FBits & ~IndexHighBytes;
    if (bits != *FBits) {
        *FBits = bits;
        if (OnChange)
            OnChange(*this);
    }
    throw EMIXRTError(std::to_string(reported) + " will not fit in a MIXIndex");
}

double TMIXWord::DoubleOf(std::uint32_t bits)
{
    const int exponent = static_cast<int>((bits >> 24) & 63) - 32;
    const double fraction = static_cast<double>(bits & 0xFFFFFFu);
    const double value = std::ldexp(fraction, 6 * exponent - 24);
    return (bits & SignBit) ? -value : value;
}

void TMIXWord::SetAsDouble(double x)
{
    std::uint32_t bits;
    std::string message;
    if (x == 0.0) {
        bits = 33u << 24;
    } else if (!std::isfinite(x)) {
        // Not a number and the infinities have neither exponent nor fraction:
        // refuse them as a fraction no word can hold, leaving the word alone.
        throw EMIXRTError("Fraction out of bounds: " + FloatText(x) + " Value: " + FloatText(std::fabs(x)));
    } else {
        double b = std::fabs(x);
        // The smallest n with b < 64^n, found from the binary exponent so that
        // exact powers of 64 never fall on the wrong side of a rounded logarithm.
        int k = std::ilogb(b);
        int n = (k >= 0 ? k / 6 : -((-k + 5) / 6)) + 1;
        double f = std::ldexp(b, -6 * n);
        double scaled = std::nearbyint(f * 16777216.0);
        if (scaled >= 16777216.0) {
            // Rounded up to a whole: renormalise to fraction 1/64 of the next power.
            scaled = 262144.0;
            ++n;
        }
        n += 32;
        if (n < 0 || n >= 64)
            message = "Exponent out of bounds: " + std::to_string(n) + " Value: " + FloatText(b);
        if (!(f >= 0.015625) || f >= 1)
            message = "Fraction out of bounds: " + FloatText(f) + " Value: " + FloatText(b);
        bits = (x < 0 ? SignBit : 0u) | (static_cast<std::uint32_t>(n & 63) << 24) | static_cast<std::uint32_t>(scaled);
    }
    Store(bits, 0);
    if (!message.empty())
        throw EMIXRTError(message);
}
