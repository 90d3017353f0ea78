#pragma once
#include "machine/MIXMachineDialogs.h"
#include "report/MIXProfile.h"
#include <cstdint>
#include <string>
#include <vector>

// How messages read: the form compilers use ("prog.mix:12: error: ..."),
// which editors and grep understand, or the IDE's ("Error - (12): ...").
enum TMessageFormat : std::uint8_t { mfGnu, mfIDE };

// The command line of vortik-run, checked.
struct TRunOptions {
    std::vector<std::string> Sources; // in the order given, at least one, each once
    bool Check = false;
    std::string Cards, Typewriter, Tape; // input media; empty: none
    // Per-file outputs; "{}" stands for the file's base name.
    std::string Printer = "-"; // "-": standard output
    std::string Punch;         // empty: discarded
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
    TMessageFormat MessageFormat = mfGnu;
    // Expected output; empty: not compared.
    std::string ExpectPrinter, ExpectPunch, ExpectState;
    std::string Report; // empty: none; JSON or CSV by its extension
    int Jobs = 0;       // files run at once; 0: one per core
    bool Help = false;
    // Commands from standard input on the one SOURCE (tools/Console.h).
    bool Console = false;
};

// Parses the arguments after the program name; raises TUsageError with a
// one-line reason on anything it cannot accept.
TRunOptions ParseRunOptions(const std::vector<std::string>& args);

struct TUsageError {
    std::string Reason;
};

extern const char* const RunUsage;
