// TSortGrid: whole-grid operations (clearing, loading and saving text, rearranging rows and
// columns, sorting, searching, auto-sizing).
#include "controls/SortGrid.h"
#include "model/MIXText.h"
#include "bridge/TextBridge.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSaveFile>
#include <algorithm>

void TSortGrid::Clear(bool IncludeFixed)
{
    for (int r = 0; r < FRowCount; ++r)
        for (int c = 0; c < FColCount; ++c)
            if (IncludeFixed || (r >= FFixedRows && c >= FFixedCols))
                FCells[r][c].clear();
    // The edit in progress is dropped along with the texts, and an open editor is reloaded so that
    // it does not keep showing the old cell. The grid's dimensions stay as they are.
    FEditChanged = false;
    if (FEditorShown)
        FEditor->setText(Cells(FCurrentCol, FCurrentRow));
    viewport()->update();
}

void TSortGrid::LoadFromStrings(const QStringList& Lines, QChar Delimiter)
{
    Clear(true);
    // Short input still leaves one data row below the fixed ones.
    SetRowCount(std::max<int>(Lines.size(), FFixedRows + 1));
    int widest = 0;
    for (int i = 0; i < Lines.size(); ++i) {
        const QStringList fields = SplitCells(Lines[i], Delimiter);
        // The columns grow as soon as a wider line turns up, since its fields are stored right
        // away. The count is set to the widest line at the end: a grid of five columns loaded with
        // lines of two and three fields finishes with three.
        if (fields.size() > FColCount)
            SetColCount(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            FCells[i][c] = fields[c];
        widest = std::max<int>(widest, fields.size());
    }
    SetColCount(widest);
    viewport()->update();
}

void TSortGrid::SaveToStrings(QStringList& Lines, QChar Delimiter) const
{
    Lines.clear();
    // Fixed rows and columns are written too, and empty cells keep their delimiters: a row of
    // three columns with text only in the first becomes "A||", which SplitCells reads back as
    // three cells.
    for (int r = 0; r < FRowCount; ++r) {
        QString line;
        for (int c = 0; c < FColCount; ++c) {
            if (c > 0)
                line += Delimiter;
            line += FCells[r][c];
        }
        Lines.append(line);
    }
}

bool TSortGrid::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Line ends as every text file of the program reads them.
    QStringList lines;
    for (const std::string& line :
        SplitTextLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        lines.append(ToQString(line));
    LoadFromStrings(lines, FItemDelimiter);
    return true;
}

bool TSortGrid::SaveToFile(const QString& FileName) const
{
    QStringList lines;
    SaveToStrings(lines, FItemDelimiter);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous file in place and makes commit return false.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // 8-bit text as the rest of the program writes it: a character beyond
    // Latin-1 is kept as its UTF-8 bytes, never turned into '?'.
    for (const QString& line : lines) {
        const std::string bytes = FromQString(line);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.write("\n");
    }
    return file.commit();
}

// Takes the always-shown editor away while rows or columns are rearranged, and tells the caller
// whether ResumeEditor has to bring it back. Calls nest: when InsertRow has paused, the MoveRow
// inside it finds the option already off and gets false, so the outermost caller alone restores
// it.
bool TSortGrid::PauseEditor()
{
    if (!(FOptions & goAlwaysShowEditor))
        return false;
    FOptions &= ~goAlwaysShowEditor;
    HideEditor();
    return true;
}

void TSortGrid::ResumeEditor(bool Paused)
{
    if (!Paused)
        return;
    // The option is restored even when editing is off, but the editor itself reappears only with
    // goEditing.
    FOptions |= goAlwaysShowEditor;
    if (FOptions & goEditing)
        ShowEditor();
}

void TSortGrid::InsertRow(int Row)
{
    if (Row < 0 || Row > FRowCount)
        return;
    const bool paused = PauseEditor();
    // The new row is added at the end and then moved into place, which carries heights, current
    // row and anchor along. A Row equal to the old count is allowed and appends; the move then has
    // nothing to do.
    SetRowCount(FRowCount + 1);
    MoveRow(FRowCount - 1, Row);
    // An inserted data row becomes the current one. For a fixed row the current cell just follows
    // its data, as MoveRow arranged.
    if (Row >= FFixedRows && Row < FRowCount)
        MoveCurrent(FCurrentCol, Row, true, true, false);
    ResumeEditor(paused);
    if (OnRowInsert)
        OnRowInsert(this, Row);
}

void TSortGrid::InsertColumn(int Col)
{
    if (Col < 0 || Col > FColCount)
        return;
    const bool paused = PauseEditor();
    // Works as InsertRow does: append, move into place, then make the column current unless it is
    // a fixed one.
    SetColCount(FColCount + 1);
    MoveColumn(FColCount - 1, Col);
    if (Col >= FFixedCols && Col < FColCount)
        MoveCurrent(Col, FCurrentRow, true, true, false);
    ResumeEditor(paused);
    if (OnColumnInsert)
        OnColumnInsert(this, Col);
}

void TSortGrid::DeleteRow(int Row)
{
    // The last remaining row cannot be deleted.
    if (Row < 0 || Row >= FRowCount || FRowCount <= 1)
        return;
    const bool paused = PauseEditor();
    for (QString& cell : FCells[Row])
        cell.clear();
    // Moving the row to the end first lets the count shrink by one while the rows below it close
    // up in order. OnRowDelete is called after that, so its Row is the index the deleted row used
    // to have.
    MoveRow(Row, FRowCount - 1);
    SetRowCount(FRowCount - 1);
    ResumeEditor(paused);
    if (OnRowDelete)
        OnRowDelete(this, Row);
}

void TSortGrid::DeleteColumn(int Col)
{
    if (Col < 0 || Col >= FColCount || FColCount <= 1)
        return;
    const bool paused = PauseEditor();
    // Cells are stored row by row, so the column has to be emptied in each row before it is moved
    // to the end and cut off.
    for (auto& row : FCells)
        row[Col].clear();
    MoveColumn(Col, FColCount - 1);
    SetColCount(FColCount - 1);
    ResumeEditor(paused);
    if (OnColumnDelete)
        OnColumnDelete(this, Col);
}

namespace {

template <typename T> void MoveItem(std::vector<T>& v, int From, int To)
{
    // Rotating shifts the items in between by one place and keeps their order: in A B C D, moving
    // 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    if (From < To)
        std::rotate(v.begin() + From, v.begin() + From + 1, v.begin() + To + 1);
    else
        std::rotate(v.begin() + To, v.begin() + From, v.begin() + From + 1);
}

// Where an index ends up when the item at From moves to To.
int Adjusted(int Index, int From, int To)
{
    // Must match the rotation in MoveItem. For a move from 1 to 3, index 1 becomes 3, 2 becomes 1,
    // 3 becomes 2, and 4 stays.
    if (Index == From)
        return To;
    if (From < To && Index > From && Index <= To)
        return Index - 1;
    if (To < From && Index >= To && Index < From)
        return Index + 1;
    return Index;
}

} // namespace

void TSortGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= FRowCount || ToIndex < 0 || ToIndex >= FRowCount || FromIndex == ToIndex)
        return;
    const bool paused = PauseEditor();
    MoveItem(FCells, FromIndex, ToIndex);
    MoveItem(FRowHeights, FromIndex, ToIndex);
    // The current row and the anchor follow their data but are kept out of the fixed rows: with
    // one fixed row, moving current row 1 to 0 would put it at 0, and it is raised back to 1. The
    // inner min covers a grid made up of fixed rows alone.
    FCurrentRow = std::max(Adjusted(FCurrentRow, FromIndex, ToIndex), std::min(FFixedRows, FRowCount - 1));
    FAnchorRow = std::max(Adjusted(FAnchorRow, FromIndex, ToIndex), std::min(FFixedRows, FRowCount - 1));
    LayoutChanged();
    ResumeEditor(paused);
}

void TSortGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= FColCount || ToIndex < 0 || ToIndex >= FColCount || FromIndex == ToIndex)
        return;
    const bool paused = PauseEditor();
    // Each row is a vector of its own and needs the same rotation; the widths must follow, or
    // columns would swap sizes.
    for (auto& row : FCells)
        MoveItem(row, FromIndex, ToIndex);
    MoveItem(FColWidths, FromIndex, ToIndex);
    FCurrentCol = std::max(Adjusted(FCurrentCol, FromIndex, ToIndex), std::min(FFixedCols, FColCount - 1));
    FAnchorCol = std::max(Adjusted(FAnchorCol, FromIndex, ToIndex), std::min(FFixedCols, FColCount - 1));
    LayoutChanged();
    ResumeEditor(paused);
}

void TSortGrid::SwapRows(int A, int B)
{
    if (A == B)
        return;
    if (A > B)
        std::swap(A, B);
    // Moving B up to A pushes the old A to A + 1, from where it goes down to B. Swapping 1 and 3
    // in 0 1 2 3 gives 0 3 1 2 and then 0 3 2 1. This depends on A being the smaller index. For
    // neighbours the second move has equal indices and does nothing.
    MoveRow(B, A);
    MoveRow(A + 1, B);
}

void TSortGrid::SwapColumns(int A, int B)
{
    if (A == B)
        return;
    if (A > B)
        std::swap(A, B);
    MoveColumn(B, A);
    MoveColumn(A + 1, B);
}

