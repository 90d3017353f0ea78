#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a program's output and the expected text first part. Lines are
// compared without their trailing blanks, and shown that way.
struct TOutputDifference {
    std::string Output;                       // "printer", "punch" or "state"
    int Line = 0;                             // 1-based: of the output, or of the expected state file
    std::optional<std::string> Expected, Got; // absent: there is no such line
};

// The comparison of a device's output with expected lines, fed a line at a
// time as the device writes, so nothing is kept.
class TExpectedLines {
public:
    // lines is not owned: one expected file serves every source of a pile.
    TExpectedLines(std::string output, const std::vector<std::string>& lines)
        : FOutput(std::move(output)), FLines(lines)
    { }

    // The next line the device wrote.
    void Take(const std::string& line);
    // Once the output has ended: the first difference, if there is one.
    std::optional<TOutputDifference> Difference() const;

private:
    std::string FOutput;
    const std::vector<std::string>& FLines;
    std::int64_t FTaken = 0;
    std::optional<TOutputDifference> FFirst;
};

// The KEY=VALUE lines a final state must hold; keys the file leaves out are
// not compared.
class TExpectedState {
public:
    // The lines of the file at path. A line that is neither blank nor KEY=VALUE
    // of a key the state has raises TFileError naming path and line.
    static TExpectedState Parse(const std::string& path, const std::vector<std::string>& lines);

    // The memory cells the expected state names, for the state to show them.
    const std::vector<int>& Cells() const { return FCells; }
    // The first expected line the state (KEY=VALUE lines) does not hold.
    std::optional<TOutputDifference> Compare(const std::vector<std::string>& state) const;

private:
    struct TEntry {
        int Line;
        std::string Key, Value;
    };
    std::vector<TEntry> FEntries;
    std::vector<int> FCells;
};

// The text without its trailing blanks and tabs.
std::string WithoutTrailingBlanks(const std::string& text);
