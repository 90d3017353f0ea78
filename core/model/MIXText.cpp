/*
 * Splits text into lines, converts between UTF-16 and byte text, and builds parts of messages. The
 * byte text is mixed: codes below 0x100 are single Latin-1 bytes, higher ones UTF-8 sequences.
 * TextOfUtf16 writes this form with AppendUtf8; Utf16OfText and CharacterName read it with
 * WideCharLength, which decides whether a byte starts a sequence or stands alone. A change to one
 * side must be matched on the other.
 */
#include "model/MIXText.h"

std::optional<std::vector<std::string>> SplitTextLines(
    std::string_view text, const std::function<bool(size_t done)>& progress)
{
    constexpr size_t ProgressEvery = 64 * 1024;
    std::vector<std::string> lines;
    size_t start = 0, told = 0;
    const size_t size = text.size();
    // A line end at the very end adds no empty line: "a\n" gives one line, "a\n\nb" gives three
    // with the middle one empty, and empty text gives none.
    while (start < size) {
        // Progress is told only at the start of a line, once at least 64 KB have passed since the
        // last call; a false answer drops the lines gathered so far.
        if (progress && start - told >= ProgressEvery) {
            told = start;
            if (!progress(start))
                return std::nullopt;
        }
        size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        lines.emplace_back(text.substr(start, end - start));
        if (end == size)
            break;
        // The second half of a CR LF or LF CR pair belongs to the same line end.
        const char pair = text[end] == '\r' ? '\n' : '\r';
        start = end + 1 < size && text[end + 1] == pair ? end + 2 : end + 1;
    }
    return lines;
}

// With no progress function nothing can stop the split, so the optional holds a value here.
std::vector<std::string> SplitTextLines(std::string_view text) { return *SplitTextLines(text, nullptr); }

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
// Nothing here checks that the code is valid.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string TextOfUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x100) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char32_t code = c;
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The ++i consumes the second half.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[++i]} - 0xDC00);
        AppendUtf8(out, code);
    }
    return out;
}

std::u16string Utf16OfText(std::string_view text)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // The sequences TextOfUtf16 writes start at code 0x100, which is C4 80, so a byte below C4
        // is a character of its own. A higher byte that starts no well-formed sequence is also
        // kept as one unit.
        const size_t length = byte(i) >= 0xC4 ? WideCharLength(text, i) : 0;
        if (length == 0) {
            out.push_back(byte(i++));
            continue;
        }
        // The mask strips the length marker from the lead byte: five bits remain for two bytes,
        // four for three, three for four.
        char32_t code = length == 2 ? byte(i) & 0x1F : length == 3 ? byte(i) & 0x0F : byte(i) & 0x07;
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (byte(i + k) & 0x3F);
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    return out;
}

// Length in bytes of the well-formed sequence at pos, or 0 when the byte there stands alone; pos
// must lie inside the text.
size_t WideCharLength(std::string_view text, size_t pos)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    const size_t length = lead >= 0xC4 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                 ? 3
        : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                       : 0;
    if (length == 0 || pos + length > text.size())
        return 0;
    char32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(pos + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(pos + k) & 0x3F);
    }
    // Two bytes need no range check, as a lead of C4 or more already gives at least 0x100. The
    // longer forms refuse codes that fit a shorter one, surrogates, and codes above 0x10FFFF.
    const bool wellFormed = length == 2 || (length == 3 && code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) ||
        (length == 4 && code >= 0x10000 && code <= 0x10FFFF);
    return wellFormed ? length : 0;
}

std::string CharacterName(std::string_view text, size_t pos)
{
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    switch (c) {
    case 0x00: return "NUL";
    case 0x0A: return "LF";
    case 0x0D: return "CR";
    case 0x1B: return "ESC";
    default: break;
    }
    // C0 controls, DEL and the C1 controls of Latin-1.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return "Control character " + std::to_string(c);
    // A length of 0 means a single-byte character, which still has to be shown as one byte.
    const size_t wide = WideCharLength(text, pos);
    return std::string(text.substr(pos, wide ? wide : 1));
}

std::string ForeignCharMessage(std::string_view text, size_t pos)
{
    return CharacterName(text, pos) + " is not in the MIX character set";
}

std::string QuotedToken(std::string_view token)
{
    constexpr size_t Shown = 40;
    if (token.size() <= Shown)
        return std::string(token);
    return std::string(token.substr(0, Shown)) + "...";
}

std::string PlainLineEnds(std::string_view message)
{
    std::string out;
    out.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
            continue;
        out.push_back(message[i]);
    }
    return out;
}
