#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One MIX source line as the assembler reads it. The assembler's line
// preparation and parsing and the editor's colouring both scan through here,
// so they cannot disagree about tabs, the ALF operand or where a field ends.

// A field of the prepared line: the characters [Start, End).
struct TMIXFieldSpan {
    size_t Start = 0;
    size_t End = 0;

    bool Empty() const { return Start >= End; }
    size_t Length() const { return End - Start; }
};

// The fields of a prepared line (upper case, tabs expanded).
//   line      = "" | "*" any*                        (empty or remark line)
//             | [location] blanks operation [blanks address [blanks remark]]
//   location  = the characters before the first blank
//   operation = non-blanks
//   address   = non-blanks; for ALF the (up to) five characters after one
//               blank, blanks included
//   remark    = the rest, from the first non-blank after the address
struct TMIXLineFields {
    bool RemarkLine = false; // "*" in column 1: the whole line is Remark
    bool IsALF = false;      // the operation is ALF
    TMIXFieldSpan Location, Operation, Address, Remark;

    // ALF's operand has fewer than five characters.
    bool ShortALF() const { return IsALF && Address.Length() < 5; }
};

// The line with letters in upper case and tabs expanded to multiples of
// tabWidth columns, except that a tab right after " ALF" is one blank (the
// operand of ALF keeps its columns whatever the tab would expand to). Nothing
// is checked. With origin, origin[k] is the index of the written character
// the prepared character k came from.
std::string ExpandMIXLine(std::string_view written, int tabWidth, std::vector<int>* origin = nullptr);

// Index of the first written character from index from on that lies outside
// the MIX set (tabs and lower case letters count as in it); npos when none.
size_t FirstForeignChar(std::string_view written, size_t from = 0);

// Splits a prepared line into its fields; never fails.
TMIXLineFields SplitMIXFields(std::string_view prepared);
