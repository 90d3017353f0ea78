/*
 * Converts file names between raw bytes and QString so that undecodable bytes survive the round
 * trip. FilePathText decodes one valid UTF-8 sequence at a time through Sequence and escapes a
 * byte that starts none; FilePathBytes encodes ordinary runs as UTF-8 and turns each escape back
 * into its byte.
 */
#include "bridge/FilePath.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00; // + a byte of 0x80 to 0xFF

// The length of the valid UTF-8 sequence at Bytes[At] and its code point;
// 0 when the byte there starts none.
int Sequence(const std::string& Bytes, size_t At, char32_t& Code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(Bytes[i]); };
    const unsigned char lead = byte(At);
    int length;
    char32_t least;
    if (lead < 0x80) {
        Code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, Code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, Code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, Code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (At + length > Bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(At + i) & 0xC0) != 0x80)
            return 0;
        Code = (Code << 6) | (byte(At + i) & 0x3F);
    }
    // Over-long forms, surrogates and what lies beyond Unicode are no UTF-8.
    if (Code < least || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string FilePathBytes(const QString& Name)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(Name.size()));
    qsizetype run = 0; // start of the characters not yet written
    // The extra pass at i == size writes the run after the last escape.
    for (qsizetype i = 0; i <= Name.size(); ++i) {
        // A low surrogate after a high one is half of a real character: U+1F4E9 is D83D DCE9, and
        // without the last test DCE9 would be written as byte 0xE9.
        const bool escaped = i < Name.size() && Name[i].unicode() >= EscapeBase + 0x80 &&
            Name[i].unicode() <= EscapeBase + 0xFF && !(i > 0 && Name[i - 1].isHighSurrogate());
        if (i < Name.size() && !escaped)
            continue;
        bytes += QStringView(Name).mid(run, i - run).toUtf8().toStdString();
        if (escaped)
            bytes += static_cast<char>(Name[i].unicode() - EscapeBase);
        run = i + 1;
    }
    return bytes;
}

QString FilePathText(const std::string& Bytes)
{
    QString name;
    name.reserve(static_cast<qsizetype>(Bytes.size()));
    for (size_t at = 0; at < Bytes.size();) {
        char32_t code;
        if (const int length = Sequence(Bytes, at, code)) {
            name += QString::fromUcs4(&code, 1);
            at += static_cast<size_t>(length);
        } else {
            // Only one byte is consumed, so the next is tried afresh: E9 61 becomes U+DCE9 and
            // then 'a'.
            name += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(Bytes[at])));
            ++at;
        }
    }
    return name;
}
