#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's 8-bit text where it meets the outside: lines of a file, the
// GUI's UTF-16 text, and the naming of a character in a message. Text in the
// core is one byte per Latin-1 character; a character beyond Latin-1 that a
// person typed travels as its UTF-8 bytes, so that it fails the MIX
// character check and the message names it as typed, never as '?'.

// Splits 8-bit text into lines. CR LF, LF CR, a lone LF and a lone CR (old
// Mac files) are each one line end; a last line without a line end counts,
// and an empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);
// The same for a long text, telling the bytes split so far every 64 KB or
// so; nothing when progress returns false.
std::optional<std::vector<std::string>> SplitTextLines(
    std::string_view text, const std::function<bool(size_t done)>& progress);

// UTF-16 text as 8-bit text: a character below 256 is its byte, any other
// its UTF-8 bytes (an unpaired surrogate as the three bytes of its code).
std::string TextOfUtf16(std::u16string_view text);
// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t code);
// 8-bit text as UTF-16: Latin-1, except that a well-formed UTF-8 sequence of
// a character beyond Latin-1 (what TextOfUtf16 wrote) is that character again.
std::u16string Utf16OfText(std::string_view text);

// The length of a well-formed UTF-8 sequence at text[pos] that stands for a
// character beyond Latin-1 (lead byte 0xC4 or above); 0 when there is none.
size_t WideCharLength(std::string_view text, size_t pos);
// The character at text[pos] as a message names it: a control character in
// words ("NUL", "LF", "CR", "ESC") or as "Control character {code}", so it
// cannot garble a terminal or end the message; a character beyond Latin-1 by
// all its UTF-8 bytes, as typed; any other character as itself.
std::string CharacterName(std::string_view text, size_t pos);
// "{c} is not in the MIX character set" for the character at text[pos].
std::string ForeignCharMessage(std::string_view text, size_t pos);

// A token quoted in a message: at most 40 characters of it, then "...".
std::string QuotedToken(std::string_view token);

// A message made for a message box, with CR LF line ends, as a terminal
// wants it: every CR LF becomes LF.
std::string PlainLineEnds(std::string_view message);
