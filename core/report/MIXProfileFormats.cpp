// TMIXProfile: the profile as text for people, CSV for spreadsheets and JSON
// for programs. Numbers are written without the C library's locale (the GUI
// sets one where the decimal point is a comma), so they read back anywhere.
#include "report/MIXProfile.h"
#include "report/MIXDataText.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace {

const char* const Headers[] = {"Line #", "Address", "Assembly", "Source Code", "Passes", "Cycles"};

std::string Number(std::int64_t n) { return std::to_string(n); }

// A share in percent with two decimals, "12.50".
std::string Percent(double share)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), share, std::chars_format::fixed, 2);
    return std::string(buffer.data(), result.ptr);
}

// Characters, not bytes, of UTF-8 text: the text table pads by them.
size_t Width(const std::string& utf8)
{
    size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Source text for the text table: a control character (only in a line that
// failed the preparation) becomes a blank so it cannot break the table.
std::string TableText(const std::string& text)
{
    std::string out = TMIXProfile::Utf8(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

// Columns of a text table: each fits its widest cell; a column is right-
// aligned unless marked left; cells are two blanks apart, and a row ends
// after its last non-empty cell without trailing blanks.
class TTextTable {
public:
    explicit TTextTable(std::vector<bool> leftAligned) : FLeft(std::move(leftAligned)), FWidths(FLeft.size(), 0) { }

    void Add(std::vector<std::string> cells)
    {
        for (size_t c = 0; c < cells.size(); ++c)
            FWidths[c] = std::max(FWidths[c], Width(cells[c]));
        FRows.push_back(std::move(cells));
    }

    void WriteTo(std::string& out) const
    {
        for (const auto& cells : FRows) {
            std::string line;
            for (size_t c = 0; c < cells.size(); ++c) {
                const std::string padding(FWidths[c] - Width(cells[c]), ' ');
                if (c > 0)
                    line += "  ";
                line += FLeft[c] ? cells[c] + padding : padding + cells[c];
            }
            line.erase(line.find_last_not_of(' ') + 1);
            out += line;
            out += '\n';
        }
    }

private:
    std::vector<bool> FLeft;
    std::vector<size_t> FWidths;
    std::vector<std::vector<std::string>> FRows;
};

// A JSON string of 8-bit text.
std::string String(const std::string& text) { return JSONString(TMIXProfile::Utf8(text)); }

} // namespace

std::string TMIXProfile::Text() const
{
    std::string out;
    TTextTable lines({false, false, false, true, false, false});
    lines.Add({Headers[0], Headers[1], Headers[2], Headers[3], Headers[4], Headers[5]});
    for (const TMIXProfileRow& row : FRows) {
        if (row.HasWord())
            lines.Add({Number(row.Line), Number(row.Address), row.Assembly, TableText(row.Source), Number(row.Passes),
                Number(row.Cycles)});
        else
            lines.Add({Number(row.Line), "", "", TableText(row.Source), "", ""});
    }
    lines.WriteTo(out);

    out += "\nInstructions: " + Number(FInstructions) + "\n";
    out += "Cycles: " + Number(FCycles) + "\n";
    out += "Ten most expensive lines: " + Percent(Share(TopCycles(), FCycles)) + "% of all cycles\n";
    if (!FTopRows.empty()) {
        TTextTable top({false, false, false, false});
        top.Add({Headers[0], Headers[1], Headers[5], "Share"});
        for (int i : FTopRows) {
            const TMIXProfileRow& row = FRows[static_cast<size_t>(i)];
            top.Add(
                {Number(row.Line), Number(row.Address), Number(row.Cycles), Percent(Share(row.Cycles, FCycles)) + "%"});
        }
        top.WriteTo(out);
    }
    return out;
}

std::string TMIXProfile::CSV() const
{
    // Three tables one blank line apart: the lines, the totals, the ten
    // most expensive lines. A line without a word leaves its counts empty.
    std::string out = CSVRecord({Headers[0], Headers[1], Headers[2], Headers[3], Headers[4], Headers[5]});
    for (const TMIXProfileRow& row : FRows) {
        const std::string source = Utf8(row.Source);
        if (row.HasWord())
            out += CSVRecord(
                {Number(row.Line), Number(row.Address), row.Assembly, source, Number(row.Passes), Number(row.Cycles)});
        else
            out += CSVRecord({Number(row.Line), "", "", source, "", ""});
    }
    out += "\r\n";
    out += CSVRecord({"Total", "Value"});
    out += CSVRecord({"Instructions", Number(FInstructions)});
    out += CSVRecord({"Cycles", Number(FCycles)});
    out += CSVRecord({"Ten most expensive lines (% of cycles)", Percent(Share(TopCycles(), FCycles))});
    out += "\r\n";
    out += CSVRecord({Headers[0], Headers[1], Headers[5], "Share (% of cycles)"});
    for (int i : FTopRows) {
        const TMIXProfileRow& row = FRows[static_cast<size_t>(i)];
        out +=
            CSVRecord({Number(row.Line), Number(row.Address), Number(row.Cycles), Percent(Share(row.Cycles, FCycles))});
    }
    return out;
}

std::string TMIXProfile::JSON() const
{
    // One line per row, so the file also reads well and diffs line by line.
    // A line without a word has null address, assembly and counts.
    std::string out = "{\n  \"lines\": [";
    for (size_t i = 0; i < FRows.size(); ++i) {
        const TMIXProfileRow& row = FRows[i];
        out += i > 0 ? ",\n    " : "\n    ";
        out += "{\"line\": " + Number(row.Line);
        if (row.HasWord())
            out += ", \"address\": " + Number(row.Address) + ", \"assembly\": " + String(row.Assembly);
        else
            out += ", \"address\": null, \"assembly\": null";
        out += ", \"source\": " + String(row.Source);
        if (row.HasWord())
            out += ", \"passes\": " + Number(row.Passes) + ", \"cycles\": " + Number(row.Cycles) + "}";
        else
            out += ", \"passes\": null, \"cycles\": null}";
    }
    out += FRows.empty() ? "],\n" : "\n  ],\n";
    out += "  \"totals\": {\n";
    out += "    \"instructions\": " + Number(FInstructions) + ",\n";
    out += "    \"cycles\": " + Number(FCycles) + ",\n";
    out += "    \"topLinesShare\": " + Percent(Share(TopCycles(), FCycles)) + ",\n";
    out += "    \"topLines\": [";
    for (size_t i = 0; i < FTopRows.size(); ++i) {
        const TMIXProfileRow& row = FRows[static_cast<size_t>(FTopRows[i])];
        out += i > 0 ? ",\n      " : "\n      ";
        out += "{\"line\": " + Number(row.Line) + ", \"address\": " + Number(row.Address) +
            ", \"cycles\": " + Number(row.Cycles) + ", \"share\": " + Percent(Share(row.Cycles, FCycles)) + "}";
    }
    out += FTopRows.empty() ? "]\n" : "\n    ]\n";
    out += "  }\n}\n";
    return out;
}
