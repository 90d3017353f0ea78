#pragma once
#include "debug/MIXStopCondition.h"
#include <cstdint>
#include <string>

enum TMIXStopReasonKind : std::uint8_t {
    srNone,          // nothing ran yet, or the command ran to its end (a Step)
    srEnded,         // the machine ended
    srPaused,        // HLT answered Break, an unassembled cell declined
    srBreakpoint,    // before a line breakpoint's instruction
    srWatchCell,     // after the instruction that wrote a watched cell
    srWatchRegister, // after the instruction that changed a watched register or toggle
    srCondition,     // a condition held
    srLimit,         // the run's instruction budget
    srStopRequested, // Break pressed
    srError,         // an instruction or a condition failed: Message
    srHistoryStart,  // Step Back or Run Backward reached the oldest instruction the history keeps
};

// Why the last command stopped, as data, and the status bar's sentence.
struct TMIXStopReason {
    TMIXStopReasonKind Kind = srNone;
    int StopId = 0;   // the stop list entry that stopped the run, 0 for none
    int Address = -1; // srWatchCell: the cell written; srBreakpoint, srCondition at a line: the cell
    int Cell = -1;    // the cell of the instruction that caused the stop (before a breakpoint: the next one)
    int Line = 0;     // Cell's 1-based source line, 0 for an unassembled cell
    TMIXWatchRegister Register = wrA;
    // srWatchCell and srWatchRegister: the value before and after, as word
    // bits (registers, cells), 0/1 (overflow) or 0/1/2 (comparison).
    std::uint32_t Before = 0;
    std::uint32_t After = 0;
    std::string Text;    // srCondition: the condition's text
    std::string Message; // srError, srHistoryStart: what to tell the person
    std::int64_t Instructions = 0;

    // "Watchpoint: cell 2003 changed from +5 to +6 at line 17",
    // "Breakpoint: line 12", "Condition: A > 100 at line 17", ...
    // Empty for srNone.
    std::string StatusText() const;
};
