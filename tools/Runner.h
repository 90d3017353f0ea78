#pragma once
#include <string>
#include <vector>

#include "tools/RunOptions.h"

class TMIXMachine;

// Exit codes of vortik-run.
enum TRunExit {
    reHalted = 0,       // stopped at an HLT, or --check assembled cleanly
    reAssembly = 1,     // the assembly failed
    reRuntimeError = 2, // an error escaped a step
    reOtherEnd = 3,     // location counter left memory, unassembled cell declined, limit
    reUsage = 64,       // bad arguments, unreadable or unwritable file
};

// The final state as KEY=VALUE lines: registers, OV, CI, STATE, INSTRUCTIONS,
// CYCLES, then M[a] for each of the given cells.
std::vector<std::string> StateLines(TMIXMachine& machine, const std::vector<int>& cells);

// Assembles and runs the program the options name; returns the exit code.
int RunProgram(const TRunOptions& options);
