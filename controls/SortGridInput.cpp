// TSortGrid: what the person does to it (keys, mouse, focus) and the in-place editor.
#include "controls/SortGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

// ---------------------------------------------------------------- in-place editor

bool TSortGrid::EditorMode() const { return FEditorShown; }

void TSortGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else if (!(FOptions & goAlwaysShowEditor))
        HideEditor();
}

// Opens the editor on the current cell, or reloads and moves one already open. Initial replaces
// the cell's text: typing x on a cell holding abc leaves x.
void TSortGrid::ShowEditor(const QString* Initial)
{
    if (!(FOptions & goEditing) || FCurrentCol < FFixedCols || FCurrentRow < FFixedRows)
        return;
    if (!FEditor) {
        // The viewport as parent gives the editor the same coordinates as CellRect, and Qt deletes
        // it along with the viewport.
        FEditor = new QLineEdit(viewport());
        FEditor->setFrame(false);
        FEditor->installEventFilter(this);
        connect(FEditor, &QLineEdit::textEdited, this, [this](const QString& t) { EditorTextEdited(t); });
    }
    // PlaceEditor does nothing until this is set. Scrolling comes before placing so that the cell
    // has a rectangle.
    FEditorShown = true;
    ClampInView(FCurrentCol, FCurrentRow);
    FEditor->setFont(font());
    FEditor->setText(Initial ? *Initial : Cells(FCurrentCol, FCurrentRow));
    // setText called from code sends no textEdited, so the typed text is stored in the cell by
    // hand.
    if (Initial)
        EditorTextEdited(*Initial);
    PlaceEditor();
    FEditor->show();
    if (hasFocus())
        FEditor->setFocus();
}

void TSortGrid::HideEditor()
{
    if (!FEditorShown)
        return;
    FEditorShown = false;
    const bool hadFocus = FEditor->hasFocus();
    // The focus goes to the grid before hiding, since Qt passes the focus of a hidden widget on to
    // another one. The event filter then sees the grid as the new holder and does not treat this
    // as leaving.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    FEditor->hide();
    InvalidateCell(FCurrentCol, FCurrentRow);
}

void TSortGrid::PlaceEditor()
{
    if (!FEditorShown)
        return;
    const QRect r = CellRect(FCurrentCol, FCurrentRow);
    if (r.isEmpty())
        FEditor->setGeometry(-1000, -1000, 10, 10); // out of view, kept open
    else
        FEditor->setGeometry(r);
}

// Each change goes straight into the cell, so closing the editor needs no storing step.
// FEditChanged is set only when the text really differs.
void TSortGrid::EditorTextEdited(const QString& Text)
{
    if (FCurrentRow < FRowCount && FCurrentCol < FColCount && FCells[FCurrentRow][FCurrentCol] != Text) {
        FCells[FCurrentRow][FCurrentCol] = Text;
        FEditChanged = true;
    }
}

bool TSortGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FEditor)
        return QAbstractScrollArea::eventFilter(Watched, Event);
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        // These keys belong to the grid even while typing, and returning true keeps them from the
        // line edit. Left, Right, Home and End stay with the text cursor.
        case Qt::Key_PageDown: keyPressEvent(key); return true;
        case Qt::Key_Escape:
            // Escape takes back the typing since the editor opened.
            FEditor->setText(
                FRememberedCol == FCurrentCol && FRememberedRow == FCurrentRow ? FRememberedText : FEditor->text());
            // The remembered text is used only for the cell it was taken from. setText alone would
            // not reach the cell, so it is stored here.
            EditorTextEdited(FEditor->text());
            if (!(FOptions & goAlwaysShowEditor))
                HideEditor();
            return true;
        default: break;
        }
    } else if (Event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(Event);
        // Passing the focus to the grid or switching windows leaves FInside set, so neither counts
        // as leaving.
        if (focus->reason() != Qt::ActiveWindowFocusReason && QApplication::focusWidget() != this)
            Exiting();
    } else if (Event->type() == QEvent::FocusIn) {
        if (!FInside)
            Entering();
    }
    return QAbstractScrollArea::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- focus and clicks

void TSortGrid::Entering()
{
    FInside = true;
    RememberCell();
    InvalidateCell(FCurrentCol, FCurrentRow);
}

// Leaving the grid from its cells or its editor validates the cell and raises OnClick; when
// FInside is already clear, nothing happens.
void TSortGrid::Exiting()
{
    if (!FInside)
        return;
    DoClick();
    FInside = false;
    InvalidateCell(FCurrentCol, FCurrentRow);
}

void TSortGrid::DoClick()
{
    ValidateCell();
    if (OnClick)
        OnClick(this);
}

void TSortGrid::focusInEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    if (!FInside)
        Entering();
    else
        InvalidateCell(FCurrentCol, FCurrentRow);
}

