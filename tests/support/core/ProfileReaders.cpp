/*
 * Strict readers for JSON and CSV that throw at the first fault. JSON is checked as UTF-8, then
 * read by recursive descent over one shared position: each method starts where the last one
 * stopped and leaves the position just past what it took. Numbers stay text until Int or Real
 * converts them, so reading loses no digits. CSV is one loop that takes a field per turn and
 * closes a record at its line end.
 */
#include "support/core/ProfileReaders.h"
#include "model/MIXText.h"
#include <charconv>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& what, size_t at)
{
    throw std::runtime_error(what + " at byte " + std::to_string(at));
}

// Holds a view of the text, which must outlive the reader; the strings in the values are copies.
class TJSONReader {
public:
    explicit TJSONReader(std::string_view text) : FText(text) { }

    TJSONValue Document()
    {
        TJSONValue value = Value();
        Blanks();
        if (FAt != FText.size())
            Fail("text after the value", FAt);
        return value;
    }

private:
    // The zero past the end matches no token, so callers need no bounds check. A zero byte in the
    // text looks the same, which is why the end itself is tested by FAt.
    char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }
    void Blanks()
    {
        while (FAt < FText.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++FAt;
    }
    void Expect(char c)
    {
        Blanks();
        if (Peek() != c)
            Fail(std::string("expected '") + c + "'", FAt);
        ++FAt;
    }
    bool Word(std::string_view word)
    {
        // Compares a prefix and takes nothing on a mismatch. "nullx" passes as null, and the x is
        // left for the caller to reject.
        if (FText.substr(FAt, word.size()) != word)
            return false;
        FAt += word.size();
        return true;
    }

    // The first character picks the kind. What starts no other kind goes to Number, so empty text
    // fails with "expected a digit at byte 0".
    TJSONValue Value()
    {
        Blanks();
        TJSONValue v;
        const char c = Peek();
        if (c == '{') {
            v.Kind = TJSONValue::jkObject;
            ++FAt;
            Blanks();
            // The empty object stands apart because the loop demands a name after each comma:
            // {"a":1,} fails at byte 7.
            if (Peek() == '}') {
                ++FAt;
                return v;
            }
            for (;;) {
                Blanks();
                if (Peek() != '"')
                    Fail("expected a member name", FAt);
                std::string key = String();
                Expect(':');
                // Repeated names are all kept, in text order; operator[] returns the first.
                v.Members.emplace_back(std::move(key), Value());
                Blanks();
                if (Peek() == ',') {
                    ++FAt;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.Kind = TJSONValue::jkArray;
            ++FAt;
            Blanks();
            // Apart for the same reason: in [1,] the comma calls for another value, and Number
            // fails on the bracket.
            if (Peek() == ']') {
                ++FAt;
                return v;
            }
            for (;;) {
                v.Items.push_back(Value());
                Blanks();
                if (Peek() == ',') {
                    ++FAt;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.Kind = TJSONValue::jkString;
            v.String = String();
            return v;
        }
        if (Word("null"))
            return v;
        if (const bool isTrue = Word("true"); isTrue || Word("false")) {
            v.Kind = TJSONValue::jkBool;
            v.Bool = isTrue;
            return v;
        }
        v.Kind = TJSONValue::jkNumber;
        v.Number = Number();
        return v;
    }

    // number = [-] (0 | [1-9] digits) [. digits] [(e|E) [+|-] digits]
    std::string Number()
    {
        const size_t start = FAt;
        // At least one digit is required, so "1." and "1e" fail.
        const auto digits = [this] {
            const size_t from = FAt;
            while (Peek() >= '0' && Peek() <= '9')
                ++FAt;
            if (FAt == from)
                Fail("expected a digit", FAt);
        };
        if (Peek() == '-')
            ++FAt;
        // A leading zero stands alone: of "01" only the 0 is taken, and the 1 is then text after
        // the value.
        if (Peek() == '0')
            ++FAt;
        else
            digits();
        if (Peek() == '.') {
            ++FAt;
            digits();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++FAt;
            if (Peek() == '+' || Peek() == '-')
                ++FAt;
            digits();
        }
        return std::string(FText.substr(start, FAt - start));
    }

    unsigned Hex4()
    {
        unsigned value = 0;
        // Exactly four digits, the highest first: 00e9 gives 0, 0, 14, then 14 * 16 + 9 = 233.
        for (int i = 0; i < 4; ++i, ++FAt) {
            const char c = Peek();
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("expected a hex digit", FAt);
        }
        return value;
    }

    std::string String()
    {
        ++FAt; // the opening quote
        std::string out;
        for (;;) {
            if (FAt >= FText.size())
                Fail("string not closed", FAt);
            const unsigned char c = static_cast<unsigned char>(FText[FAt]);
            if (c == '"') {
                ++FAt;
                return out;
            }
            // The byte is unsigned here; as a signed char, UTF-8 bytes from 0x80 up would be
            // negative and count as control characters.
            if (c < 0x20)
                Fail("unescaped control character in a string", FAt);
            if (c != '\\') {
                out += static_cast<char>(c);
                ++FAt;
                continue;
            }
            ++FAt;
            const char e = Peek();
            // Stepped over before it is known, hence the FAt - 1 in the default case. A text
            // ending after the backslash gets there too, with Peek's zero.
            ++FAt;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t code = Hex4();
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!Word("\\u"))
                        Fail("unpaired surrogate", FAt);
                    const unsigned low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("unpaired surrogate", FAt);
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    Fail("unpaired surrogate", FAt);
                }
                AppendUtf8(out, code);
                break;
            }
            default: Fail("unknown escape", FAt - 1);
            }
        }
    }

    std::string_view FText;
    size_t FAt = 0;
};

} // namespace

