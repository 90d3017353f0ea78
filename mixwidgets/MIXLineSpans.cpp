#include "mixwidgets/MIXLineSpans.h"
#include "assembler/ASMLexicon.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t TabWidth = MIXTabWidth;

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

// The line as the assembler prepares it, each prepared character with the
// index of the written character it came from.
class TLineScan {
public:
    explicit TLineScan(const QString& line)
    {
        FText.reserve(static_cast<size_t>(line.size()) + TabWidth);
        FOrigin.reserve(static_cast<size_t>(line.size()) + TabWidth);
        for (int i = 0; i < line.size(); ++i) {
            const char16_t u = line[i].unicode();
            if (u == '\t') {
                const size_t n = FText.size();
                const size_t blanks = n >= 4 && FText.compare(n - 4, 4, " ALF") == 0 ? 1 : TabWidth - n % TabWidth;
                FText.append(blanks, ' ');
                FOrigin.insert(FOrigin.end(), blanks, i);
                continue;
            }
            // Beyond 8 bits: a stand-in that is neither a blank nor a MIX character.
            char c = u <= 0xFF ? static_cast<char>(u) : '\x01';
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (MIXCharCode(c) < 0)
                FBad.push_back(i);
            FText += c;
            FOrigin.push_back(i);
        }
    }

    std::vector<TMIXSpan> Spans()
    {
        Fields();
        for (int i : FBad)
            FSpans.push_back({i, 1, skBadChar});
        return std::move(FSpans);
    }

private:
    size_t Size() const { return FText.size(); }
    size_t UpToBlank(size_t from) const { return std::min(FText.find(' ', from), Size()); }
    size_t SkipBlanks(size_t from) const { return std::min(FText.find_first_not_of(' ', from), Size()); }

    // The prepared characters [a, b) as written.
    void Add(size_t a, size_t b, TMIXSpanKind kind)
    {
        if (a >= b)
            return;
        const int start = FOrigin[a];
        FSpans.push_back({start, FOrigin[b - 1] + 1 - start, kind});
    }

    void Fields()
    {
        if (FText.empty())
            return;
        if (FText.front() == '*') {
            Add(0, Size(), skRemark);
            return;
        }
        size_t p = UpToBlank(0);
        if (p > 0)
            Add(0, p, LocationKind(FText.substr(0, p)));
        p = SkipBlanks(p);
        if (p == Size())
            return;
        size_t end = UpToBlank(p);
        const std::string operation = FText.substr(p, end - p);
        const TASMToken* token = Vocabulary().Find(operation);
        Add(p, end,
            !token || token->Kind() == tkSymbol ? skUnknown
                : token->Kind() == tkPseudoOp   ? skPseudoOp
                                                : skInstruction);
        p = end;
        if (operation == "ALF") {
            if (p < Size())
                ++p;
            end = std::min(p + 5, Size());
            Add(p, end, end - p == 5 ? skCharacters : skUnknown);
        } else {
            p = SkipBlanks(p);
            end = UpToBlank(p);
            Address(p, end);
        }
        p = SkipBlanks(end);
        Add(p, Size(), skRemark);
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
