#pragma once
// The texts of the tooltips that show values where the eye is: a symbol under
// the mouse in the editor or the listing, a word in the CPU or memory window.
#include <QString>
#include <cstdint>

class TASMLexicon;
class TMIXMemory;

// A word's value with its sign, as the status bar and the tips show it: "+5",
// "-4145", "-0".
QString WordDecimalText(std::uint32_t Bits);
// A word's sign and five bytes, then its value: "+ 0 0 1 2 3 = +4227".
QString WordBytesText(std::uint32_t Bits);
// The tip of a word in a grid: "Decimal: +4227" and, with ShowFloat, a second
// line "Float: 0.25" (the word read as a floating-point number).
QString WordValueTip(std::uint32_t Bits, bool ShowFloat);

// The symbol that the character at Index belongs to: the run of letters and
// digits around it, when it holds a letter; empty otherwise.
QString SymbolAt(const QString& Text, int Index);
// The tip of an assembled symbol: "LOOP = 101" and, when the value is an
// address, a second line with the word there: "Cell 101: + 0 0 1 2 3 = +4227".
// Empty for a name that is no defined symbol (a mnemonic, a pending symbol,
// a local symbol, a word never assembled).
QString SymbolTip(const TASMLexicon& Symbols, const TMIXMemory& Memory, const QString& Name);
