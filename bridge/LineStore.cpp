/*
 * Keeps a text as a vector of lines that serves both as a device's record queue and as an editable
 * text. Devices append at the end and remove from the front, while Replace edits between two
 * positions. FFirst marks where the live text starts, and at least one live line, perhaps empty,
 * remains at all times. OnChange is called once the lines and the width are up to date.
 */
#include "bridge/LineStore.h"
#include <algorithm>
#include <cstddef>

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

int TLineStore::Count() const
{
    // An empty last line is no record: {"A", ""} counts 1, and so does {"A"}, typed without a
    // break.
    const int lines = TextLines();
    return FLines.back().empty() ? lines - 1 : lines;
}

std::string TLineStore::Line(int i) const { return i >= 0 && i < Count() ? TextLine(i) : std::string(); }

void TLineStore::Append(const std::string& line)
{
    // A last line the person typed without a break gets one first.
    if (FLines.back().empty())
        FLines.back() = line;
    else
        FLines.push_back(line);
    // The new empty line stands for the break that ends this record; the next Append fills it.
    FLines.emplace_back();
    Widen(line);
    Changed(lcAppended);
}

void TLineStore::RemoveFirst()
{
    if (Count() == 0)
        return;
    // The sole line is emptied, not dropped, because back() and Clamp need a line to exist.
    if (TextLines() == 1) {
        FLines.back().clear();
    } else {
        FLines[FFirst++] = std::string();
        // Dropping the read lines once they are half the vector keeps each
        // removal amortised constant time.
        if (FFirst * 2 >= FLines.size()) {
            // With four elements the first removal only sets FFirst to 1; the second makes it 2,
            // and 2 * 2 >= 4 erases both.
            FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(FFirst));
            FFirst = 0;
        }
    }
    Changed(lcRemovedFirst);
}

void TLineStore::Clear() { Assign({}); }

void TLineStore::Assign(const std::vector<std::string>& lines)
{
    std::vector<std::string> text;
    text.reserve(lines.size() + 1);
    text.assign(lines.begin(), lines.end());
    // Ends the last record with a break, and leaves one empty line when the list is empty.
    text.emplace_back();
    FLines.swap(text);
    FFirst = 0;
    FWidest = 0;
    for (const std::string& line : FLines)
        Widen(line);
    Changed(lcReset);
}

TLinePos TLineStore::Clamp(TLinePos p) const
{
    // The line is clamped first, since the column's limit is the length of that line.
    p.Line = std::clamp(p.Line, 0, TextLines() - 1);
    p.Column = std::clamp(p.Column, 0, static_cast<int>(TextLine(p.Line).size()));
    return p;
}

std::string TLineStore::Text(TLinePos from, TLinePos to) const
{
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from.Line == to.Line)
        return TextLine(from.Line).substr(
            static_cast<size_t>(from.Column), static_cast<size_t>(to.Column - from.Column));
    std::string text = TextLine(from.Line).substr(static_cast<size_t>(from.Column));
    for (int i = from.Line + 1; i < to.Line; ++i)
        text += '\n' + TextLine(i);
    text += '\n' + TextLine(to.Line).substr(0, static_cast<size_t>(to.Column));
    return text;
}

TLinePos TLineStore::Replace(TLinePos from, TLinePos to, const std::string& text)
{
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    const std::string head = TextLine(from.Line).substr(0, static_cast<size_t>(from.Column));
    const std::string tail = TextLine(to.Line).substr(static_cast<size_t>(to.Column));
    std::vector<std::string> lines = SplitLines(text);
    const TLinePos end{from.Line + static_cast<int>(lines.size()) - 1,
        static_cast<int>(lines.size() == 1 ? head.size() + lines[0].size() : lines.back().size())};
    lines.front().insert(0, head);
    lines.back() += tail;
    // Positions count from the first live line, so FFirst is added to reach the vector's index.
    const auto first = FLines.begin() + static_cast<std::ptrdiff_t>(FFirst) + from.Line;
    const auto last = FLines.begin() + static_cast<std::ptrdiff_t>(FFirst) + to.Line + 1;
    // The common case, typing on one line, replaces that line in place.
    if (lines.size() == 1 && from.Line == to.Line) {
        *first = std::move(lines[0]);
        Widen(*first);
    } else {
        for (const std::string& line : lines)
            Widen(line);
        FLines.insert(
            FLines.erase(first, last), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    Changed(lcEdited);
    return end;
}

std::string TLineStore::AllText() const
{
    return Text({0, 0}, {TextLines() - 1, static_cast<int>(FLines.back().size())});
}

void TLineStore::SetAllText(const std::string& text)
{
    FLines = SplitLines(text);
    FFirst = 0;
    FWidest = 0;
    for (const std::string& line : FLines)
        Widen(line);
    Changed(lcReset);
}

void TLineStore::Changed(TChange change)
{
    if (OnChange)
        OnChange(change);
}

void TLineStore::Widen(const std::string& line) { FWidest = std::max(FWidest, static_cast<int>(line.size())); }
