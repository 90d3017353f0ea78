/*
 * Cuts condition text into tokens, one per call of Next, which resumes at FPos; the text must
 * outlive the lexer, as FText is a reference. A call takes a whole run of letters and digits if
 * one starts there, else tries the symbol table, else throws. At the end of the text each further
 * call gives etEnd again.
 */
#include "debug/ExpressionLexer.h"

#include "debug/ExpressionError.h"

#include <cstdio>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Up to 18 digits always fit a signed 64-bit value.
constexpr size_t MaxDigits = 18;

// A character as the user typed it, or its code when it does not print.
std::string Shown(char c)
{
    // Without the cast a byte such as 0xC3 could be negative and print as more than two hex
    // digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127)
        return std::string(1, c);
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", byte);
    return code;
}

} // namespace

TMIXExpressionToken TMIXExpressionLexer::Next()
{
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t'))
        ++FPos;
    TMIXExpressionToken token;
    token.Column = static_cast<int>(FPos) + 1;
    if (FPos >= FText.size())
        return token;
    const char c = FText[FPos];
    if (IsDigit(c) || IsLetter(c)) {
        bool letters = false;
        // One letter anywhere in the run makes it a name, so I1 and 3F are both names.
        while (FPos < FText.size() && (IsDigit(FText[FPos]) || IsLetter(FText[FPos]))) {
            const char d = FText[FPos++];
            letters = letters || !IsDigit(d);
            token.Text += (d >= 'a' && d <= 'z') ? static_cast<char>(d - 'a' + 'A') : d;
        }
        if (letters) {
            token.Kind = etName;
            return token;
        }
        // Checked before the digits are added up, which could otherwise overflow. Leading zeros
        // count as digits.
        if (token.Text.size() > MaxDigits)
            throw EMIXExpressionError("Number " + token.Text + " is too large", token.Column);
        token.Kind = etNumber;
        for (char d : token.Text)
            token.Number = token.Number * 10 + (d - '0');
        return token;
    }
    struct TSymbol {
        const char* Text;
        TMIXExpressionTokenKind Kind;
    };
    // Two-character symbols before their one-character prefixes.
    static const TSymbol symbols[] = {{"!=", etNe}, {"<>", etNe}, {"<=", etLe}, {">=", etGe}, {"(", etLParen},
        {")", etRParen}, {"[", etLBracket}, {"]", etRBracket}, {":", etColon}, {"+", etPlus}, {"-", etMinus},
        {"*", etStar}, {"/", etSlash}, {"=", etEq}, {"<", etLt}, {">", etGt}};
    for (const TSymbol& symbol : symbols) {
        const std::string text = symbol.Text;
        // compare stops at the end of the text, so a final < does not match <= and falls to its
        // own entry.
        if (FText.compare(FPos, text.size(), text) == 0) {
            FPos += text.size();
            token.Kind = symbol.Kind;
            token.Text = text;
            return token;
        }
    }
    throw EMIXExpressionError("Invalid character \"" + Shown(c) + "\"", token.Column);
}
