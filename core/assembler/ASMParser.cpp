#include "assembler/ASMParser.h"

void TASMParser::SetText(std::string text)
{
    FText = std::move(text);
    FPosition = 1;
    FMark = 1;
}

std::string TASMParser::ReadUntil(std::string_view delimiters)
{
    if (AtEnd())
        return {};
    FMark = FPosition;
    const int length = static_cast<int>(FText.size());
    while (FPosition <= length && delimiters.find(At(FPosition)) == std::string_view::npos)
        ++FPosition;
    return FText.substr(static_cast<size_t>(FMark - 1), static_cast<size_t>(FPosition - FMark));
}

// W-value piece = "(" up to "," or blank    a field, «(1:2)»
//               | "," up to "(" or blank    a further expression, «,5»
//               | up to ",", "(" or blank   the first expression, «1»
std::string TASMParser::ReadWValuePart()
{
    if (AtEnd())
        return {};
    switch (At(FPosition)) {
    case '(':
        // A field part ends before the comma of the next part.
        return ReadUntil(", ");
    case ',': return ReadIPart();
    default: return ReadAPart();
    }
}

// token = "*" | "+" | "-" | "/" | "//" | ":"    an operator (or "*" as the counter)
//       | up to the next of "+-*/:"             an operand
std::string TASMParser::ReadExprToken()
{
    if (AtEnd())
        return {};
    const char c = At(FPosition);
    if (c == '*' || c == '+' || c == '-' || c == '/' || c == ':') {
        FMark = FPosition++;
        if (c == '/' && !AtEnd() && At(FPosition) == '/') {
            ++FPosition;
            return "//";
        }
        return std::string(1, c);
    }
    return ReadUntil("+-*/:");
}
