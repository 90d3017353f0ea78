/*
 * Describes an instruction prepared for the run loop in two parts: a small operation number that
 * picks the handler, and a record of operands already taken apart. The operation list is a macro
 * that applies its argument to each name, so whatever is expanded from it shares one order. The
 * record does not carry its operation number, so the two must be kept in step. Some of its members
 * change meaning with the operation, which therefore has to be known before they are read.
 */
#pragma once
// The run loop's decoded instructions: what MIXMachineDecode.cpp writes and
// MIXMachineRun.cpp runs. Private to the machine.
#include "machine/MIXMachine.h"
#include <cstdint>

// The operations of the run loop, one handler each: specialised by register
// (A, X, an index register by number) and by field (the whole word or any
// other). The first three are not instructions: Trap looks at the cell
// first (not decoded yet, a breakpoint, a lock, an unassembled cell),
// Delegate hands the step to StepBody, End stands past the last cell.
#define VORTIK_RUN_OPERATIONS(X)                                                                                       \
    X(Trap)                                                                                                            \
    X(Delegate)                                                                                                        \
    X(End)                                                                                                             \
    X(Nop)                                                                                                             \
    X(AddFull)                                                                                                         \
    X(AddField)                                                                                                        \
    X(SubFull)                                                                                                         \
    X(SubField)                                                                                                        \
    X(Mul)                                                                                                             \
    X(Div)                                                                                                             \
    X(Num)                                                                                                             \
    X(Char)                                                                                                            \
    X(Shift)                                                                                                           \
    X(Move)                                                                                                            \
    X(LdaFull)                                                                                                         \
    X(LdaField)                                                                                                        \
    X(LdxFull)                                                                                                         \
    X(LdxField)                                                                                                        \
    X(LdiField)                                                                                                        \
    X(LdanField)                                                                                                       \
    X(LdxnField)                                                                                                       \
    X(LdinField)                                                                                                       \
    X(StaFull)                                                                                                         \
    X(StaField)                                                                                                        \
    X(StxFull)                                                                                                         \
    X(StxField)                                                                                                        \
    X(StiField)                                                                                                        \
    X(StjField)                                                                                                        \
    X(StzField)                                                                                                        \
    X(JumpBusy)                                                                                                        \
    X(JumpReady)                                                                                                       \
    X(Jmp)                                                                                                             \
    X(Jsj)                                                                                                             \
    X(Jov)                                                                                                             \
    X(Jnov)                                                                                                            \
    X(JumpCompare)                                                                                                     \
    X(JaSign)                                                                                                          \
    X(JaParity)                                                                                                        \
    X(JxSign)                                                                                                          \
    X(JxParity)                                                                                                        \
    X(JiSign)                                                                                                          \
    X(JiParity)                                                                                                        \
    X(IncA)                                                                                                            \
    X(IncX)                                                                                                            \
    X(IncI)                                                                                                            \
    X(EntA)                                                                                                            \
    X(EntX)                                                                                                            \
    X(EntI)                                                                                                            \
    X(CmpEqual)                                                                                                        \
    X(CmpaFull)                                                                                                        \
    X(CmpaField)                                                                                                       \
    X(CmpxFull)                                                                                                        \
    X(CmpxField)                                                                                                       \
    X(CmpiField)

// The numbers follow the order of the list: opTrap is 0, opDelegate 1, opEnd 2 and opNop 3. A name
// inserted in the middle renumbers those after it, so a table indexed by these values should be
// expanded from the same list. The byte-sized type leaves room for 256 operations.
enum TMIXRunOperation : std::uint8_t {
#define VORTIK_RUN_ENUM(name) op##name,
    VORTIK_RUN_OPERATIONS(VORTIK_RUN_ENUM)
#undef VORTIK_RUN_ENUM
};

// The members take 12 bytes and the alignment rounds the record up to 16, so an array index
// becomes an offset by a plain shift. Four bytes are spare; growing past 16 would double the size
// of each record to 32.
struct alignas(16) TMIXMachine::TDecoded {
    // One bit each, so they combine in Flags: an instruction with both Negative and Negate has 6.
    enum : std::uint8_t {
        FieldSign = 1, // the field holds the sign (L = 0)
        // Needed because MIX keeps a sign on zero and Address, a plain integer, cannot: ENTA -0
        // and ENTA 0 have the same Address and differ only here.
        Negative = 2,  // the instruction's sign (ENT, ENN of a zero)
        // The list has Inc and Ent operations but none for DEC or ENN, so this bit is what tells
        // them apart: DEC1 5 is an IncI with 5 taken as -5.
        Negate = 4,    // DEC, ENN: M taken negative
    };
    std::int16_t Address = 0; // M before indexing
    std::uint8_t I = 0;       // index register, 0 for none
    // Its meaning hangs on the operation, so a value set for one must not be read as that of
    // another: 3 may be index register 3, unit 3 or a MOVE of three words.
    std::uint8_t Reg = 0;     // register number; the unit of JBUS, JRED; MOVE's count; a shift's variant
    // Unsigned, so the -1 that the opcode table uses for instructions that charge their own time
    // cannot be kept here; it would read back as 255.
    std::uint8_t Time = 0;    // cycles
    // A MIX byte is 6 bits wide, so this moves byte R to the right end of the word: 0 for R = 5,
    // 12 for R = 3, 30 for R = 0.
    std::uint8_t Shift = 0;   // a field (L:R): 6 (5 - R)
    std::uint8_t Flags = 0;
    // A bit per case lets one operation serve a whole family of jumps: JL has one bit set, JGE the
    // two for equal and greater, JNE the two for less and greater.
    std::uint8_t Cond = 0;  // a jump: the taken cases, a bit each (less/negative, equal/zero, greater/positive)
    // Being right-aligned, it fits a word already moved by Shift. For field (2:3) Shift is 12 and
    // Mask 4095: a word of bytes 1 2 3 4 5 gives 2 * 64 + 3 = 131. A full word needs 30 bits,
    // which fit; the field (0:0) has no bytes, so its mask is 0 and only FieldSign speaks for it.
    std::uint32_t Mask = 0; // a field: its bytes' bits, right-aligned
};
