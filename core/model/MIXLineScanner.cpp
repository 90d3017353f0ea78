/*
 * Turns a source line as typed into upper-case text with blanks for tabs, then cuts that into
 * column spans. ExpandMIXLine must come first, since SplitMIXFields looks only for blanks and
 * capitals. FirstForeignChar works on the written line instead, so its index needs no origin map.
 */
#include "model/MIXLineScanner.h"
#include "model/Globals.h"
#include <algorithm>

namespace {

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::string ExpandMIXLine(std::string_view written, int tabWidth, std::vector<int>* origin)
{
    const size_t width = static_cast<size_t>(tabWidth);
    std::string text;
    text.reserve(written.size() + 2 * width);
    if (origin) {
        origin->clear();
        origin->reserve(written.size() + 2 * width);
    }
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        size_t count = 1;
        if (c == '\t') {
            const size_t n = text.size();
            // With width 12, n = 5 gives 7 blanks and n = 12 gives 12. A second tab after " ALF"
            // expands normally, as the text then ends in a blank.
            count = n >= 4 && text.compare(n - 4, 4, " ALF") == 0 ? 1 : width - n % width;
            text.append(count, ' ');
        } else {
            text += UpperCase(c);
        }
        if (origin)
            origin->insert(origin->end(), count, static_cast<int>(i));
    }
    return text;
}

size_t FirstForeignChar(std::string_view written, size_t from)
{
    for (size_t i = from; i < written.size(); ++i)
        if (written[i] != '\t' && MIXCharCode(UpperCase(written[i])) < 0)
            return i;
    return std::string_view::npos;
}

TMIXLineFields SplitMIXFields(std::string_view line)
{
    TMIXLineFields fields;
    const size_t size = line.size();
    if (size == 0)
        return fields;
    if (line.front() == '*') {
        fields.RemarkLine = true;
        fields.Remark = {0, size};
        return fields;
    }
    // When nothing is found, min turns npos into the line's end, so the spans stay within the
    // line.
    const auto upToBlank = [&](size_t from) { return std::min(line.find(' ', from), size); };
    const auto skipBlanks = [&](size_t from) { return std::min(line.find_first_not_of(' ', from), size); };

    size_t p = upToBlank(0);
    fields.Location = {0, p};
    p = skipBlanks(p);
    if (p == size)
        return fields;
    size_t end = upToBlank(p);
    fields.Operation = {p, end};
    p = end;
    fields.IsALF = line.substr(fields.Operation.Start, fields.Operation.Length()) == "ALF";
    if (fields.IsALF) {
        // Exactly one blank is skipped, so further blanks belong to the operand: " ALF  AB" gives
        // the address [5, 8), which is " AB".
        if (p < size)
            ++p;
        end = std::min(p + 5, size);
    } else {
        p = skipBlanks(p);
        end = upToBlank(p);
    }
    fields.Address = {p, end};
    p = skipBlanks(end);
    fields.Remark = {p, size};
    return fields;
}
