#pragma once
#include <cstdint>
#include <string>

// How the check of one source ended, from the best to the worst.
enum TVerdictKind : std::uint8_t {
    vkOk,               // stopped at an HLT (or assembled cleanly under --check)
    vkOutputDiffers,    // ran to an HLT, but not with the expected output
    vkInstructionLimit, // --max-instructions reached
    vkStopped,          // an unassembled cell declined, the location counter left memory
    vkRuntimeError,     // an error escaped an instruction
    vkAssemblyFailed,   // at least one assembly error
    vkFileError,        // a file could not be read or written
};
inline constexpr int VerdictKindCount = vkFileError + 1;

// Exit codes of vortik-run: the worst verdict's.
enum TRunExit {
    reHalted = 0,
    reAssembly = 1,
    reRuntimeError = 2,
    reOtherEnd = 3, // the instruction limit, or another stop than an HLT
    reDiffers = 4,
    reUsage = 64, // bad arguments, unreadable or unwritable file
};

struct TVerdict {
    TVerdictKind Kind = vkOk;
    // The line verdicts name: the source line of the first assembly error or
    // of the run's stop, the output's line for a difference; 0: none.
    int Line = 0;
    // What the verdict line says after "FILE: ".
    std::string Text;
    // The message behind it: the error, the stop or the difference.
    std::string Message;
    bool Ran = false; // the machine ran: the counts mean something
    std::int64_t Instructions = 0, Cycles = 0;
    double Seconds = 0; // wall time spent on the source, assembly included
};

int ExitCodeOf(TVerdictKind kind);
// The name of the kind in a report: "ok", "output-differs", ...
const char* ReportName(TVerdictKind kind);
// As the summary names the kind: "ok", "output differs", ...
const char* SummaryName(TVerdictKind kind);
