#pragma once
#include "model/MIXLineList.h"
#include <compare>
#include <functional>
#include <string>
#include <vector>

// A position in a line store's text: line and character, both 0-based.
struct TLinePos {
    int Line = 0;
    int Column = 0;
    auto operator<=>(const TLinePos&) const = default;
};

// The text of a device tab as plain lines: a million printer lines take
// their own bytes and little more, where a rich text document takes three
// times that and seconds to show or clear. As a device's medium it is a line
// list; as a text it is the lines joined by line breaks, so a last empty line
// is the break that ends the last record, never a record itself.
class TLineStore : public TMIXLineList {
public:
    enum TChange {
        lcAppended,     // lines added at the end by the device
        lcRemovedFirst, // the first line read by the device
        lcReset,        // every line replaced
        lcEdited,       // the text edited by the person
    };

    TLineStore() : FLines(1) { }

    int Count() const override;
    std::string Line(int i) const override;
    void Append(const std::string& line) override;
    void RemoveFirst() override;
    void Clear() override;
    void Assign(const std::vector<std::string>& lines) override;

    // The text's lines, the last one after the last break (often empty).
    int TextLines() const { return static_cast<int>(FLines.size() - FFirst); }
    const std::string& TextLine(int i) const { return FLines[FFirst + static_cast<size_t>(i)]; }
    // The widest text line seen since the last reset, in characters.
    int Widest() const { return FWidest; }
    // The position clamped into the text.
    TLinePos Clamp(TLinePos p) const;
    // The text between two positions, lines joined by '\n'.
    std::string Text(TLinePos from, TLinePos to) const;
    // Replaces the text between from and to by text ('\n' breaks lines);
    // returns where the inserted text ends.
    TLinePos Replace(TLinePos from, TLinePos to, const std::string& text);
    // The whole text, lines joined by '\n'; and replaced whole.
    std::string AllText() const;
    void SetAllText(const std::string& text);

    // Hears every change; one listener (the view).
    std::function<void(TChange)> OnChange;

private:
    void Changed(TChange change);
    void Widen(const std::string& line);

    // Lines before FFirst have been read; they are dropped in bulk.
    std::vector<std::string> FLines;
    size_t FFirst = 0;
    int FWidest = 0;
};
