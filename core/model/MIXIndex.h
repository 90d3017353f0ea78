#pragma once
#include "model/MIXWord.h"

// The word of the index registers, the jump register and the location counter:
// bytes 1 to 3 always zero, so its value lies in -4095 .. 4095. Storing more
// clears bytes 1 to 3 and raises "{value} will not fit in a MIXIndex"; this
// holds also through a plain TMIXWord reference.
class TMIXIndex : public TMIXWord {
public:
    TMIXIndex() : TMIXWord(true) { }
    // A view of bits that live in storage (a register of the CPU).
    explicit TMIXIndex(std::uint32_t& storage) : TMIXWord(storage, true) { }
    TMIXIndex(const TMIXIndex& source) : TMIXWord(true) { SetBits(source.Bits()); }

    double AsDouble() const override;
    void SetAsDouble(double x) override;
};
