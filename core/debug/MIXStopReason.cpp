/*
 * Turns a stop reason, kept as plain data, into the sentence for the status bar. StatusText first
 * builds the place suffix, then picks the wording by Kind; register values are worded by the
 * register they came from, since the same bits mean different things for a word, the overflow
 * toggle and the comparison indicator.
 */
#include "debug/MIXStopReason.h"
#include "model/MIXWord.h"

namespace {

std::string WordText(std::uint32_t bits)
{
    // The sign is a bit of its own, so a negative zero prints as "-0".
    return ((bits & TMIXWord::SignBit) ? "-" : "+") + std::to_string(bits & TMIXWord::MagnitudeMask);
}

std::string RegisterValueText(TMIXWatchRegister reg, std::uint32_t value)
{
    if (reg == wrOverflow)
        return value ? "on" : "off";
    if (reg == wrComparison)
        return value == 0 ? "L" : value == 1 ? "E" : "G";
    return WordText(value);
}

} // namespace

const char* WatchRegisterName(TMIXWatchRegister reg)
{
    // Indexed by the enum's value, so the order here must match TMIXWatchRegister.
    static const char* const names[] = {"A", "I1", "I2", "I3", "I4", "I5", "I6", "X", "J", "OV", "CI"};
    return reg <= wrComparison ? names[reg] : "?";
}

std::string TMIXStopReason::StatusText() const
{
    // The source line wins over the cell; with neither known the suffix is empty and the sentence
    // ends without a place.
    const std::string where = Line > 0 ? " at line " + std::to_string(Line)
        : Cell >= 0                    ? " at cell " + std::to_string(Cell)
                                       : std::string();
    switch (Kind) {
    case srNone: return {};
    case srEnded: return "Ended";
    case srPaused: return "Paused" + where;
    case srBreakpoint:
        return Line > 0 ? "Breakpoint: line " + std::to_string(Line) : "Breakpoint: cell " + std::to_string(Cell);
    case srWatchCell:
        // Equal values come from a write that left the word as it was, which a wmAnyWrite
        // watchpoint also reports. The bits are compared, so +0 to -0 counts as a change.
        if (Before == After)
            return "Watchpoint: cell " + std::to_string(Address) + " written with " + WordText(After) + where;
        return "Watchpoint: cell " + std::to_string(Address) + " changed from " + WordText(Before) + " to " +
            WordText(After) + where;
    case srWatchRegister: {
        const std::string name = Register == wrOverflow ? "overflow"
            : Register == wrComparison                  ? "comparison"
                                                        : WatchRegisterName(Register);
        return "Watchpoint: " + name + " changed from " + RegisterValueText(Register, Before) + " to " +
            RegisterValueText(Register, After) + where;
    }
    case srCondition: return "Condition: " + Text + where;
    case srLimit: return "Instruction limit reached";
    case srStopRequested: return "Stopped";
    case srError:
    case srHistoryStart: return Message;
    }
    // Reached only by a Kind outside the enum.
    return {};
}
