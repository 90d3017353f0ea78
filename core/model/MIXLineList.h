#pragma once
#include <string>
#include <vector>

// A list of text lines owned by someone else: a device's medium or the
// assembler's source. The GUI adapts its text controls to it; the core and
// its tests use TMIXStringList.
class TMIXLineList {
public:
    virtual ~TMIXLineList() = default;
    virtual int Count() const = 0;
    // Line i, 0-based; i must lie in 0 .. Count() - 1.
    virtual std::string Line(int i) const = 0;
    virtual void Append(const std::string& line) = 0;
    // Removes line 0; does nothing on an empty list.
    virtual void RemoveFirst() = 0;
    virtual void Clear() = 0;
    // Replaces every line.
    virtual void Assign(const std::vector<std::string>& lines) = 0;
};

// The vector-backed line list. Reading a medium from the top is amortised
// constant time per line, so a card deck of any size reads in linear time.
class TMIXStringList : public TMIXLineList {
public:
    TMIXStringList() = default;
    explicit TMIXStringList(std::vector<std::string> lines) : FLines(std::move(lines)) { }
    int Count() const override { return static_cast<int>(FLines.size() - FFirst); }
    std::string Line(int i) const override { return FLines.at(FFirst + static_cast<size_t>(i)); }
    void Append(const std::string& line) override { FLines.push_back(line); }
    void RemoveFirst() override;
    void Clear() override;
    void Assign(const std::vector<std::string>& lines) override;
    std::vector<std::string> Lines() const;

private:
    // Lines before FFirst have been removed; they are dropped in bulk.
    std::vector<std::string> FLines;
    size_t FFirst = 0;
};
