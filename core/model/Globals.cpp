/*
 * Translates between characters and MIX codes, prepares source lines, classifies their symbols and
 * numbers, and formats words, numbers and time spans. Both code directions derive from
 * MIXCharacters, one through a table built at compile time. The highlight colours are the only
 * mutable state.
 */
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXLimits.h"
#include "model/MIXLineScanner.h"
#include "model/MIXText.h"
#include "model/MIXWord.h"
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>

TMIXColor CurrentLocationColor = MIXRGB(170, 255, 170);
TMIXColor BreakpointColor = MIXRGB(255, 170, 170);
TMIXColor LockedCellColor = MIXRGB(238, 238, 238);

void UsePaletteColors()
{
    CurrentLocationColor = MIXRGB(0, 255, 0);
    BreakpointColor = MIXRGB(255, 0, 0);
    LockedCellColor = MIXRGB(192, 192, 192);
}

namespace {

constexpr std::array<signed char, 256> BuildCodeTable()
{
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = -1;
    // The count stops before the string's terminating null, which would otherwise get code 64. The
    // unsigned cast puts the cent sign at index 162 even where char is signed.
    for (int code = 0; code < MIXCharacterCount; ++code)
        table[static_cast<unsigned char>(MIXCharacters[code])] = static_cast<signed char>(code);
    return table;
}

constexpr std::array<signed char, 256> CodeTable = BuildCodeTable();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

} // namespace

int MIXCharCode(char c) { return CodeTable[static_cast<unsigned char>(c)]; }

char MIXCodeChar(int code)
{
    if (code < 0 || code >= MIXCharacterCount)
        throw EMIXRTError("Internal Error: " + std::to_string(code) + " is not a MIX character code");
    return MIXCharacters[code];
}

std::string PrepareLine(const std::string& text, int tabWidth)
{
    if (tabWidth <= 0)
        throw EMIXRTError("Internal Error: " + std::to_string(tabWidth) + " is not a valid tab width");
    // Checked before expansion, so that bad is a position in the text as given.
    if (const size_t bad = FirstForeignChar(text); bad != std::string::npos)
        throw EMIXRTError(ForeignCharMessage(text, bad));
    return ExpandMIXLine(text, tabWidth);
}

std::string ListingText(const std::string& line)
{
    try {
        return PrepareLine(line, MIXTabWidth);
    } catch (const std::exception&) {
        return line;
    }
}

bool IsSymbol(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    bool letter = false;
    for (char c : text) {
        if (IsUpper(c))
            letter = true;
        else if (!IsDigit(c))
            return false;
    }
    // Digits alone are no symbol: "A12" passes, "12" is left to IsNumber.
    return letter;
}

bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool IsLocalSymbol(const std::string& text, char letter)
{
    return text.size() == 2 && IsDigit(text[0]) && text[1] == letter;
}

std::string InstructionText(const TMIXWord& word)
{
    char buffer[48];
    // %2.2d pads to two digits, so a byte of 5 prints as "05"; the final blank stays in the
    // result.
    std::snprintf(buffer, sizeof buffer, "%d %2.2d %2.2d %2.2d ", word.GetField(0, 2), word.GetField(3, 3),
        word.GetField(4, 4), word.GetField(5, 5));
    return buffer;
}

std::string FloatText(double x)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return buffer;
}

std::string DurationText(double days)
{
    constexpr double MsPerDay = 86400000.0;
    // Negative, unbounded or undefined spans have no sensible text: no time.
    if (!(days > 0) || days * MsPerDay >= 9e18)
        return "0s";
    // Rounding the whole span once lets carries reach the larger units; the 9e18 bound keeps the
    // result inside long long. 3723.5 seconds give 3723500 ms: 1 hour, 62 % 60 = 2 minutes, 3723 %
    // 60 = 3 seconds and 500 ms, so "1h 2m 3.5s".
    long long total = std::llround(days * MsPerDay);
    long long d = total / 86400000;
    long long rest = total % 86400000;
    long long hours = rest / 3600000;
    long long minutes = rest / 60000 % 60;
    long long seconds = rest / 1000 % 60;
    long long ms = rest % 1000;
    std::string text;
    if (d != 0)
        text += std::to_string(d) + "d ";
    if (hours != 0)
        text += std::to_string(hours) + "h ";
    if (minutes != 0)
        text += std::to_string(minutes) + "m ";
    double s = static_cast<double>(seconds) + static_cast<double>(ms) / 1000.0;
    if (s != 0)
        text += FloatText(s) + "s";
    // A positive span under half a millisecond rounds to 0 and leaves no text.
    if (text.empty())
        return "0s";
    // With zero seconds the last unit leaves its blank, as in "1h ".
    while (text.back() == ' ')
        text.pop_back();
    return text;
}
