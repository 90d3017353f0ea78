/*
 * Holds the listing as rows of cells: row 0 is the headings and source line n, counted from 0, is
 * row n + 1. Reset sizes the table and must come before Place, which gives a row its address and
 * records the way back from address to row.
 */
#include "shell/ListingModel.h"
#include <algorithm>

namespace {

const char* const Captions[TListingModel::ColumnCount] = {
    "Line #", "", "Address", "Assembly", "Source Code", "Passes", "Cycles"};

// The digits of a count as the listing writes it.
int CountLength(std::int64_t n)
{
    int length = n < 0 ? 2 : 1;
    // Dividing before negating keeps the lowest 64-bit value from overflowing. For -45 the length
    // starts at 2, n becomes 4, and the result is 3.
    for (n = n < 0 ? -(n / 10) : n / 10; n != 0; n /= 10)
        ++length;
    return length;
}

} // namespace

void TListingModel::Clear() { Reset(0); }

void TListingModel::Reset(int Lines)
{
    // At least one row follows the headings, so Reset(0) still makes two.
    FRows.assign(static_cast<size_t>(1 + std::max(Lines, 1)), TListingRow());
    for (int line = 0; line < Lines; ++line)
        FRows[static_cast<size_t>(line + 1)].Line = line;
    FRowOfAddress.fill(-1);
}

void TListingModel::Place(int Row, int Address)
{
    TListingRow& row = FRows[static_cast<size_t>(Row)];
    row.Placed = true;
    row.Address = Address;
    // An address outside the table is still shown, but gets no counts and no way back.
    row.Counted = Address >= 0 && Address < AddressCount;
    if (row.Counted)
        FRowOfAddress[static_cast<size_t>(Address)] = Row;
}

QString TListingModel::CellText(int Col, int Row) const
{
    if (Row == 0)
        return Col >= 0 && Col < ColumnCount ? QString::fromLatin1(Captions[Col]) : QString();
    if (Row < 0 || Row >= RowCount())
        return QString();
    const TListingRow& row = FRows[static_cast<size_t>(Row)];
    switch (Col) {
    case colLine: return row.Line == -1 ? QString() : QString::number(row.Line + 1);
    case colGutter: return row.Modified ? QStringLiteral("Mod") : QString();
    case colAddress: return row.Placed ? QString::number(row.Address) : QString();
    case colAssembly: return row.Word;
    case colSource: return row.Text;
    case colPasses: return row.Counted ? QString::number(row.Passes) : QString();
    case colCycles: return row.Counted ? QString::number(row.Cycles) : QString();
    default: return QString();
    }
}

int TListingModel::LongestCount(TColumn Col, int& Row) const
{
    int longest = 0;
    Row = 0;
    for (int r = 1; r < RowCount(); ++r) {
        const TListingRow& row = FRows[static_cast<size_t>(r)];
        if (!row.Counted)
            continue;
        // Only a longer count replaces the result, so the first of equals wins; with no counted
        // row both results stay 0.
        if (const int n = CountLength(Col == colPasses ? row.Passes : row.Cycles); n > longest) {
            longest = n;
            Row = r;
        }
    }
    return longest;
}
