/*
 * Writes what happens to one source, from assembly to the end of the run, as lines on its error
 * channel. The form is fixed at construction: the gnu form builds a line from Prefix, the text
 * folded by OneLine and, where a stopping place is known, PlaceText; the IDE form keeps the line
 * breaks inside a message. Plain and FileError write the same in both forms.
 */
#include "tools/RunMessages.h"
#include "model/MIXText.h"
#include "tools/ExpectedOutput.h"
#include "tools/OutputChannel.h"

#include <cstdio>

// The quote and the backslash get a backslash too, so the closing quote stays unambiguous: a tab
// shows as \x09, while bytes from 0x80 up pass unchanged.
std::string QuotedText(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test below
        // 0x20; the cast prevents that.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A run of CR and LF becomes one blank, written only once a later character follows, so breaks at
// either end vanish: "A", CR LF, CR LF, "B", CR LF gives "A B".
std::string OneLine(const std::string& message)
{
    std::string line;
    bool inBreak = false;
    for (const char c : message) {
        if (c == '\r' || c == '\n') {
            inBreak = true;
            continue;
        }
        if (inBreak && !line.empty())
            line += ' ';
        inBreak = false;
        line += c;
    }
    return line;
}

namespace {

// " (at 0136: LDA 3990,1)", or " (at 0136)" for a cell without a word.
std::string PlaceText(const TRunPlace& place)
{
    char address[16];
    std::snprintf(address, sizeof address, "%04d", place.Address);
    return std::string(" (at ") + address + (place.Instruction.empty() ? "" : ": " + place.Instruction) + ")";
}

} // namespace

std::string TRunMessages::Prefix(int line, const char* kind) const
{
    return FFile + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + kind + ": ";
}

void TRunMessages::Assembler(const TMIXDiagnostic& diagnostic)
{
    if (FFormat == mfIDE)
        FErr.WriteLine(PlainLineEnds(DiagnosticText(diagnostic)));
    else
        FErr.WriteLine(
            Prefix(diagnostic.Line, diagnostic.Kind == dkError ? "error" : "warning") + OneLine(diagnostic.Text));
}

void TRunMessages::RunTimeError(const std::string& what, const TRunPlace& place)
{
    if (FFormat == mfIDE)
        FErr.WriteLine(PlainLineEnds("Run-time error: " + what));
    else
        FErr.WriteLine(Prefix(place.Line, "run-time error") + OneLine(what) + PlaceText(place));
}

void TRunMessages::InstructionLimit(std::int64_t limit, const TRunPlace& place)
{
    const std::string text = "instruction limit of " + std::to_string(limit) + " reached";
    if (FFormat == mfIDE)
        FErr.WriteLine("Stopped: " + text);
    else
        FErr.WriteLine(Prefix(place.Line, "stopped") + text + PlaceText(place));
}

void TRunMessages::Unassembled(int address)
{
    const std::string text = "the cell at address " + std::to_string(address) + " was not assembled";
    FErr.WriteLine(FFormat == mfIDE ? "Stopped: " + text : Prefix(0, "stopped") + text);
}

void TRunMessages::LeftMemory(const std::string& message)
{
    FErr.WriteLine(FFormat == mfIDE ? PlainLineEnds(message) : Prefix(0, "stopped") + OneLine(message));
}

void TRunMessages::Difference(const TOutputDifference& difference)
{
    // Three lines in both forms; a missing side is shown without quotes, so it can't be taken for
    // program output.
    const std::string where = difference.Output + " line " + std::to_string(difference.Line);
    FErr.WriteLine(FFormat == mfIDE ? "Output differs at " + where : Prefix(0, "error") + "output differs at " + where);
    FErr.WriteLine("  expected: " + (difference.Expected ? QuotedText(*difference.Expected) : "(no such line)"));
    FErr.WriteLine("  got:      " + (difference.Got ? QuotedText(*difference.Got) : "(no such line)"));
}

void TRunMessages::Note(const std::string& text) { FErr.WriteLine(FFormat == mfIDE ? text : Prefix(0, "note") + text); }

void TRunMessages::Plain(const std::string& line) { FErr.WriteLine(line); }

void TRunMessages::FileError(const std::string& reason) { FErr.WriteLine("vortik-run: " + reason); }
