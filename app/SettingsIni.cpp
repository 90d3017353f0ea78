/*
 * Translates between the bytes of an INI file and a map of values by key. For reading, Parse takes
 * one logical line at a time from ReadLine, keeps the current section as a key prefix, and
 * unescapes name and value by separate rules: percent escapes in keys, quotes and backslash
 * escapes in values. For writing, the entries are grouped by section first, then escaped piece by
 * piece into one growing buffer. The two directions mirror each other, so a change to an escape on
 * one side needs its counterpart on the other.
 */
#include "app/SettingsIni.h"
#include <QStringDecoder>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Line ends count as blanks here, so skipping blanks before a line also skips empty lines and the
// line end where the previous call stopped.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// One logical line from At on: a quoted value and an escaped line end
// continue it, and a ";" outside quotes ends it (a comment runs to the end
// of the line). False when nothing is left.
bool ReadLine(QByteArrayView Data, qsizetype& At, qsizetype& Start, qsizetype& Length, qsizetype& EqualsAt)
{
    const qsizetype size = Data.size();
    bool inQuotes = false;
    // A position in Data, not in the line; it stays -1 when no "=" stands outside quotes.
    EqualsAt = -1;
    Start = At;
    while (Start < size && IsSpace(Data[Start]))
        ++Start;
    qsizetype i = Start;
    while (i < size) {
        char c = Data[i];
        while (!IsSpecial(c)) {
            // The data may end inside a run of plain characters; the jump leaves both loops at
            // once.
            if (++i == size)
                goto done;
            c = Data[i];
        }
        ++i;
        if (c == '=') {
            // Only the first one splits name from value: in "a=b=c" the value is "b=c".
            if (!inQuotes && EqualsAt == -1)
                EqualsAt = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == Start + 1) {
                ++Start;
            } else if (!inQuotes) {
                // The line end is left for the next call, which skips it as a blank. Inside quotes
                // it belongs to the value instead, so a quote that is never closed takes in the
                // rest of the data.
                --i;
                goto done;
            }
        } else if (c == '\\') {
            if (i < size) {
                // The character after a backslash is passed over whatever it is, so an escaped
                // quote does not toggle the quotes. An escaped CR LF pair counts as one; otherwise
                // its second half would end the line.
                const char escaped = Data[i++];
                if (i < size) {
                    const char next = Data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == Start + 1) {
                while (i < size && Data[i] != '\n' && Data[i] != '\r')
                    ++i;
                while (i < size && IsSpace(Data[i]))
                    ++i;
                Start = i;
            } else if (!inQuotes) {
                // For "a=1;note" the line is "a=1" and At is left on the ";", so the next call
                // starts there and skips the rest as a comment.
                --i;
                goto done;
            }
        }
    }
done:
    At = i;
    Length = i - Start;
    return Length > 0;
}

