#pragma once
#include <cstdint>
#include <string>

enum TMIXExpressionTokenKind : std::uint8_t {
    etEnd,
    etNumber,
    etName, // a run of letters and digits with at least one letter, upper-cased
    etLParen,
    etRParen,
    etLBracket,
    etRBracket,
    etColon,
    etPlus,
    etMinus,
    etStar,
    etSlash,
    etEq, // =
    etNe, // != or <>
    etLt,
    etLe,
    etGt,
    etGe,
};

struct TMIXExpressionToken {
    TMIXExpressionTokenKind Kind = etEnd;
    std::string Text;        // as typed (names upper-cased)
    std::int64_t Number = 0; // etNumber
    int Column = 1;          // 1-based
};

// Splits a condition into tokens. Blanks separate tokens and are otherwise
// ignored; names are upper-cased, as the assembler upper-cases its source.
class TMIXExpressionLexer {
public:
    explicit TMIXExpressionLexer(const std::string& text) : FText(text) { }

    // The next token; raises EMIXExpressionError for a character that
    // belongs to no token and for a number beyond 18 digits.
    TMIXExpressionToken Next();

private:
    const std::string& FText;
    size_t FPos = 0;
};
