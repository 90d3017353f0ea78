#pragma once
#include "machine/MIXMachineDialogs.h"
#include <cstdint>
#include <string>

class TFuzzRig;
class TMIXProgram;

// The byte layout of a machine state for the image harness, chosen so that
// every byte string is a valid state and a program image maps onto it:
//
//   byte 0        flags: bit 0 overflow, bits 1-2 comparison (3 reads as
//                 equal), bit 3 the answer to an unassembled cell, bits 4-5
//                 the HLT answer (3 reads as Continue)
//   bytes 1-8     A and X, 4 bytes each, most significant first (bit 31 unused)
//   bytes 9-24    I1..I6, J and LC, 2 bytes each: bit 15 the sign, bits 0-11
//                 the value (bits 12-14 unused)
//   then          records of 6 bytes: 2 bytes address (bit 15 a breakpoint,
//                 bits 0-11 the address; 4000 and above skip the record) and
//                 the 4 bytes of the word; record k is "source line" k
//
// Missing bytes read as zero.
namespace FuzzImage {

inline constexpr size_t HeaderSize = 25;
inline constexpr size_t RecordSize = 6;

// The dialog answers the flags ask for.
bool ConfirmAnswer(const std::uint8_t* data, size_t size);
TMIXHaltAnswer HaltAnswer(const std::uint8_t* data, size_t size);
// Loads the records into the rig's machine, then sets registers, toggles and
// breakpoints; false when the load failed with the program's own error.
bool Apply(const std::uint8_t* data, size_t size, TFuzzRig& rig);
// A program image as such bytes: start address in LC, registers zero,
// unassembled cells answered Yes and HLT answered Continue.
std::string Encode(const TMIXProgram& program);

} // namespace FuzzImage
