#pragma once
// The grid's arithmetic and ordering, kept apart from painting so it can be checked alone.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVertAlignment { taTopJustify, taBottomJustify, taMiddle };

enum TSortStyle { sortAutomatic, sortAlphabetic, sortNumeric, sortDateTime, sortCustom };
enum TSortDirection { sortAscending, sortDescending };

struct TSortOptions {
    TSortStyle SortStyle = sortAutomatic;
    TSortDirection SortDirection = sortAscending;
    bool CaseSensitive = false;
    std::function<int(const QString&, const QString&)> CompareProc;
};

// One direction of the grid's layout, rows or columns: the sizes of its lines, how many
// are fixed, the first scrolled line shown, the grid line width and the viewport's extent.
struct TGridAxis {
    const std::vector<int>& Sizes;
    int Fixed;
    int First;
    int LineWidth;
    int View;

    int Count() const { return static_cast<int>(Sizes.size()); }
    // The extent of the fixed lines, each with its grid line.
    int FixedExtent() const;
    // Where line Index starts in the viewport; -1 when it lies outside it or is scrolled away.
    int Start(int Index) const;
    // The last line at least partly in view, but at least First.
    int LastVisible() const;
    // How many scrolled lines from First fit in the room beside the fixed ones.
    int VisibleCount() const;
    // The largest First that still fills the viewport.
    int MaxFirst() const;
};

// One data row of a sort: its text in the sort column and its row number before the sort.
struct TSortEntry {
    QString Text;
    int Row = 0;
};

// Offset of the text from the cell's left edge; the division truncates toward zero, so a
// text one pixel wider than its centred cell still starts at 0.
int HorzTextOffset(TAlignment Align, int CellWidth, int TextWidth);
// Offset of the text from the cell's top edge.
int VertTextOffset(TVertAlignment Align, int CellHeight, int TextHeight);

// Splits a line at every delimiter: empty fields count, no quoting ("A||" is three cells).
QStringList SplitCells(const QString& Line, QChar Delimiter);

// Page size of a proportional scroll bar: the visible share of the lines times the range,
// rounded, at least 1.
int ProportionalPage(int VisibleLines, int FixedLines, int LineCount, int RangeMin, int RangeMax);

// Compares two texts the way the style says; texts that do not convert compare equal.
int CompareCellTexts(const QString& A, const QString& B, const TSortOptions& Options);

// Sorts the entries: ties (and unconvertible texts) keep their earlier row order in both
// directions. A merge sort, so even a comparison that is not a strict order (one text that
// does not convert is "equal" to every number) cannot misbehave.
void SortEntries(std::vector<TSortEntry>& Entries, const TSortOptions& Options);

// The style that fits every text: numeric, else date-time, else alphabetic.
TSortStyle DetectTextsSortStyle(const QStringList& Texts);
