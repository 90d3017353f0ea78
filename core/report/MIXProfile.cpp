// TMIXProfile: the rows and totals, and the UTF-8 of its text. The three
// formats are in MIXProfileFormats.cpp.
#include "report/MIXProfile.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include "model/MIXMemory.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include <algorithm>

TMIXProfile TMIXProfile::Build(
    const TMIXProgram& program, const TMIXMemory& memory, std::int64_t instructions, std::int64_t cycles)
{
    TMIXProfile profile;
    profile.FInstructions = instructions;
    profile.FCycles = cycles;
    const TMIXStringList& lines = program.Lines();
    const int count = lines.Count();
    profile.FRows.resize(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        TMIXProfileRow& row = profile.FRows[static_cast<size_t>(j)];
        row.Line = j + 1;
        row.Source = ListingText(lines.Line(j));
    }
    // At most one word per line; a word that names no line of this image,
    // or a cell outside memory, has no row to be shown on.
    const TMIXInstructionList& words = program.Instructions();
    for (int i = 0; i < words.Count(); ++i) {
        const TMIXInstruction& word = *words.Items(i);
        const int line = word.SourceLine();
        const int address = word.Address();
        if (line < 0 || line >= count || address < 0 || address >= MIXMemorySize)
            continue;
        TMIXProfileRow& row = profile.FRows[static_cast<size_t>(line)];
        row.Address = address;
        // The word that ran: a program that stored into its own words shows
        // them as the listing does after the change, not as assembled.
        std::uint32_t bits = memory.Bits(address);
        row.Assembly = InstructionText(TMIXWord(bits));
        row.Passes = memory.PassCount(address);
        row.Cycles = memory.Cycles(address);
    }

    std::vector<int>& top = profile.FTopRows;
    for (int j = 0; j < count; ++j)
        if (profile.FRows[static_cast<size_t>(j)].Cycles > 0)
            top.push_back(j);
    const auto costlier = [&profile](int a, int b) {
        const std::int64_t ca = profile.FRows[static_cast<size_t>(a)].Cycles;
        const std::int64_t cb = profile.FRows[static_cast<size_t>(b)].Cycles;
        return ca != cb ? ca > cb : a < b;
    };
    const size_t kept = std::min(top.size(), static_cast<size_t>(TopCount));
    std::partial_sort(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(kept), top.end(), costlier);
    top.resize(kept);
    return profile;
}

std::int64_t TMIXProfile::TopCycles() const
{
    std::int64_t sum = 0;
    for (int i : FTopRows)
        sum += FRows[static_cast<size_t>(i)].Cycles;
    return sum;
}

std::string TMIXProfile::Write(TMIXProfileFormat format) const
{
    switch (format) {
    case pfCSV: return CSV();
    case pfJSON: return JSON();
    default: return Text();
    }
}

bool TMIXProfile::FormatByName(std::string_view name, TMIXProfileFormat& format)
{
    static const std::pair<std::string_view, TMIXProfileFormat> names[] = {
        {"text", pfText}, {"csv", pfCSV}, {"json", pfJSON}};
    for (const auto& [text, value] : names)
        if (name == text) {
            format = value;
            return true;
        }
    return false;
}

std::string TMIXProfile::Utf8(std::string_view text)
{
    // The characters the editor would show: Utf16OfText reads the bytes, and
    // what it returns is well-formed (it pairs what it splits).
    const std::u16string wide = Utf16OfText(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t code = wide[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD; // never produced; kept out of the UTF-8 all the same
        AppendUtf8(out, code);
    }
    return out;
}
