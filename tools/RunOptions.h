#pragma once
#include "machine/MIXMachineDialogs.h"
#include "report/MIXProfile.h"
#include <cstdint>
#include <string>
#include <vector>

// The command line of vortik-run, checked.
struct TRunOptions {
    std::string Source;
    bool Check = false;
    std::string Cards, Typewriter, Tape; // input media; empty: none
    std::string Printer = "-";           // "-": standard output
    std::string Punch;                   // empty: discarded
    // What the runner answers at every HLT.
    TMIXHaltAnswer Halt = haStop;
    bool RunUnassembled = false;
    int HaltCycles = 1000;
    int64_t MaxInstructions = -1; // -1: no limit
    std::string State;            // empty: not written
    std::vector<int> DumpCells;   // addresses in increasing order, each once
    bool Stats = false;
    std::string Profile; // empty: not written
    TMIXProfileFormat ProfileFormat = pfText;
    bool Help = false;
};

// Parses the arguments after the program name; raises TUsageError with a
// one-line reason on anything it cannot accept.
TRunOptions ParseRunOptions(const std::vector<std::string>& args);

struct TUsageError {
    std::string Reason;
};

extern const char* const RunUsage;