void TSortGrid::focusOutEvent(QFocusEvent* Event)
{
    const bool toEditor = FEditor && QApplication::focusWidget() == FEditor;
    if (!toEditor && Event->reason() != Qt::ActiveWindowFocusReason)
        Exiting();
    QAbstractScrollArea::focusOutEvent(Event);
    InvalidateCell(FCurrentCol, FCurrentRow);
}

bool TSortGrid::focusNextPrevChild(bool Next)
{
    if (FOptions & goTabs)
        return false; // Tab moves between cells
    return QAbstractScrollArea::focusNextPrevChild(Next);
}

// ---------------------------------------------------------------- keys

void TSortGrid::keyPressEvent(QKeyEvent* Event)
{
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const int key = Event->key();

    // These keys keep the last unfixed row and column: with 5 rows and 1 fixed, deleting stops at
    // 2 rows. A refused key is still consumed.
    if (FExtendedKeys && !FEditorShown && ctrl && !(mods & Qt::AltModifier) &&
        (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        if (key == Qt::Key_Insert && !shift)
            InsertRow(FCurrentRow);
        else if (key == Qt::Key_Delete && !shift && FRowCount - FFixedRows > 1)
            DeleteRow(FCurrentRow);
        else if (key == Qt::Key_Insert && shift)
            InsertColumn(FCurrentCol);
        else if (key == Qt::Key_Delete && shift && FColCount - FFixedCols > 1)
            DeleteColumn(FCurrentCol);
        return;
    }

    // Movement keys: Shift stretches the selection when ranges are allowed.
    const bool rowSelect = FOptions & goRowSelect;
    // The targets may run out of range, because MoveCurrent clamps them: Page Up from row 3 with
    // 10 visible rows asks for row -7 and ends at the first unfixed row.
    int col = FCurrentCol, row = FCurrentRow;
    bool move = true;
    switch (key) {
    case Qt::Key_Up: row = ctrl ? FTopRow : row - 1; break;
    case Qt::Key_Down: row = ctrl ? FTopRow + std::max(1, VisibleRowCount()) - 1 : row + 1; break;
    case Qt::Key_PageUp: row -= std::max(1, VisibleRowCount()); break;
    case Qt::Key_PageDown: row += std::max(1, VisibleRowCount()); break;
    case Qt::Key_Left:
        // With whole rows selected the column cannot change, so Left and Right scroll instead.
        if (rowSelect) {
            SetLeftCol(FLeftCol - 1);
            return;
        }
        col -= 1;
        break;
    case Qt::Key_Right:
        if (rowSelect) {
            SetLeftCol(FLeftCol + 1);
            return;
        }
        col += 1;
        break;
    case Qt::Key_Home:
        if (ctrl || rowSelect)
            row = FFixedRows;
        if (!rowSelect)
            col = FFixedCols;
        break;
    case Qt::Key_End:
        if (ctrl || rowSelect)
            row = FRowCount - 1;
        if (!rowSelect)
            col = FColCount - 1;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(FOptions & goTabs)) {
            move = false;
            break;
        }
        // Tab runs through the unfixed cells row by row: with 5 columns and 1 fixed, Tab from
        // column 4 in row 2 goes to column 1 in row 3.
        if (key == Qt::Key_Backtab || shift) {
            if (--col < FFixedCols) {
                col = FColCount - 1;
                --row;
            }
        } else if (++col >= FColCount) {
            col = FFixedCols;
            ++row;
        }
        // Clamping would turn a step past the last cell into a jump to the start of the last row,
        // so such a step is dropped here.
        if (row < FFixedRows || row >= FRowCount)
            return;
        break;
    default: move = false;
    }
    if (move) {
        const bool stretch = shift && key != Qt::Key_Tab && key != Qt::Key_Backtab;
        MoveCurrent(col, row, !stretch, true);
        return;
    }

    if (key == Qt::Key_F2 && !mods) {
        ShowEditor();
        return;
    }

    const QString text = Event->text();
    // The Delete key brings the character DEL (127) with it; it is no typing.
    if (text.size() != 1 || text[0].unicode() == 127 || (mods & (Qt::ControlModifier | Qt::AltModifier))) {
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    QChar ch = text[0];
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ch = QLatin1Char('\r');
    // The handler comes before the key takes effect, so it can replace the character as well as
    // swallow it. What follows tests ch and no longer key.
    if (OnKeyPress)
        OnKeyPress(this, ch);
    if (ch.isNull())
        return;
    if (ch == QLatin1Char('\r')) {
        DoClick(); // Enter validates the cell left behind
        if ((FOptions & goEditing) && !(FOptions & goAlwaysShowEditor)) {
            if (FEditorShown)
                HideEditor();
            else
                ShowEditor();
        }
        return;
    }
    // Codes below 32 are control characters such as Backspace and Escape, which must not open the
    // editor as text.
    if (ch.unicode() >= 32 && (FOptions & goEditing)) {
        const QString typed(ch);
        if (FEditorShown)
            FEditor->insert(typed); // typing that reached the grid belongs to its editor
        else
            ShowEditor(&typed);
        return;
    }
    QAbstractScrollArea::keyPressEvent(Event);
}

// ---------------------------------------------------------------- mouse

int TSortGrid::ColumnBorderAt(int X, int Y) const
{
    if (!(FOptions & goColSizing) || Y < 0 || Y >= FixedHeight())
        return -1;
    int x = 0;
    for (int c = 0; c < FColCount; ++c) {
        // After the fixed columns the view continues with FLeftCol, so columns scrolled away are
        // skipped. FLeftCol must not lie below FFixedCols, or columns would be counted twice.
        if (c == FFixedCols)
            c = FLeftCol;
        if (c >= FColCount)
            break;
        x += FColWidths[c] + LineWidthV();
        // Two pixels on either side count: a first column 64 wide with a line of 1 ends at 65 and
        // is caught from 63 to 67. The leftmost match wins.
        if (std::abs(X - x) <= 2)
            return c;
        if (x > X + 2)
            break;
    }
    return -1;
}

void TSortGrid::mousePressEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) {
        const int border = ColumnBorderAt(pos.x(), pos.y());
        if (border >= 0) {
            FSizingCol = border;
            FSizingStart = pos.x();
            FSizingWidth = FColWidths[border];
        } else {
            int c, r;
            if (MouseToCell(pos.x(), pos.y(), c, r) && c >= FFixedCols && r >= FFixedRows) {
                const bool stretch = (Event->modifiers() & Qt::ShiftModifier) && (FOptions & goRangeSelect);
                if (FEditorShown && (c != FCurrentCol || r != FCurrentRow) && !(FOptions & goAlwaysShowEditor))
                    HideEditor();
                MoveCurrent(c, r, !stretch, true);
                FSelecting = true;
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Event);
}

void TSortGrid::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    if (FSizingCol >= 0) {
        // The width follows the whole distance from the press: with start 100 and width 64, the
        // mouse at 130 gives 94, and at 20 gives -16, raised to 0.
        SetColWidths(FSizingCol, std::max(0, FSizingWidth + pos.x() - FSizingStart));
        return;
    }
    if (FSelecting && (FOptions & goRangeSelect) && (Event->buttons() & Qt::LeftButton)) {
        int c, r;
        // The current cell is left out so that OnSelectCell is not asked again at every pixel. The
        // anchor stays, so the range grows from the pressed cell.
        if (MouseToCell(pos.x(), pos.y(), c, r) && c >= FFixedCols && r >= FFixedRows &&
            (c != FCurrentCol || r != FCurrentRow))
            MoveCurrent(c, r, false, true);
        return;
    }
    viewport()->setCursor(ColumnBorderAt(pos.x(), pos.y()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

bool TSortGrid::ClickSortAt(QMouseEvent* Event)
{
    const bool rightButton = Event->button() == Qt::RightButton;
    // On release, buttons() lists the buttons still held, so holding a second one cancels the
    // sort, as does a column drag.
    if (!hasFocus() || !FClickSorting || FSizingCol >= 0 || FFixedRows < 1 ||
        (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ||
        Event->buttons() != Qt::NoButton || (Event->button() != Qt::LeftButton && !rightButton))
        return false;
    const QPoint pos = Event->position().toPoint();
    int c, r;
    if (!MouseToCell(pos.x(), pos.y(), c, r) || r >= FFixedRows)
        return false;
    TSortOptions options;
    options.SortStyle = sortAutomatic;
    options.SortDirection = rightButton ? sortDescending : sortAscending;
    options.CaseSensitive = true;
    if (OnClickSort)
        OnClickSort(this, c, r, options);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SortByColumn(c, options);
    QApplication::restoreOverrideCursor();
    return true;
}

void TSortGrid::mouseReleaseEvent(QMouseEvent* Event)
{
    // Must run before FSizingCol is reset, or letting go of a dragged column line would also sort.
    ClickSortAt(Event);
    const bool wasSelecting = FSelecting;
    FSizingCol = -1;
    FSelecting = false;
    if (OnMouseUp)
        OnMouseUp(this, Event);
    // OnClick follows only a press that began on an unfixed cell, and comes after OnMouseUp.
    if (wasSelecting && Event->button() == Qt::LeftButton)
        DoClick();
}

void TSortGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt sends this event in place of the second press, so the press handling is run here to
    // select the cell.
    mousePressEvent(Event);
    if (Event->button() != Qt::LeftButton)
        return;
    int c, r;
    const QPoint pos = Event->position().toPoint();
    if (!MouseToCell(pos.x(), pos.y(), c, r))
        return;
    if (OnDblClick)
        OnDblClick(this);
    // Compared after the handler, which may have moved the current cell. A fixed cell does not
    // match and opens no editor.
    if ((FOptions & goEditing) && c == FCurrentCol && r == FCurrentRow)
        ShowEditor();
}
