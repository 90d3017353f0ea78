/*
 * Converts between the core's 8-bit strings and QString, with a short cut for text that cannot
 * hold an encoded character beyond Latin-1.
 */
#include "bridge/TextBridge.h"
#include "model/MIXText.h"

QString ToQString(std::string_view text)
{
    // The usual case, nothing beyond Latin-1 possible: Qt's fast conversion.
    bool plain = true;
    // U+0100, the first character beyond Latin-1, is C4 80 in UTF-8, so no lower byte can start
    // one.
    for (char c : text)
        plain = plain && static_cast<unsigned char>(c) < 0xC4;
    if (plain)
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const std::u16string wide = Utf16OfText(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text)
{
    return TextOfUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}
