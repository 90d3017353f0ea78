#pragma once
#include <QString>
#include <vector>

// The parts of a source line as the assembler reads it.
enum TMIXSpanKind {
    skRemark,      // a remark line ("*" in column 1) or the remark after the address
    skLocation,    // the symbol a line defines
    skInstruction, // a known mnemonic
    skPseudoOp,    // EQU, ORIG, CON, ALF, END
    skUnknown,     // a word the assembler refuses: an unknown operation, a malformed operand
    skNumber,      // a number in the address
    skSymbol,      // a symbol used in the address
    skLocalSymbol, // dH, dB, dF
    skLiteral,     // a literal constant =...=
    skCharacters,  // the five characters of ALF
    skBadChar,     // a character outside the MIX set
};

struct TMIXSpan {
    int Start;  // index into the line as written (tabs unexpanded)
    int Length; // at least 1
    TMIXSpanKind Kind;
};

// The coloured parts of one line, in order, following the assembler's own
// rules: tabs stop every 12 columns (one blank after " ALF"), letters count
// in either case, blanks separate location, operation, address and remark,
// "*" in column 1 makes a remark line, ALF's operand is the five characters
// after the one blank. Blanks and operators get no span. The skBadChar spans
// come last and lie over the others: a character outside the MIX set fails
// the whole line, remark included. Never fails, whatever the text.
std::vector<TMIXSpan> MIXLineSpans(const QString& line);
