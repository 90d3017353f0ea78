#pragma once
#include "model/MIXIndex.h"
#include "model/MIXWord.h"

// The register set. Register numbers follow the instruction codes:
// 0 A, 1..6 I1..I6, 7 X, 8 J, 9 LC. It raises no events of its own; each
// register is a word with its own OnChange. The registers' bits lie in one
// array, by number, which the machine's run loop reads and writes at once.
class TMIXCPU {
public:
    static constexpr int RegisterCount = 10;

    TMIXCPU();
    TMIXCPU(const TMIXCPU&) = delete;
    TMIXCPU& operator=(const TMIXCPU&) = delete;

    // Every register +0 (also one that held -0), overflow off, comparison equal.
    void Reset();

    TMIXWord& A() { return FA; }
    const TMIXWord& A() const { return FA; }
    TMIXWord& X() { return FX; }
    const TMIXWord& X() const { return FX; }
    // Index register n, 1..6 (unchecked: the caller decodes n).
    TMIXIndex& I(int n) { return FI[n - 1]; }
    const TMIXIndex& I(int n) const { return FI[n - 1]; }
    TMIXIndex& J() { return FJ; }
    const TMIXIndex& J() const { return FJ; }
    // The location counter: address of the next instruction.
    TMIXIndex& LC() { return FLC; }
    const TMIXIndex& LC() const { return FLC; }

    // The register of number n; any other n is an internal error.
    TMIXWord& Register(int n)
    {
        if (n < 0 || n >= RegisterCount) [[unlikely]]
            InvalidRegister(n);
        return *FRegisters[n];
    }
    const TMIXWord& Register(int n) const { return const_cast<TMIXCPU&>(*this).Register(n); }

    bool Overflow() const { return FOverflow; }
    void SetOverflow(bool v) { FOverflow = v; }
    // 0 less, 1 equal, 2 greater.
    int Comparison() const { return FComparison; }
    void SetComparison(int v) { FComparison = v; }

private:
    // The run loop keeps the registers in locals and publishes their bits here.
    friend class TMIXMachine;

    [[noreturn]] static void InvalidRegister(int n);

    std::uint32_t FBits[RegisterCount] = {};
    TMIXWord FA{FBits[0]};
    TMIXWord FX{FBits[7]};
    TMIXIndex FI[6]{TMIXIndex(FBits[1]), TMIXIndex(FBits[2]), TMIXIndex(FBits[3]), TMIXIndex(FBits[4]),
        TMIXIndex(FBits[5]), TMIXIndex(FBits[6])};
    TMIXIndex FJ{FBits[8]};
    TMIXIndex FLC{FBits[9]};
    TMIXWord* FRegisters[RegisterCount];
    bool FOverflow = false;
    int FComparison = 1;
};
