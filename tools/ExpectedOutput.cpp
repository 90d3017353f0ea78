/*
 * Finds the first place where a program's output or final state departs from what was expected.
 * TExpectedLines is fed during the run: Take compares each line as it arrives, and Difference,
 * called once the output has ended, also notices lines that never came. TExpectedState works after
 * the run: Parse checks the expected file and gathers the cells it names, so that the caller can
 * have them shown in the state it passes to Compare.
 */
#include "tools/ExpectedOutput.h"
#include "model/MIXLimits.h"
#include "tools/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <map>

std::string WithoutTrailingBlanks(const std::string& text)
{
    const size_t end = text.find_last_not_of(" \t");
    // Text of blanks alone has no last character to keep and becomes empty.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void TExpectedLines::Take(const std::string& line)
{
    ++FTaken;
    // The first difference stands; later lines are counted but no longer compared.
    if (FFirst)
        return;
    const std::string got = WithoutTrailingBlanks(line);
    const size_t at = static_cast<size_t>(FTaken - 1);
    if (at >= FLines.size()) {
        FFirst = TOutputDifference{FOutput, static_cast<int>(std::min<std::int64_t>(FTaken, INT32_MAX)), {}, got};
        return;
    }
    const std::string expected = WithoutTrailingBlanks(FLines[at]);
    if (expected != got)
        FFirst = TOutputDifference{FOutput, static_cast<int>(FTaken), expected, got};
}

std::optional<TOutputDifference> TExpectedLines::Difference() const
{
    if (FFirst)
        return FFirst;
    if (static_cast<size_t>(FTaken) < FLines.size())
        return TOutputDifference{
            FOutput, static_cast<int>(FTaken + 1), WithoutTrailingBlanks(FLines[static_cast<size_t>(FTaken)]), {}};
    return std::nullopt;
}

namespace {

// The cell of a key "M[a]", or -1 when the key is none.
int CellOfKey(const std::string& key)
{
    // Four characters is the least a key can have, as in "M[0]".
    if (key.size() < 4 || key.compare(0, 2, "M[") != 0 || key.back() != ']')
        return -1;
    int address = -1;
    const char* first = key.data() + 2;
    const char* last = key.data() + key.size() - 1;
    auto [ptr, ec] = std::from_chars(first, last, address);
    return ec == std::errc() && ptr == last && address >= 0 && address < MIXMemorySize ? address : -1;
}

bool IsStateKey(const std::string& key)
{
    static const char* const keys[] = {
        "A", "X", "I1", "I2", "I3", "I4", "I5", "I6", "J", "LC", "OV", "CI", "STATE", "INSTRUCTIONS", "CYCLES"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

} // namespace

TExpectedState TExpectedState::Parse(const std::string& path, const std::vector<std::string>& lines)
{
    TExpectedState state;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = WithoutTrailingBlanks(lines[i]);
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const int number = static_cast<int>(i + 1);
        const size_t eq = line.find('=');
        // The key is taken as written, blanks included, so "A = 5" has the key "A " and is
        // refused.
        const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        const int cell = CellOfKey(key);
        if (eq == std::string::npos || (!IsStateKey(key) && cell < 0))
            throw TFileError{path + ":" + std::to_string(number) + ": '" + line.substr(0, 40) +
                "' is not a KEY=VALUE line of the final state"};
        if (cell >= 0)
            state.FCells.push_back(cell);
        state.FEntries.push_back({number, key, line.substr(eq + 1)});
    }
    std::sort(state.FCells.begin(), state.FCells.end());
    // A cell named twice is listed once, but both entries stay in FEntries and both are compared.
    state.FCells.erase(std::unique(state.FCells.begin(), state.FCells.end()), state.FCells.end());
    return state;
}

std::optional<TOutputDifference> TExpectedState::Compare(const std::vector<std::string>& state) const
{
    std::map<std::string, std::string> values;
    for (const std::string& line : state)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    // Goes in the order of the file, so the difference reported is the earliest expected line that
    // fails. Values are compared as text: 11 does not match +11.
    for (const TEntry& entry : FEntries) {
        const auto found = values.find(entry.Key);
        if (found == values.end() || found->second != entry.Value) {
            TOutputDifference difference{"state", entry.Line, entry.Key + "=" + entry.Value, {}};
            if (found != values.end())
                difference.Got = entry.Key + "=" + found->second;
            return difference;
        }
    }
    return std::nullopt;
}
