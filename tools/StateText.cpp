/*
 * Turns a machine's state into text lines by reading registers, flags, counters and chosen cells
 * in a fixed order. Words pass through SignedText, so registers and memory cells share one signed
 * decimal form.
 */
#include "tools/StateText.h"

#include "machine/MIXMachine.h"

#include <algorithm>

namespace {

std::string SignedText(const TMIXWord& word)
{
    // The sign is read apart from the magnitude, so a negative zero prints as -0.
    return (word.GetField(0, 0) < 0 ? "-" : "+") + std::to_string(word.GetField(1, 5));
}

const char* StateName(int state)
{
    static const char* const names[] = {"ready", "executing", "running", "stopped", "ended"};
    return state >= 0 && state < 5 ? names[state] : "unknown";
}

} // namespace

std::vector<std::string> StateLines(TMIXMachine& machine, const std::vector<int>& cells)
{
    static const char* const registers[] = {"A", "X", "I1", "I2", "I3", "I4", "I5", "I6", "J", "LC"};
    // Paired with registers by index: X prints second but is register 7.
    static const int numbers[] = {0, 7, 1, 2, 3, 4, 5, 6, 8, 9};
    std::vector<std::string> lines;
    TMIXCPU& cpu = machine.CPU();
    for (int i = 0; i < 10; ++i)
        lines.push_back(std::string(registers[i]) + "=" + SignedText(cpu.Register(numbers[i])));
    lines.push_back(std::string("OV=") + (cpu.Overflow() ? "1" : "0"));
    // The clamp keeps the index within the three letters: 0 gives L, 2 gives G.
    lines.push_back(std::string("CI=") + "LEG"[std::clamp(static_cast<int>(cpu.Comparison()), 0, 2)]);
    lines.push_back(std::string("STATE=") + StateName(machine.State()));
    lines.push_back("INSTRUCTIONS=" + std::to_string(machine.Instructions()));
    lines.push_back("CYCLES=" + std::to_string(machine.Cycles()));
    for (int address : cells)
        lines.push_back("M[" + std::to_string(address) + "]=" + SignedText(machine.Memory().Peek(address)));
    return lines;
}
