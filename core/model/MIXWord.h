#pragma once
#include "model/MIXLimits.h"
#include <cstdint>
#include <functional>

// A MIX word: a sign and five 6-bit bytes. Bit 30 is the sign, bits 29..0 hold
// bytes 1 to 5, most significant first; bit 31 stays clear. +0 and -0 differ.
// A field (L:R) names bytes L to R, 0 standing for the sign; in instructions
// it is packed as F = 8L + R.
//
// A word keeps its bits itself, or is a view of bits kept elsewhere (a memory
// cell, a register): the machine keeps those in flat arrays and runs over
// them, and the word objects read and write the same bits.
class TMIXWord {
public:
    static constexpr std::uint32_t SignBit = MIXSignBit;
    static constexpr std::uint32_t MagnitudeMask = MIXMagnitudeMask;

    TMIXWord() = default;
    // A view of bits that live in storage, which must outlive the word.
    explicit TMIXWord(std::uint32_t& storage) : FBits(&storage) { }
    // Copies the bits only, into a word of its own: no OnChange handler.
    TMIXWord(const TMIXWord& source) : FOwnBits(source.Bits()) { }
    // Use Assign, which reports the change and keeps the handler.
    TMIXWord& operator=(const TMIXWord&) = delete;
    virtual ~TMIXWord() = default;

    // Called after the bits changed, with the word as sender.
    std::function<void(TMIXWord& sender)> OnChange;

    std::uint32_t Bits() const { return *FBits; }
    // Replaces all bits (bit 31 is dropped) with the checks and report of SetField.
    void SetBits(std::uint32_t bits) { Store(bits & (SignBit | MagnitudeMask), SignedValueOf(bits)); }
    bool IsNegative() const { return (*FBits & SignBit) != 0; }

    // The signed value of bytes 1 to 5; -0 reads as 0.
    int Value() const { return ValueOf(*FBits); }
    void SetValue(std::int64_t v) { SetField(0, 5, v); }

    // Bytes L to R as one base-64 number, negated when the field holds the
    // sign and the sign is minus; (0:0) yields +1 or -1.
    int GetField(int L, int R) const { return FieldOf(*FBits, L, R); }

    // Stores |v| right-aligned in bytes L to R, dropping higher bits; the
    // sign follows v only when the field holds it. Reports a real change once.
    void SetField(int L, int R, std::int64_t v) { Store(WithField(*FBits, L, R, v), v); }

    // Copies the source's bits (not its handler).
    void Assign(const TMIXWord& source) { Store(source.Bits(), source.Value()); }

    // The word read as MIX floating point: sign, excess-32 exponent of 64 in
    // byte 1, fraction f / 2^24 in bytes 2 to 5.
    virtual double AsDouble() const { return DoubleOf(*FBits); }
    // Raises the exponent or fraction error after storing what fits.
    virtual void SetAsDouble(double x);

    // The same rules on bare bits, for the machine's flat state.
    static int ValueOf(std::uint32_t bits)
    {
        const int magnitude = static_cast<int>(bits & MagnitudeMask);
        return (bits & SignBit) ? -magnitude : magnitude;
    }
    static int FieldOf(std::uint32_t bits, int L, int R)
    {
        CheckField(L, R);
        bool negative = false;
        if (L == 0) {
            negative = (bits & SignBit) != 0;
            if (R == 0)
                return negative ? -1 : 1;
            L = 1;
        }
        const int v = static_cast<int>((bits >> (6 * (5 - R))) & FieldMask(L, R));
        return negative ? -v : v;
    }
    // bits with field (L:R) set to v, as SetField sets it.
    static std::uint32_t WithField(std::uint32_t bits, int L, int R, std::int64_t v)
    {
        CheckField(L, R);
        if (L == 0) {
            bits = v < 0 ? (bits | SignBit) : (bits & ~SignBit);
            L = 1;
        }
        if (R >= 1) {
            const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            const int shift = 6 * (5 - R);
            const std::uint32_t mask = FieldMask(L, R) << shift;
            bits = (bits & ~mask) | ((static_cast<std::uint32_t>(magnitude) << shift) & mask);
        }
        return bits;
    }
    static double DoubleOf(std::uint32_t bits);

protected:
    // Words whose bytes 1 to 3 must stay zero (TMIXIndex), keeping their
    // bits themselves or in storage.
    explicit TMIXWord(bool isIndex) : FIsIndex(isIndex) { }
    TMIXWord(std::uint32_t& storage, bool isIndex) : FBits(&storage), FIsIndex(isIndex) { }

private:
    static constexpr std::uint32_t IndexHighBytes = 0x3FFFF000u;

    static std::uint32_t FieldMask(int L, int R) { return (1u << (6 * (R - L + 1))) - 1; }
    static std::int64_t SignedValueOf(std::uint32_t bits)
    {
        std::int64_t m = bits & MagnitudeMask;
        return (bits & SignBit) ? -m : m;
    }
    static void CheckField(int L, int R)
    {
        if (L < 0 || R > 5 || R < L) [[unlikely]]
            InvalidField(L, R);
    }
    [[noreturn]] static void InvalidField(int L, int R);
    // Clears bytes 1 to 3 (reporting it) and raises the index error.
    [[noreturn]] void IndexOverflow(std::int64_t reported);

    // The one place bits change: report, then the index check.
    void Store(std::uint32_t bits, std::int64_t reported)
    {
        if (bits != *FBits) {
            *FBits = bits;
            if (OnChange)
                OnChange(*this);
        }
        if (FIsIndex && (*FBits & IndexHighBytes)) [[unlikely]]
            IndexOverflow(reported);
    }

    std::uint32_t FOwnBits = 0;
    std::uint32_t* const FBits = &FOwnBits;
    const bool FIsIndex = false;
};
