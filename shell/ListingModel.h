#pragma once
// The debugger listing as data: one row per source line of the assembled program, under a header row.
// The listing's grid only paints these rows; every rule that asks what the listing shows (the Copy and
// Export commands, the italics of a modified word, the column widths, the cycle bars) asks here.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct TListingRow {
    int Line = -1;        // the source line, from 0; -1 for the one blank row of an empty listing
    bool Placed = false;  // the line placed a word
    int Address = 0;      // where, when Placed
    QString Word;         // the placed word in instruction form
    QString Text;         // the source line as the listing shows it
    bool Counted = false; // placed in memory, so it has passes and cycles
    std::int64_t Passes = 0;
    std::int64_t Cycles = 0;
    bool Modified = false; // the program changed the placed word since it was assembled
};

class TListingModel {
public:
    static constexpr int AddressCount = 4000;
    // The grid's columns.
    enum TColumn { colLine, colGutter, colAddress, colAssembly, colSource, colPasses, colCycles, ColumnCount };

    TListingModel() { Clear(); }

    // No program: the header and one blank row.
    void Clear();
    // Rows for Lines source lines (at least the one blank row), all text-only until placed.
    void Reset(int Lines);
    int RowCount() const { return static_cast<int>(FRows.size()); }
    const TListingRow& Row(int Row) const { return FRows[static_cast<size_t>(Row)]; }
    TListingRow& Row(int Row) { return FRows[static_cast<size_t>(Row)]; }
    // Whether a program is listed: the first row holds a line.
    bool Listed() const { return FRows.size() > 1 && FRows[1].Line != -1; }

    // Marks Row as showing the word placed at Address; an address in memory gets its counts.
    void Place(int Row, int Address);
    // The row that shows the word placed at Address, or -1.
    int RowOfAddress(int Address) const
    {
        return Address >= 0 && Address < AddressCount ? FRowOfAddress[static_cast<size_t>(Address)] : -1;
    }
    // The address in memory a row shows, or -1 when it shows none there.
    int AddressOfRow(int Row) const
    {
        return Row >= 1 && Row < RowCount() && FRows[static_cast<size_t>(Row)].Counted
            ? FRows[static_cast<size_t>(Row)].Address
            : -1;
    }

    // The text a cell shows; the header row holds the column captions.
    QString CellText(int Col, int Row) const;
    // The length of the longest count in the passes or cycles column, and a row that has it (0 when none).
    int LongestCount(TColumn Col, int& Row) const;

private:
    std::vector<TListingRow> FRows;
    std::array<int, AddressCount> FRowOfAddress;
};
