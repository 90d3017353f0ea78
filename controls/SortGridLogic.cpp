/*
 * Supplies the grid's layout sums, text comparison and sorting as plain functions that hold no
 * state between calls. TGridAxis reads line sizes through a reference, so the vector has to
 * outlive it; its methods skip from the fixed lines straight to First. For a sort, SortEntries
 * merges entries through TEntryLess, which asks CompareCellTexts for an order and falls back to
 * the row number. DetectTextsSortStyle is there to turn sortAutomatic into a concrete style first,
 * since CompareCellTexts treats an unresolved one as alphabetic.
 */
#include "controls/SortGridLogic.h"

#include "controls/NumberText.h"

#include <algorithm>
#include <cmath>

int HorzTextOffset(TAlignment Align, int CellWidth, int TextWidth)
{
    switch (Align) {
    case taRightJustify: return CellWidth - TextWidth - 2;
    case taCenter: return (CellWidth - TextWidth) / 2;
    default: return 2;
    }
}

int VertTextOffset(TVertAlignment Align, int CellHeight, int TextHeight)
{
    switch (Align) {
    case taBottomJustify: return CellHeight - TextHeight - 3;
    case taMiddle: return (CellHeight - TextHeight) / 2;
    default: return 2;
    }
}

QStringList SplitCells(const QString& Line, QChar Delimiter) { return Line.split(Delimiter, Qt::KeepEmptyParts); }

int ProportionalPage(int VisibleLines, int FixedLines, int LineCount, int RangeMin, int RangeMax)
{
    if (LineCount <= 0)
        return 1;
    // With 10 visible and 1 fixed of 44 lines and a range of 0 to 99, this gives 11 / 44 * 100 =
    // 25. The sum is done in double so that a wide range cannot overflow int.
    const double page = double(VisibleLines + FixedLines) / LineCount * (double(RangeMax) - RangeMin + 1);
    const long long rounded = std::llround(page);
    return rounded < 1 ? 1 : rounded > 0x7fffffff ? 0x7fffffff : int(rounded);
}

int CompareCellTexts(const QString& A, const QString& B, const TSortOptions& Options)
{
    switch (Options.SortStyle) {
    case sortNumeric:
    case sortDateTime: {
        double a = 0, b = 0;
        const bool numeric = Options.SortStyle == sortNumeric;
        if (!(numeric ? TryTextToFloat(A, a) : TryTextToDateTime(A, a)) ||
            !(numeric ? TryTextToFloat(B, b) : TryTextToDateTime(B, b)))
            return 0;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    case sortCustom: return Options.CompareProc ? Options.CompareProc(A, B) : 0;
    default: {
        // CaseSensitive is not consulted here; SortColumn folds the case of the texts before they
        // arrive.
        const int c = QString::compare(A, B, Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    }
}

int TGridAxis::FixedExtent() const
{
    int extent = 0;
    for (int i = 0; i < Fixed; ++i)
        extent += Sizes[i] + LineWidth;
    return extent;
}

int TGridAxis::Start(int Index) const
{
    if (Index < 0 || Index >= Count())
        return -1;
    int at = 0;
    int i = 0;
    // Fixed lines are summed from 0, while a scrolled line starts after the fixed block and counts
    // from First.
    if (Index >= Fixed) {
        if (Index < First)
            return -1;
        at = FixedExtent();
        i = First;
    }
    for (; i < Index; ++i) {
        at += Sizes[i] + LineWidth;
        if (at >= View)
            return -1;
    }
    return at < View ? at : -1;
}

int TGridAxis::LastVisible() const
{
    int at = FixedExtent();
    int i = First;
    while (i < Count() - 1 && at + Sizes[i] + LineWidth < View)
        at += Sizes[i++] + LineWidth;
    return i;
}

int TGridAxis::VisibleCount() const
{
    const int room = View - FixedExtent();
    int n = 0, used = 0;
    for (int i = First; i < Count(); ++i) {
        used += Sizes[i] + LineWidth;
        // The last line's own grid line may fall outside the view: with sizes of 20, a line width
        // of 1 and room for 62, three lines use 63 and still count.
        if (used > room + LineWidth)
            break;
        ++n;
    }
    return n;
}

int TGridAxis::MaxFirst() const
{
    const int room = View - FixedExtent();
    int used = 0;
    int i = Count();
    while (i > Fixed) {
        const int size = Sizes[i - 1] + LineWidth;
        if (used + size > room + LineWidth)
            break;
        used += size;
        --i;
    }
    // Both bounds use Count() - 1, which keeps the lower one from exceeding the upper when all
    // lines are fixed; an empty axis gives -1.
    return std::clamp(i, std::min(Fixed, Count() - 1), Count() - 1);
}

namespace {

struct TEntryLess {
    const TSortOptions& Options;
    bool operator()(const TSortEntry& a, const TSortEntry& b) const
    {
        int c = CompareCellTexts(a.Text, b.Text, Options);
        if (Options.SortDirection == sortDescending)
            c = -c;
        // The tie is settled after the direction was applied, so descending order does not reverse
        // equal rows.
        if (c == 0)
            return a.Row < b.Row;
        return c < 0;
    }
};

void MergeSort(std::vector<TSortEntry>& v, std::vector<TSortEntry>& tmp, size_t lo, size_t hi, const TEntryLess& less)
{
    if (hi - lo < 2)
        return;
    const size_t mid = lo + (hi - lo) / 2;
    MergeSort(v, tmp, lo, mid, less);
    MergeSort(v, tmp, mid, hi, less);
    size_t i = lo, j = mid, k = lo;
    // The right half wins only when strictly less, which keeps ties stable, and the index checks
    // bound the loop whatever the comparison answers.
    while (i < mid && j < hi)
        tmp[k++] = less(v[j], v[i]) ? std::move(v[j++]) : std::move(v[i++]);
    while (i < mid)
        tmp[k++] = std::move(v[i++]);
    while (j < hi)
        tmp[k++] = std::move(v[j++]);
    for (size_t n = lo; n < hi; ++n)
        v[n] = std::move(tmp[n]);
}

} // namespace

void SortEntries(std::vector<TSortEntry>& Entries, const TSortOptions& Options)
{
    std::vector<TSortEntry> tmp(Entries.size());
    MergeSort(Entries, tmp, 0, Entries.size(), TEntryLess{Options});
}

TSortStyle DetectTextsSortStyle(const QStringList& Texts)
{
    double v = 0;
    // An empty list passes the first loop and is reported as numeric.
    bool numbers = true;
    for (const QString& t : Texts)
        if (!TryTextToFloat(t, v)) {
            numbers = false;
            break;
        }
    if (numbers)
        return sortNumeric;
    for (const QString& t : Texts)
        if (!TryTextToDateTime(t, v))
            return sortAlphabetic;
    return sortDateTime;
}