// The number of a "%XX" or "%UXXXX" escape, read as the file's reader has
// always read it: blanks around the digits and a "0x" are allowed.
bool EscapeNumber(QStringView Digits, ushort& Code)
{
    Digits = Digits.trimmed();
    if (Digits.startsWith(QLatin1Char('+')))
        Digits = Digits.sliced(1);
    if (Digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        Digits = Digits.sliced(2);
    // "%0x" has nothing left after its prefix and is no number, while "%U0x41" leaves 41 and gives
    // "A".
    if (Digits.isEmpty())
        return false;
    Code = 0;
    for (const QChar c : Digits) {
        const char16_t u = c.unicode();
        // Tested before narrowing to char: U+0141 would otherwise be cut to 0x41 and pass as the
        // digit "A".
        if (u >= 0x80 || !IsHex(static_cast<char>(u)))
            return false;
        // Setting bit 0x20 makes a letter lower case, so "C" and "c" both give 12. The callers
        // pass at most four digits, which fit 16 bits.
        Code = static_cast<ushort>(Code * 16 + (u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10));
    }
    return true;
}

// "%XX" and "%UXXXX" stand for characters, a backslash for a slash.
QString UnescapedKey(QByteArrayView Key)
{
    const QString decoded = QString::fromUtf8(Key);
    QString result;
    const qsizetype size = decoded.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A "%" at the very end stands for itself; this test also keeps the look at i + 1 below in
        // range.
        if (c != QLatin1Char('%') || i == size - 1) {
            result += c;
            ++i;
            continue;
        }
        int digits = 2;
        qsizetype first = i + 1;
        if (decoded[i + 1] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        ushort code = 0;
        // A broken or cut-off escape keeps its "%", and reading goes on right behind it: "%zz"
        // stays "%zz".
        if (first + digits > size || !EscapeNumber(QStringView(decoded).sliced(first, digits), code)) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        // One escape is one UTF-16 unit; a character beyond U+FFFF comes as two escapes in a row.
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// Cuts blanks from the end but not below Limit: what stands before it came from an escape or from
// quotes, where a blank is meant.
void ChopTrailingBlanks(QString& Text, qsizetype Limit)
{
    qsizetype n = Text.size() - 1;
    while (n >= Limit && (Text[n] == QLatin1Char(' ') || Text[n] == QLatin1Char('\t')))
        Text.truncate(n--);
}

// A numeric escape beyond 16 bits keeps its low 16, as it always has.
void AppendCode(QString& Text, char32_t Code) { Text += QChar(static_cast<char16_t>(Code)); }

// The text of a value: quotes, backslash escapes, and unquoted commas that
// make it a list. True when it is a list (then in List, else in Text).
bool UnescapedValue(QByteArrayView Bytes, QString& Text, QStringList& List)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype size = Bytes.size();
    qsizetype i = 0;
    QStringDecoder utf8(QStringDecoder::Utf8);

    const auto skipBlanks = [&] {
        while (i < size && (Bytes[i] == ' ' || Bytes[i] == '\t'))
            ++i;
    };
    // A numeric escape: digits of the base from i on.
    const auto number = [&](char32_t value, int base) {
        // Takes as many digits as follow, with no fixed length: "\x41" and "\101" both give "A".
        // EscapedText has to guard a digit that comes after such an escape.
        while (i < size) {
            const char c = Bytes[i];
            int digit = -1;
            if (base == 16 && IsHex(c))
                digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            else if (base == 8 && c >= '0' && c <= '7')
                digit = c - '0';
            if (digit < 0)
                break;
            value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
            ++i;
        }
        AppendCode(Text, value);
    };

    skipBlanks();
    // Characters of Text below this index survive the cutting of trailing blanks. For "x\t"
    // followed by two spaces it becomes 2, so the spaces go and the tab stays.
    qsizetype chopLimit = 0;
    // A value cut short inside an escape keeps its blanks.
    bool chop = true;
    while (i < size) {
        const char c = Bytes[i];
        if (c == '\\') {
            ++i;
            if (i >= size) {
                chop = false;
                break;
            }
            const char e = Bytes[i++];
            bool simple = false;
            for (const auto& pair : escapes)
                if (e == pair[0]) {
                    Text += QLatin1Char(pair[1]);
                    simple = true;
                    break;
                }
            if (simple) {
                chopLimit = Text.size();
                continue;
            }
            // A letter that is neither in the table nor handled here is dropped with its
            // backslash: "\q" adds nothing.
            if (e == 'x') {
                if (i >= size) {
                    chop = false;
                    break;
                }
                if (IsHex(Bytes[i]))
                    number(0, 16);
            } else if (e >= '0' && e <= '7') {
                // The first octal digit is already consumed, so it goes in as the starting value.
                number(static_cast<char32_t>(e - '0'), 8);
            } else if ((e == '\n' || e == '\r') && i < size) {
                const char next = Bytes[i];
                if ((next == '\n' || next == '\r') && next != e)
                    ++i;
            }
            chopLimit = Text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                // Blanks behind a closing quote are not part of the value; those inside the quotes
                // fall below the new limit.
                skipBlanks();
                chopLimit = Text.size();
            }
        } else if (c == ',' && !inQuotes) {
            // A comma ends an item, which is trimmed like a whole value, and the state starts over
            // for the next: "a , b" gives "a" and "b".
            if (!quoted)
                ChopTrailingBlanks(Text, chopLimit);
            isList = true;
            List.append(Text);
            Text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            // The byte at i is taken unseen, so a quoted comma lands in the text and the loop
            // always moves on. The run stops only at ASCII bytes, which never occur inside a UTF-8
            // sequence, so no character is split.
            qsizetype j = i + 1;
            while (j < size && Bytes[j] != '\\' && Bytes[j] != '"' && Bytes[j] != ',')
                ++j;
            Text += utf8(Bytes.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted && chop)
        ChopTrailingBlanks(Text, chopLimit);
    // The last item has no comma behind it; "a," is therefore a list of "a" and an empty string.
    if (isList)
        List.append(Text);
    return isList;
}

// How many arguments "@Rect(...)" and the like hold, as the file's reader
// has always split them.
qsizetype ArgumentCount(const QString& Text, qsizetype Open)
{
    // Counts the ends of arguments: in "@Rect(1 2 3 4)" three spaces and the bracket give 4.
    qsizetype count = 0;
    for (qsizetype i = Open + 1; i < Text.size(); ++i)
        if (Text[i] == QLatin1Char(' ') || Text[i] == QLatin1Char(')'))
            ++count;
    return count;
}

// A string's meaning: text ("@@" stands for a leading "@"), or a value of
// another kind that has no text for the settings.
bool IsText(QString& Text)
{
    if (!Text.startsWith(QLatin1Char('@')))
        return true;
    if (Text.endsWith(QLatin1Char(')'))) {
        if (Text.startsWith(QLatin1String("@String("))) {
            // Removes the eight characters of "@String(" and the closing bracket: "@String(abc)"
            // is the text "abc".
            Text = Text.mid(8).chopped(1);
            return true;
        }
        if (Text.startsWith(QLatin1String("@ByteArray(")) || Text.startsWith(QLatin1String("@Variant(")) ||
            Text.startsWith(QLatin1String("@DateTime(")) || Text == QLatin1String("@Invalid()"))
            return false;
        // With another number of arguments, as in "@Rect(1 2)", it is ordinary text.
        if (Text.startsWith(QLatin1String("@Rect(")) && ArgumentCount(Text, 5) == 4)
            return false;
        if ((Text.startsWith(QLatin1String("@Size(")) || Text.startsWith(QLatin1String("@Point("))) &&
            ArgumentCount(Text, Text.indexOf(QLatin1Char('('))) == 2)
            return false;
    }
    if (Text.startsWith(QLatin1String("@@")))
        Text.remove(0, 1);
    return true;
}

// The result is plain ASCII without "=", ";", brackets or quotes, so a key cannot break the line
// it stands in. A space gives "%20", "%" itself "%25", and U+0416 "%U0416".
void EscapedKey(const QString& Key, QByteArray& Out)
{
    for (const QChar qc : Key) {
        uint c = qc.unicode();
        if (c == '/') {
            Out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            Out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            Out += '%';
            Out += HexDigits[c / 16];
            Out += HexDigits[c % 16];
        } else {
            Out += "%U";
            char hex[4];
            for (int j = 3; j >= 0; --j, c >>= 4)
                hex[j] = HexDigits[c % 16];
            Out.append(hex, 4);
        }
    }
}

void EscapedText(const QString& Text, QByteArray& Out)
{
    // Out already holds what stands before the value, so the place where this text begins is
    // needed for the quotes at the end.
    const qsizetype start = Out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        // Unquoted, a ";" would end the line and a "," would turn the value into a list.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // The reader takes every hex digit after a numeric escape, so a digit there is escaped
        // too, and the flag stays set for the one after it: U+0001 and "B" become "\x1\x42", not
        // "\x1B".
        if (escapeNextIfDigit && c < 0x80 && IsHex(static_cast<char>(c))) {
            Out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case 0:
            Out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': Out += "\\a"; break;
        case '\b': Out += "\\b"; break;
        case '\f': Out += "\\f"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        case '\v': Out += "\\v"; break;
        case '"':
        case '\\':
            Out += '\\';
            Out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                Out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (c < 0x80) {
                Out += static_cast<char>(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
                // Both halves of a surrogate pair are encoded together; alone, neither has a valid
                // UTF-8 form.
                Out += Text.mid(i, 2).toUtf8();
                ++i;
            } else {
                Out += QString(QChar(c)).toUtf8();
            }
        }
    }
    // The reader drops blanks at both ends of an unquoted value. An empty text is written as
    // nothing, and the size test keeps the look at its first byte in range.
    if (needsQuotes || (start < Out.size() && (Out[start] == ' ' || Out.back() == ' '))) {
        Out.insert(start, '"');
        Out += '"';
    }
}

void EscapedValue(const TSettingsIni::TValue& Value, QByteArray& Out)
{
    const auto text = [&Out](const QString& Text) {
        // A text that starts with "@" would read as a value of another kind.
        EscapedText(Text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + Text : Text, Out);
    };
    switch (Value.Kind) {
    case TSettingsIni::TValue::vkText: text(Value.Text); break;
    // Raw is in escaped form already; escaping it again would change it.
    case TSettingsIni::TValue::vkOther: Out += Value.Raw; break;
    case TSettingsIni::TValue::vkList:
        if (Value.List.isEmpty())
            Out += "@Invalid()";
        for (qsizetype i = 0; i < Value.List.size(); ++i) {
            if (i > 0)
                Out += ", ";
            text(Value.List[i]);
        }
        break;
    }
}

} // namespace

// Leaves out a slash at the start or after another one, so at most one remains at the end to chop:
// "/a//b/" becomes "a/b", and "/" becomes empty.
QString TSettingsIni::NormalKey(const QString& Key)
{
    QString result;
    result.reserve(Key.size());
    for (const QChar c : Key)
        if (c != QLatin1Char('/') || (!result.isEmpty() && result.back() != QLatin1Char('/')))
            result += c;
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

TSettingsIni::TEntries TSettingsIni::Parse(QByteArrayView Bytes)
{
    TEntries entries;
    // A UTF-8 byte order mark would otherwise become part of the first line and hide its "[".
    qsizetype at = Bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    qsizetype start = 0, length = 0, equalsAt = 0;
    // Empty until the first section line, so values above it belong to the key itself, as under
    // "[General]".
    QString section;
    while (ReadLine(Bytes, at, start, length, equalsAt)) {
        const QByteArrayView line = Bytes.sliced(start, length);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            // Without a closing bracket the rest of the line is the name.
            const QByteArray name = (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).toByteArray().trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                section = UnescapedKey(name) + QLatin1Char('/');
            continue;
        }
        if (equalsAt < 0)
            continue;
        // Kept as written: a key that normalises to another one cannot be asked for.
        const QString name = UnescapedKey(Bytes.sliced(start, equalsAt - start).trimmed());
        if (name.isEmpty())
            continue;
        const QString key = section + name;
        // Positions count from the start of Bytes: for "a=1" at 10, equalsAt is 11 and 10 + 3 - 11
        // - 1 leaves one byte. "a=" leaves none and gives an empty text.
        const QByteArrayView raw = Bytes.sliced(equalsAt + 1, start + length - equalsAt - 1);
        TValue value;
        if (UnescapedValue(raw, value.Text, value.List)) {
            value.Kind = TValue::vkList;
            value.Text.clear();
            // One item in "@" makes the whole list a list of values of other kinds.
            for (QString& item : value.List)
                if (item.startsWith(QLatin1String("@@")))
                    item.remove(0, 1);
                else if (item.startsWith(QLatin1Char('@')))
                    value.Kind = TValue::vkOther;
        } else if (!IsText(value.Text)) {
            value.Kind = TValue::vkOther;
        }
        if (value.Kind == TValue::vkOther) {
            value.Text.clear();
            value.List.clear();
            value.Raw = raw.toByteArray().trimmed();
        }
        // A key given twice takes its last value.
        entries[key] = value;
    }
    return entries;
}

QByteArray TSettingsIni::Write(const TEntries& Entries)
{
    // By section, in the order of their names: the values of the key itself first.
    std::map<QString, std::map<QString, const TValue*>> sections;
    // In Entries the values of the key itself lie scattered among the sections; grouping gives
    // them a single header. The pointers refer into Entries, which outlives the map.
    for (const auto& [key, value] : Entries) {
        // Only the first slash parts section from name: "A/B/C" goes under "[A]" as "B\C".
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()][key] = &value;
        else
            sections[key.left(slash)][key.mid(slash + 1)] = &value;
    }
    QByteArray out;
    for (const auto& [section, values] : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        // The comparison below uses the escaped name: a section called "%general" is "%25general"
        // by then and cannot be mistaken for the special header.
        EscapedKey(section, header);
        if (header.isEmpty())
            out += "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + header + ']';
        out += '\n';
        for (const auto& [name, value] : values) {
            EscapedKey(name, out);
            out += '=';
            EscapedValue(*value, out);
            out += '\n';
        }
    }
    return out;
}
