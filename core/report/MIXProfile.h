#pragma once
// The execution profile of a program: the debugger listing's rows with the
// passes and cycles of each placed word, and the totals of the run, written
// as text, CSV or JSON. The headless runner and the IDE's Export Listing
// both write through this unit, so the three formats have one home.
//
// Text in every format is UTF-8: each byte of a source line is the Latin-1
// character of that code (the cent sign, byte 162, is U+00A2), except that a
// well-formed UTF-8 sequence of a character beyond Latin-1 (as the editor
// hands such a character to the core, model/MIXText.h) is that character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMIXMemory;
class TMIXProgram;

// One line of the program with what its word cost.
struct TMIXProfileRow {
    int Line = 0;         // 1-based
    int Address = -1;     // the placed word's address; -1: the line placed no word
    std::string Assembly; // the word in instruction form; empty without a word
    std::string Source;   // the line as the listing shows it
    std::int64_t Passes = 0;
    std::int64_t Cycles = 0;

    bool HasWord() const { return Address >= 0; }
};

enum TMIXProfileFormat : std::uint8_t { pfText, pfCSV, pfJSON };

class TMIXProfile {
public:
    static constexpr int TopCount = 10;

    // The rows of every line of the program image, with the passes and
    // cycles of each placed word's memory cell, and the machine's counters.
    static TMIXProfile Build(
        const TMIXProgram& program, const TMIXMemory& memory, std::int64_t instructions, std::int64_t cycles);

    const std::vector<TMIXProfileRow>& Rows() const { return FRows; }
    std::int64_t Instructions() const { return FInstructions; }
    std::int64_t Cycles() const { return FCycles; }
    // Indices into Rows of the (at most ten) lines that cost most cycles,
    // the most expensive first, lines in program order among equals; lines
    // that cost nothing are not among them.
    const std::vector<int>& TopRows() const { return FTopRows; }
    // Cycles of the TopRows together.
    std::int64_t TopCycles() const;

    // The share of all cycles in percent; 0 when nothing was counted.
    static double Share(std::int64_t part, std::int64_t whole)
    {
        return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    }

    // The whole profile in the format.
    std::string Write(TMIXProfileFormat format) const;
    std::string Text() const;
    std::string CSV() const;
    std::string JSON() const;

    // "text", "csv" or "json"; false for any other name.
    static bool FormatByName(std::string_view name, TMIXProfileFormat& format);
    // 8-bit text as UTF-8, by the rule at the top of this file.
    static std::string Utf8(std::string_view text);

private:
    std::vector<TMIXProfileRow> FRows;
    std::int64_t FInstructions = 0;
    std::int64_t FCycles = 0;
    std::vector<int> FTopRows;
};
