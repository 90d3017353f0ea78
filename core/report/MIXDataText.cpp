/*
 * Builds CSV records and JSON strings byte by byte, which works on UTF-8 because the bytes of a
 * multi-byte character are all 0x80 or above and so never match a delimiter or control character.
 */
#include "report/MIXDataText.h"

namespace {

std::string Field(const std::string& text)
{
    // Emptiness is tested first because front() and back() need at least one character.
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (char c : text)
        quote = quote || c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    if (!quote)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string CSVRecord(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += Field(fields[i]);
    }
    return out + "\r\n";
}

std::string JSONString(std::string_view utf8)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}
