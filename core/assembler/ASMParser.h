#pragma once
#include <string>
#include <string_view>

// A cursor over one string that cuts an address field into its A-, I- and
// F-parts, a W-value into its parts and an expression into operands and
// operators. It never fails: reading past the end yields empty strings.
// Positions are 1-based, as the assembler's messages count columns.
class TASMParser {
public:
    TASMParser() = default;
    explicit TASMParser(std::string text) { SetText(std::move(text)); }

    const std::string& Text() const { return FText; }
    // Index of the next character to read; beyond the length when all is read.
    int Position() const { return FPosition; }
    // Index at which the last token began.
    int Mark() const { return FMark; }

    void SetText(std::string text);
    // The characters from Position up to (not including) the first delimiter.
    // A read that starts on a delimiter returns empty and does not move.
    std::string ReadUntil(std::string_view delimiters);
    // Up to a comma, blank or "(": «1000» of «1000,2(1:3)».
    std::string ReadAPart() { return ReadUntil(", ("); }
    // Up to "(" or blank: «,2» of «1000,2(1:3)», comma included.
    std::string ReadIPart() { return ReadUntil("( "); }
    // Up to a blank: «(1:3)», parentheses included.
    std::string ReadFPart() { return ReadUntil(" "); }
    // The next part of a W-value: «1», «(1:2)», «,5», «(3:4)» of «1(1:2),5(3:4)».
    std::string ReadWValuePart();
    // The next operator ("*", "+", "-", "/", "//", ":") or operand of an expression.
    std::string ReadExprToken();
    // Reads the last token again.
    void Backup() { FPosition = FMark; }
    bool AtEnd() const { return FPosition > static_cast<int>(FText.size()); }

private:
    char At(int position) const { return FText[static_cast<size_t>(position - 1)]; }

    std::string FText;
    int FPosition = 1;
    int FMark = 1;
};