bool TSortGrid::FindText(const QString& Text, int& Col, int& Row) const
{
    // Searches column by column, fixed cells included, for a cell whose whole text matches
    // regardless of case. Col and Row are left untouched when nothing is found.
    for (int c = 0; c < FColCount; ++c)
        for (int r = 0; r < FRowCount; ++r)
            if (FCells[r][c].compare(Text, Qt::CaseInsensitive) == 0) {
                Col = c;
                Row = r;
                return true;
            }
    return false;
}

// ---------------------------------------------------------------- sorting

TSortStyle TSortGrid::DetectSortStyle(int Col)
{
    QStringList texts;
    for (int r = FFixedRows; r < FRowCount; ++r)
        texts.append(Cells(Col, r));
    return DetectTextsSortStyle(texts);
}

void TSortGrid::SortByColumn(int Col, TSortOptions SortOptions)
{
    // Sorting is refused while the editor is open, because the rows would move away beneath it,
    // and a single data row needs no sorting.
    if (FEditorShown || FRowCount - FFixedRows < 2 || Col < 0 || Col >= FColCount)
        return;
    // The handler runs before the automatic style is resolved, so it can still be given
    // sortAutomatic.
    if (OnBeginSort)
        OnBeginSort(this, Col, SortOptions);
    if (SortOptions.SortStyle == sortAutomatic)
        SortOptions.SortStyle = DetectSortStyle(Col);
    SortColumn(Col, SortOptions);
    if (OnEndSort)
        OnEndSort(this, Col);
}

void TSortGrid::SortColumn(int Col, TSortOptions& SortOptions)
{
    if (Col < 0 || Col >= FColCount || FRowCount - FFixedRows < 1)
        return;
    std::vector<TSortEntry> entries;
    entries.reserve(FRowCount - FFixedRows);
    // The upper-cased text serves only as the sort key; the cells keep their spelling. A custom
    // CompareProc receives these folded texts as well unless CaseSensitive is set.
    for (int r = FFixedRows; r < FRowCount; ++r)
        entries.push_back({SortOptions.CaseSensitive ? FCells[r][Col] : FCells[r][Col].toUpper(), r});
    SortEntries(entries, SortOptions);

    std::vector<std::vector<QString>> cells(FCells.size());
    std::vector<int> heights(FRowHeights);
    // The new table starts out empty, so the fixed rows have to be carried over explicitly; the
    // heights began as a copy and already have theirs.
    for (int r = 0; r < FFixedRows; ++r)
        cells[r] = std::move(FCells[r]);
    int current = FCurrentRow, anchor = FAnchorRow;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int from = entries[i].Row, to = FFixedRows + int(i);
        cells[to] = std::move(FCells[from]);
        heights[to] = FRowHeights[from];
        // The comparison is with the member and not with the local, which may already hold a new
        // position that a later entry's old row would match by accident.
        if (FCurrentRow == from)
            current = to;
        if (FAnchorRow == from)
            anchor = to;
    }
    FCells = std::move(cells);
    FRowHeights = std::move(heights);
    FCurrentRow = current;
    FAnchorRow = anchor;
    // The entries are kept for RestoreOrder: position i tells which row its data came from. With
    // one fixed row and the texts C, A, B, the sorted entries hold rows 2, 3, 1. Another sort
    // replaces the list, so one step back is all that can be restored.
    FOrderList = std::move(entries);
    LayoutChanged();
}

bool TSortGrid::OrderListValid() const
{
    if (FOrderList.empty() || int(FOrderList.size()) != FRowCount - FFixedRows)
        return false;
    // The rows must still be a rearrangement of the data rows (the fixed rows may have changed).
    std::vector<bool> seen(FRowCount, false);
    for (const TSortEntry& e : FOrderList) {
        // With the right number of entries, each in range and none repeated, every data row is
        // named once. A repeated row would make RestoreOrder write one target twice and leave
        // another empty.
        if (e.Row < FFixedRows || e.Row >= FRowCount || seen[e.Row])
            return false;
        seen[e.Row] = true;
    }
    return true;
}