TCSVRecords ReadCSV(std::string_view text)
{
    TCSVRecords records;
    std::vector<std::string> record;
    std::string field;
    size_t at = 0;
    while (at < text.size()) {
        // Each turn starts at the beginning of a field, so only a quote in first place opens a
        // quoted one, where commas and line ends are plain text.
        if (text[at] == '"') {
            // A quoted field runs to the quote not doubled.
            for (++at;; ++at) {
                if (at >= text.size())
                    Fail("quoted field not closed", at);
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        // Onto the second quote, which the loop's own step then passes: "a""b"
                        // gives a"b.
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += text[at];
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                if (text[at] == '"')
                    Fail("quote inside an unquoted field", at);
                field += text[at++];
            }
        }
        if (at < text.size() && text[at] == ',') {
            record.push_back(std::move(field));
            // A moved-from string has no specified content, so it is cleared before the next
            // field.
            field.clear();
            ++at;
            continue;
        }
        // At the end of the text substr gives an empty view, so a last line without its CR LF
        // fails here, as does a bare LF or text after a closing quote.
        if (text.substr(at, 2) != "\r\n")
            Fail("a record must end with CR LF", at);
        at += 2;
        record.push_back(std::move(field));
        field.clear();
        // An empty line is an empty record.
        if (record.size() == 1 && record[0].empty())
            record.clear();
        // A line of just "" also comes out empty, while a lone comma gives two empty fields.
        records.push_back(std::move(record));
        record.clear();
    }
    // Something is pending here only when the text stops right after a comma.
    if (!record.empty() || !field.empty())
        Fail("the last record has no line end", at);
    return records;
}

// The reference points into this value and lives no longer than it. A missing member throws, so it
// cannot pass for a null.
const TJSONValue& TJSONValue::operator[](const std::string& key) const
{
    if (Kind != jkObject)
        throw std::runtime_error("not an object, looking for '" + key + "'");
    for (const auto& [name, value] : Members)
        if (name == key)
            return value;
    throw std::runtime_error("no member '" + key + "'");
}

std::int64_t TJSONValue::Int() const
{
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(Number.data(), Number.data() + Number.size(), value);
    // The conversion stops at the first character that is no digit, so 1.5 and 1e3 leave a rest
    // and are refused; a value beyond 64 bits sets ec.
    if (Kind != jkNumber || ec != std::errc() || ptr != Number.data() + Number.size())
        throw std::runtime_error("not a whole number: '" + Number + "'");
    return value;
}

double TJSONValue::Real() const
{
    if (Kind != jkNumber)
        throw std::runtime_error("not a number");
    // A number too large for a double, such as 1e999, makes std::stod throw std::out_of_range.
    return std::stod(Number);
}

TJSONValue ReadJSON(std::string_view text)
{
    // Checked once for the whole text, so that String can copy bytes as they are.
    if (!IsValidUtf8(text))
        throw std::runtime_error("not valid UTF-8");
    return TJSONReader(text).Document();
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // 80 to BF only continue a character, C0 and C1 could only start overlong forms, and F5 up
        // would pass 10FFFF.
        const size_t length = lead < 0x80  ? 1
            : lead >= 0xC2 && lead <= 0xDF ? 2
            : lead >= 0xE0 && lead <= 0xEF ? 3
            : lead >= 0xF0 && lead <= 0xF4 ? 4
                                           : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            // Six bits from each further byte: E2 82 AC gives 2, then 0x82, then 0x20AC.
            code = (code << 6) | (c & 0x3F);
        }
        // A code that fits a shorter form is refused: E0 80 80 decodes to 0, below the 0x800 where
        // three bytes begin.
        const bool shortest = length == 1 || (length == 2 && code >= 0x80) || (length == 3 && code >= 0x800) ||
            (length == 4 && code >= 0x10000 && code <= 0x10FFFF);
        if (!shortest || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
