/*
 * Turns the verdicts of a pile into one CSV or JSON text. ReportFormatOf picks the format from the
 * path's ending, and ReportText builds the whole report in memory. File names and messages go
 * through Utf8Text first, since they may hold bytes that are not UTF-8.
 */
#include "tools/Report.h"
#include "model/MIXText.h"
#include "report/MIXDataText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        // Four lead bytes narrow this range: after E0 a second byte below A0 would be overlong,
        // after ED one above 9F a surrogate, after F0 one below 90 overlong, and after F4 one
        // above 8F past the last code point.
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // The length is still 0 for a byte that cannot lead, such as 80 or C0. The size test
        // refuses a sequence cut short, such as E2 82 at the end, and keeps the loop below inside
        // the text.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? c < low || c > high : (c & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

} // namespace

std::string Utf8Text(const std::string& text)
{
    if (IsUtf8(text))
        return text;
    std::string out;
    // One malformed byte is enough for the whole text to be converted byte by byte. The cast keeps
    // bytes from 0x80 up from turning negative.
    for (const char c : text)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

TReportFormat ReportFormatOf(const std::string& path)
{
    const auto endsWith = [&](const char* suffix) {
        const std::string tail(suffix);
        // A path that is nothing but the suffix does not count.
        if (path.size() <= tail.size())
            return false;
        // Compares from the end backwards. Only the path's letters are lowered, so suffixes must
        // be given in lower case: "Out.JSON" matches ".json".
        return std::equal(tail.rbegin(), tail.rend(), path.rbegin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return endsWith(".json") ? rfJSON : endsWith(".csv") ? rfCSV : rfNone;
}

std::string ReportText(TReportFormat format, const std::vector<TReportRow>& rows)
{
    std::string out;
    if (format == rfCSV) {
        out = CSVRecord({"file", "verdict", "line", "message", "instructions", "cycles", "seconds"});
        for (const TReportRow& row : rows) {
            const TVerdict& v = row.Verdict;
            // A cell without a value stays empty, so a source that never ran is not mistaken for
            // one that ran 0 instructions.
            out += CSVRecord({Utf8Text(row.File), ReportName(v.Kind), v.Line > 0 ? std::to_string(v.Line) : "",
                Utf8Text(v.Message), v.Ran ? std::to_string(v.Instructions) : "", v.Ran ? std::to_string(v.Cycles) : "",
                SecondsText(v.Seconds)});
        }
        return out;
    }
    out = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const TVerdict& v = rows[i].Verdict;
        // The separator goes before each row, so none trails the last one. Without rows the result
        // is an empty array.
        out += i == 0 ? "\n" : ",\n";
        out += "{\"file\": " + JSONString(Utf8Text(rows[i].File)) + ", \"verdict\": \"" + ReportName(v.Kind) +
            "\", \"line\": " + (v.Line > 0 ? std::to_string(v.Line) : "null") +
            ", \"message\": " + JSONString(Utf8Text(v.Message)) +
            ", \"instructions\": " + (v.Ran ? std::to_string(v.Instructions) : "null") +
            ", \"cycles\": " + (v.Ran ? std::to_string(v.Cycles) : "null") +
            ", \"seconds\": " + SecondsText(v.Seconds) + "}";
    }
    return out + "\n]\n";
}