void TSortGrid::RestoreOrder()
{
    // A list that no longer fits is discarded and the rows stay in their present order.
    if (!OrderListValid()) {
        FOrderList.clear();
        return;
    }
    std::vector<std::vector<QString>> cells(FCells.size());
    std::vector<int> heights(FRowHeights);
    for (int r = 0; r < FFixedRows; ++r)
        cells[r] = std::move(FCells[r]);
    int current = FCurrentRow, anchor = FAnchorRow;
    for (size_t i = 0; i < FOrderList.size(); ++i) {
        // The reverse of SortColumn: the position in the list is now the source and the remembered
        // row the target.
        const int from = FFixedRows + int(i), to = FOrderList[i].Row;
        cells[to] = std::move(FCells[from]);
        heights[to] = FRowHeights[from];
        if (FCurrentRow == from)
            current = to;
        if (FAnchorRow == from)
            anchor = to;
    }
    FCells = std::move(cells);
    FRowHeights = std::move(heights);
    FCurrentRow = current;
    FAnchorRow = anchor;
    // Cleared once used, so a second call changes nothing.
    FOrderList.clear();
    LayoutChanged();
}

// ---------------------------------------------------------------- auto-sizing

void TSortGrid::AutoSizeCol(int Col)
{
    if (Col < 0 || Col >= FColCount)
        return;
    QFont current = font();
    QFontMetrics fm(current);
    const TGridRect sel = Selection();
    int widest = 0;
    TFormatOptions fmt;
    for (int r = 0; r < FRowCount; ++r) {
        TGridDrawState state = 0;
        if (sel.Contains(Col, r))
            state |= gdSelected;
        if (FInside && Col == FCurrentCol && r == FCurrentRow)
            state |= gdFocused;
        if (r < FFixedRows && Col < FFixedCols)
            state |= gdFixed;
        GetCellFormat(Col, r, state, fmt);
        // Metrics are rebuilt only when a cell's font differs from the previous one, as the format
        // callback may choose a font for each cell.
        if (fmt.Font != current) {
            current = fmt.Font;
            fm = QFontMetrics(current);
        }
        const QString& text = FCells[r][Col];
        if (!text.isEmpty())
            widest = std::max(widest, fm.horizontalAdvance(text));
    }
    // The width of an x is added as a margin, measured in the font of the last row visited; a
    // column without text ends up just that wide.
    SetColWidths(Col, widest + fm.horizontalAdvance(QLatin1Char('x')));
}

void TSortGrid::AutoSizeColumns(bool IncludeFixed, int Extra)
{
    for (int c = IncludeFixed ? 0 : FFixedCols; c < FColCount; ++c) {
        AutoSizeCol(c);
        // Extra is added to the width just measured, so repeated calls do not make the columns
        // grow.
        if (Extra != 0)
            SetColWidths(c, ColWidths(c) + Extra);
    }
}

// ---------------------------------------------------------------- validation

void TSortGrid::RememberCell()
{
    // Takes the snapshot against which ValidateCell later compares: position, text and edit flag
    // belong together.
    FRememberedCol = FCurrentCol;
    FRememberedRow = FCurrentRow;
    FRememberedText = Cells(FCurrentCol, FCurrentRow);
    FRememberedEditChanged = FEditChanged;
}

void TSortGrid::ValidateCell()
{
    const int c = FRememberedCol, r = FRememberedRow;
    // The remembered cell may have disappeared since, for example when its row was deleted.
    if (c >= 0 && c < FColCount && r >= 0 && r < FRowCount) {
        const QString present = FCells[r][c];
        // Unchanged text is not put to the handler at all.
        if (present != FRememberedText) {
            QString value = present;
            bool valid = true;
            // The handler works on a copy and may alter it; without a handler any change is
            // accepted.
            if (OnCellValidate)
                OnCellValidate(this, c, r, value, valid);
            if (valid) {
                if (value != present)
                    SetCells(c, r, value);
            } else {
                // On refusal the handler's own replacement is used if it supplied one, otherwise
                // the remembered text returns: 12 changed to 1x goes back to 12. The edit flag is
                // set back to its remembered state too.
                SetCells(c, r, value != present ? value : FRememberedText);
                FEditChanged = FRememberedEditChanged;
            }
        }
    }
    // The snapshot moves on to the cell that is current now, whatever the outcome, so the next
    // call checks that one.
    RememberCell();
}
