#pragma once
#include <cstdint>

// The sizes and ranges of the MIX machine, each defined here once.

// A word: bit 30 the sign, bits 29..0 bytes 1 to 5 (bit 31 stays clear).
inline constexpr std::uint32_t MIXSignBit = 1u << 30;
inline constexpr std::uint32_t MIXMagnitudeMask = MIXSignBit - 1;
// The largest magnitude a word holds, 2^30 - 1; 2^30 is the first value
// that overflows.
inline constexpr std::int64_t MIXWordLimit = MIXMagnitudeMask;
// The largest magnitude of two bytes and a sign: an address, an index
// register, the location counter.
inline constexpr int MIXAddressLimit = 4095;

// Cells 0 .. MIXMemorySize - 1.
inline constexpr int MIXMemorySize = 4000;

// The implemented devices: card reader 16 to paper tape 20.
inline constexpr int MIXFirstUnit = 16;
inline constexpr int MIXLastUnit = 20;
inline constexpr int MIXUnitCount = MIXLastUnit - MIXFirstUnit + 1;

// Tab stops of source preparation, for source lines and device input alike.
inline constexpr int MIXTabWidth = 12;
