#include "mixwidgets/MIXLineSpans.h"
#include "assembler/ASMLexicon.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include "model/MIXLineScanner.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The assembler's vocabulary, built once: every lookup is a hash probe.
const TASMLexicon& Vocabulary()
{
    static const TASMLexicon lexicon;
    return lexicon;
}

bool IsBuiltIn(const std::string& word)
{
    const TASMToken* token = Vocabulary().Find(word);
    return token && token->Kind() != tkSymbol;
}

bool IsExpressionDelimiter(char c) { return c != '\0' && std::strchr("+-*/:,()", c) != nullptr; }

// One operand of an address: what the assembler's term evaluation would make of it.
TMIXSpanKind TermKind(const std::string& term)
{
    if (IsNumber(term))
        return std::stoll(term) <= 0x7FFFFFFF ? skNumber : skUnknown;
    if (IsLocalSymbol(term, 'B') || IsLocalSymbol(term, 'F'))
        return skLocalSymbol;
    if (IsLocalSymbol(term, 'H') || !IsSymbol(term) || IsBuiltIn(term))
        return skUnknown;
    return skSymbol;
}

// The line as the assembler prepares it (the core's line scanner), each
// prepared character with the index of the written character it came from.
class TLineScan {
public:
    explicit TLineScan(const QString& line)
    {
        std::string written;
        written.reserve(static_cast<size_t>(line.size()));
        for (const QChar ch : line) {
            const char16_t u = ch.unicode();
            // Beyond 8 bits: a stand-in that is neither a blank nor a MIX character.
            written += u <= 0xFF ? static_cast<char>(u) : '\x01';
        }
        for (size_t i = FirstForeignChar(written); i != std::string::npos; i = FirstForeignChar(written, i + 1))
            FBad.push_back(static_cast<int>(i));
        FText = ExpandMIXLine(written, MIXTabWidth, &FOrigin);
    }

    std::vector<TMIXSpan> Spans()
    {
        Fields();
        for (int i : FBad)
            FSpans.push_back({i, 1, skBadChar});
        return std::move(FSpans);
    }

private:
    // The prepared characters [a, b) as written.
    void Add(size_t a, size_t b, TMIXSpanKind kind)
    {
        if (a >= b)
            return;
        const int start = FOrigin[a];
        FSpans.push_back({start, FOrigin[b - 1] + 1 - start, kind});
    }
    void Add(const TMIXFieldSpan& span, TMIXSpanKind kind) { Add(span.Start, span.End, kind); }

    void Fields()
    {
        const TMIXLineFields fields = SplitMIXFields(FText);
        if (fields.RemarkLine) {
            Add(fields.Remark, skRemark);
            return;
        }
        if (!fields.Location.Empty())
            Add(fields.Location, LocationKind(FText.substr(0, fields.Location.End)));
        if (fields.Operation.Empty())
            return;
        const TASMToken* token = Vocabulary().Find(FText.substr(fields.Operation.Start, fields.Operation.Length()));
        Add(fields.Operation,
            !token || token->Kind() == tkSymbol ? skUnknown
                : token->Kind() == tkPseudoOp   ? skPseudoOp
                                                : skInstruction);
        if (fields.IsALF)
            Add(fields.Address, fields.ShortALF() ? skUnknown : skCharacters);
        else
            Address(fields.Address.Start, fields.Address.End);
        Add(fields.Remark, skRemark);
    }

    static TMIXSpanKind LocationKind(const std::string& location)
    {
        if (IsLocalSymbol(location, 'H'))
            return skLocalSymbol;
        if (IsLocalSymbol(location, 'B') || IsLocalSymbol(location, 'F') || IsBuiltIn(location))
            return skUnknown;
        return skLocation; // the assembler takes any other text as the name
    }

    void Address(size_t a, size_t b)
    {
        if (b - a >= 2 && FText[a] == '=' && FText[b - 1] == '=') {
            Add(a, b, skLiteral);
            return;
        }
        for (size_t i = a; i < b;) {
            if (IsExpressionDelimiter(FText[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < b && !IsExpressionDelimiter(FText[j]))
                ++j;
            Add(i, j, TermKind(FText.substr(i, j - i)));
            i = j;
        }
    }

    std::string FText;
    std::vector<int> FOrigin;
    std::vector<int> FBad;
    std::vector<TMIXSpan> FSpans;
};

} // namespace

std::vector<TMIXSpan> MIXLineSpans(const QString& line) { return TLineScan(line).Spans(); }
