#pragma once
#include <cstdint>
#include <string>

class TMIXWord;

// The 64 MIX characters; a character's code is its position. Latin-1 text:
// the cent sign is byte 162, the not sign byte 172.
inline constexpr char MIXCharacters[] = " ABCDEFGHI~JKLMNOPQR|_STUVWXYZ0123456789.,()+-*/=$<>@;:'\"%&#\xA2!\xAC?";
inline constexpr int MIXCharacterCount = 64;

// The code of c, or -1 when c is not a MIX character.
int MIXCharCode(char c);
// The character of a code 0..63; any other code is an internal error.
char MIXCodeChar(int code);

// Upper-cases a to z, expands tabs to multiples of tabWidth columns (a tab
// right after " ALF" is one blank) and checks every character against the
// MIX set: "{c} is not in the MIX character set" for the first that fails,
// with the character named as ForeignCharMessage names it (MIXText.h).
std::string PrepareLine(const std::string& text, int tabWidth);
// A source line as the listings show it: prepared with the listing's tab
// width; a line that fails the preparation (no line of a program that
// assembled does) as it stands.
std::string ListingText(const std::string& line);
// 1 to 10 characters A-Z or 0-9, at least one letter.
bool IsSymbol(const std::string& text);
// 1 to 10 digits.
bool IsNumber(const std::string& text);
// A digit followed by the given letter (H, B or F).
bool IsLocalSymbol(const std::string& text, char letter);

// "%d %2.2d %2.2d %2.2d " of the fields (0:2), (3:3), (4:4) and (5:5).
std::string InstructionText(const TMIXWord& word);

// A span given in days as text such as "1h 2m 3.5s"; "0s" for no time.
std::string DurationText(double days);

// The general number format of every message: shortest form, up to 15
// significant digits.
std::string FloatText(double x);

// A colour as 0xRRGGBB.
using TMIXColor = std::uint32_t;
inline constexpr TMIXColor MIXRGB(int r, int g, int b) { return static_cast<TMIXColor>((r << 16) | (g << 8) | b); }

// The highlight colours of the memory window and the debugger listing. They
// hold the normal-display values; start-up switches them to the palette ones
// on a palette display (UsePaletteColors).
extern TMIXColor CurrentLocationColor;
extern TMIXColor BreakpointColor;
extern TMIXColor LockedCellColor;
void UsePaletteColors();
