#pragma once
#include <string>
#include <vector>

class TMIXMachine;

// The final state as KEY=VALUE lines: registers, OV, CI, STATE, INSTRUCTIONS,
// CYCLES, then M[a] for each of the given cells.
std::vector<std::string> StateLines(TMIXMachine& machine, const std::vector<int>& cells);
