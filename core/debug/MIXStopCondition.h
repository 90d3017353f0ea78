#pragma once
#include "debug/MIXCondition.h"
#include <cstdint>
#include <memory>
#include <string>

enum TMIXStopKind : std::uint8_t {
    skLine,      // a line breakpoint: stops before the line's instruction
    skCells,     // a watchpoint on the cells First..Last
    skRegister,  // a watchpoint on a register, the overflow toggle or the comparison indicator
    skCondition, // a condition: after every instruction (Line 0), or before the line's instruction
};

enum TMIXWatchMode : std::uint8_t {
    wmChange,   // a write that changes the word
    wmAnyWrite, // every write of the program, also one that leaves the word as it was
};

// What a register watchpoint watches; A..J follow the register numbers of
// the CPU (0 A, 1..6 I1..I6, 7 X, 8 J).
enum TMIXWatchRegister : std::uint8_t {
    wrA = 0,
    wrI1 = 1,
    wrI2 = 2,
    wrI3 = 3,
    wrI4 = 4,
    wrI5 = 5,
    wrI6 = 6,
    wrX = 7,
    wrJ = 8,
    wrOverflow = 9,
    wrComparison = 10,
};

// One entry of the debugger's stop list. Hits counts every time the entry
// fired while enabled (a line reached, a watched write, a register changed,
// a condition found true); the run stops from the StopAfter-th hit on
// (0 or 1: at every hit).
struct TMIXStopCondition {
    int Id = 0;
    TMIXStopKind Kind = skLine;
    bool Enabled = true;
    std::int64_t Hits = 0;
    std::int64_t StopAfter = 0;
    // skLine, skCondition: the 1-based source line (0 for a condition checked
    // after every instruction).
    int Line = 0;
    // skCells
    int First = 0;
    int Last = 0;
    TMIXWatchMode Mode = wmChange;
    // skRegister
    TMIXWatchRegister Register = wrA;
    // skCondition: the text as the person wrote it, its compiled form, and
    // the message when it no longer compiles (a symbol gone after an
    // assembly): such a condition stops nothing until it compiles again.
    std::string Text;
    std::shared_ptr<const TMIXCondition> Condition;
    std::string Error;
};

// "A", "I1".."I6", "X", "J", "OV", "CI".
const char* WatchRegisterName(TMIXWatchRegister reg);
