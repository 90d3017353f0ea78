/*
 * Shows and edits the lines of a TLineStore directly, keeping no text of its own apart from undo
 * records. Keys and mouse end in SetCaret, which moves the caret, or in Insert, which replaces the
 * selection between FAnchor and FCaret in the store and records the change. Changes made in the
 * store by others come through OnChange to StoreChanged, which drops the undo records and brings
 * caret and anchor back into range. Positions count characters, while painting, scrolling and the
 * mouse use shown columns with tabs expanded. The store must outlive the view.
 */
#include "controls/LinesEdit.h"
#include "bridge/TextBridge.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cctype>

namespace {

constexpr int TabStop = 8;

// The column a character index of the line is shown at, tabs expanded.
int ShownColumn(const std::string& Line, int Index)
{
    // A tab moves to the next multiple of 8 and by at least one column: from column 2 to 8, from
    // column 8 to 16.
    int column = 0;
    for (int i = 0; i < Index && i < static_cast<int>(Line.size()); ++i)
        column = Line[static_cast<size_t>(i)] == '\t' ? (column / TabStop + 1) * TabStop : column + 1;
    return column;
}

// The character index nearest to a shown column.
int IndexAtColumn(const std::string& Line, int Column)
{
    int column = 0;
    for (int i = 0; i < static_cast<int>(Line.size()); ++i) {
        const int next = Line[static_cast<size_t>(i)] == '\t' ? (column / TabStop + 1) * TabStop : column + 1;
        // The middle of the character decides. A tab from column 0 to 8 has its middle at (0 + 8 +
        // 1) / 2 = 4, so columns 0 to 3 give the tab's own index and 4 to 7 the index after it. A
        // plain character covers just its own column.
        if (Column < (column + next + 1) / 2)
            return i;
        column = next;
    }
    return static_cast<int>(Line.size());
}

// Must expand tabs by the same rule as ShownColumn, since caret and selection are placed with that
// function over the text made here.
QString Shown(const std::string& Line)
{
    QString text;
    int column = 0;
    const QString chars = ToQString(Line);
    for (QChar c : chars) {
        if (c == QLatin1Char('\t')) {
            const int next = (column / TabStop + 1) * TabStop;
            text += QString(next - column, QLatin1Char(' '));
            column = next;
        } else {
            text += c;
            ++column;
        }
    }
    return text;
}

// Where text inserted at From ends.
TLinePos EndOf(TLinePos From, const std::string& Text)
{
    const size_t lastBreak = Text.rfind('\n');
    if (lastBreak == std::string::npos)
        return {From.Line, From.Column + static_cast<int>(Text.size())};
    return {From.Line + static_cast<int>(std::count(Text.begin(), Text.end(), '\n')),
        static_cast<int>(Text.size() - lastBreak - 1)};
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

} // namespace

TLinesEdit::TLinesEdit(TLineStore& Store, QWidget* Parent) : QAbstractScrollArea(Parent), FStore(Store)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    FStore.OnChange = [this](TLineStore::TChange change) { StoreChanged(change); };
    UpdateScrollBars();
}

// The callback holds this view's address; left in place, the store would call into a destroyed
// object at its next change.
TLinesEdit::~TLinesEdit() { FStore.OnChange = nullptr; }

QString TLinesEdit::toPlainText() const { return ToQString(FStore.AllText()); }

void TLinesEdit::setPlainText(const QString& Text) { FStore.SetAllText(FromQString(Text)); }

QString TLinesEdit::selectedText() const { return ToQString(FStore.Text(FAnchor, FCaret)); }

void TLinesEdit::SetCaret(TLinePos Pos, bool Select)
{
    const bool had = hasSelection();
    FCaret = FStore.Clamp(Pos);
    if (!Select)
        FAnchor = FCaret;
    FTyping = false;
    FCaretShown = true;
    EnsureCaretVisible();
    viewport()->update();
    SelectionMoved(had);
}

// Callers take hasSelection() before they move caret or anchor and pass it here. copyAvailable
// goes out when the answer changed, selectionChanged when a selection existed before or exists
// now; a bare caret moving sends neither.
void TLinesEdit::SelectionMoved(bool HadSelection)
{
    const bool has = hasSelection();
    if (has != HadSelection)
        emit copyAvailable(has);
    if (has || HadSelection)
        emit selectionChanged();
}

void TLinesEdit::selectAll()
{
    const int last = FStore.TextLines() - 1;
    const bool had = hasSelection();
    FAnchor = {0, 0};
    FCaret = {last, static_cast<int>(FStore.TextLine(last).size())};
    FTyping = false;
    viewport()->update();
    SelectionMoved(had);
}

void TLinesEdit::copy()
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void TLinesEdit::cut()
{
    if (!hasSelection())
        return;
    copy();
    Insert(std::string());
}

void TLinesEdit::paste()
{
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // The pair goes first: if single "\r" were replaced before it, "a\r\nb" would get two breaks
    // with an empty line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Insert(FromQString(text));
}

void TLinesEdit::undo()
{
    if (FUndo.empty())
        return;
    const TEdit edit = std::move(FUndo.back());
    FUndo.pop_back();
    const bool had = hasSelection();
    // The record holds no end, so it is worked out from the start and the inserted text. That
    // holds because records are undone in reverse order and changes from elsewhere clear them.
    FCaret = FAnchor = FStore.Replace(edit.From, EndOf(edit.From, edit.Inserted), edit.Removed);
    FTyping = false;
    EnsureCaretVisible();
    viewport()->update();
    SelectionMoved(had);
    if (FUndo.empty())
        emit undoAvailable(false);
    emit edited();
}

// An empty Text deletes the selection, which is how cut, Backspace and Delete work; with neither
// text nor selection nothing is recorded.
void TLinesEdit::Insert(const std::string& Text, bool Typed)
{
    const bool had = hasSelection();
    const TLinePos from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
    if (from == to && Text.empty())
        return;
    std::string removed = FStore.Text(from, to);
    const bool wasEmpty = FUndo.empty();
    const TLinePos end = FStore.Replace(from, to, Text);
    // Characters typed one after another are undone together, as a word.
    if (Typed && FTyping && removed.empty() && !FUndo.empty() &&
        EndOf(FUndo.back().From, FUndo.back().Inserted) == from)
        FUndo.back().Inserted += Text;
    else
        FUndo.push_back({from, std::move(removed), Text});
    // Lets the next typed character join this record. With "a" recorded at column 0 and "b" typed
    // at column 1, the recorded text ends where the new one starts, so the record grows to "ab". A
    // character typed over a selection opens a record that keeps the removed text, and those that
    // follow join it.
    FTyping = Typed;
    FCaret = FAnchor = end;
    FCaretShown = true;
    EnsureCaretVisible();
    viewport()->update();
    SelectionMoved(had);
    if (wasEmpty)
        emit undoAvailable(true);
    emit edited();
}

void TLinesEdit::ClearUndo()
{
    FTyping = false;
    if (FUndo.empty())
        return;
    FUndo.clear();
    emit undoAvailable(false);
}

void TLinesEdit::StoreChanged(TLineStore::TChange Change)
{
    const bool had = hasSelection();
    switch (Change) {
    case TLineStore::lcEdited: return; // the view's own edit: Insert and undo see to the rest
    case TLineStore::lcAppended: ClearUndo(); break;
    case TLineStore::lcRemovedFirst:
        ClearUndo();
        for (TLinePos* p : {&FCaret, &FAnchor})
            *p = p->Line == 0 ? TLinePos{} : TLinePos{p->Line - 1, p->Column};
        break;
    case TLineStore::lcReset:
        ClearUndo();
        FCaret = FAnchor = {};
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
        break;
    }
    FCaret = FStore.Clamp(FCaret);
    FAnchor = FStore.Clamp(FAnchor);
    // A device writes line by line: the scroll bars follow once the run lets the window catch up.
    if (!FRangesQueued) {
        // However many changes arrive before the event loop runs, one call is queued. With this
        // view as its context, Qt drops the call if the view is destroyed first.
        FRangesQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FRangesQueued = false;
                UpdateScrollBars();
            },
            Qt::QueuedConnection);
    }
    viewport()->update();
    SelectionMoved(had);
}

int TLinesEdit::Rows() const
{
    const int lines = FStore.TextLines();
    // The empty line after a final break is no row unless the caret stands on it: "a\nb\n" has 3
    // text lines but 2 rows, or 3 while the caret is on the last. An empty text still has one row.
    return lines > 1 && FStore.TextLine(lines - 1).empty() && FCaret.Line != lines - 1 ? lines - 1 : lines;
}

int TLinesEdit::LineHeight() const { return std::max(1, fontMetrics().height()); }

// Caret and selection are placed at column times this width, while a line is drawn as one string,
// so they line up in a fixed-pitch font. The minimum of 1 here and in LineHeight prevents division
// by zero.
int TLinesEdit::CharWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))); }

int TLinesEdit::PageLines() const { return std::max(1, viewport()->height() / LineHeight()); }

void TLinesEdit::UpdateScrollBars()
{
    const int page = PageLines();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, Rows() - page));
    const int columns = std::max(1, viewport()->width() / CharWidth());
    horizontalScrollBar()->setPageStep(columns);
    // The extra column leaves room for the caret behind the widest line.
    horizontalScrollBar()->setRange(0, std::max(0, FStore.Widest() + 1 - columns));
}

void TLinesEdit::EnsureCaretVisible()
{
    // The ranges come first because setValue() cuts a value to the range, and an edit may just
    // have added the caret's line.
    UpdateScrollBars();
    QScrollBar* v = verticalScrollBar();
    const int page = PageLines();
    if (FCaret.Line < v->value())
        v->setValue(FCaret.Line);
    else if (FCaret.Line >= v->value() + page)
        v->setValue(FCaret.Line - page + 1);
    QScrollBar* h = horizontalScrollBar();
    const int column = ShownColumn(FStore.TextLine(FCaret.Line), FCaret.Column);
    const int columns = std::max(1, viewport()->width() / CharWidth());
    if (column < h->value())
        h->setValue(column);
    else if (column >= h->value() + columns)
        h->setValue(column - columns + 1);
}

TLinePos TLinesEdit::PosAt(const QPoint& Point) const
{
    // A point above the view counts as its top line; a drag below it gives a line further down, to
    // which SetCaret then scrolls. TextLines() must be at least 1, or the bounds of clamp would
    // cross.
    const int line =
        std::clamp(verticalScrollBar()->value() + std::max(0, Point.y()) / LineHeight(), 0, FStore.TextLines() - 1);
    // The 2 is the left margin used in paintEvent. Half a character is added to reach the nearest
    // gap: at a width of 10, x = 16 gives (14 + 5) / 10 = 1 and x = 17 gives (15 + 5) / 10 = 2.
    const int column = horizontalScrollBar()->value() + (std::max(0, Point.x() - 2) + CharWidth() / 2) / CharWidth();
    return {line, IndexAtColumn(FStore.TextLine(line), column)};
}

void TLinesEdit::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.base());
    p.setFont(font());
    const int lh = LineHeight(), cw = CharWidth(), ascent = fontMetrics().ascent();
    const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
    const int x0 = 2 - left * cw;
    const TLinePos from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
    const int last = std::min(Rows(), top + viewport()->height() / lh + 2);
    for (int line = top; line < last; ++line) {
        const std::string& text = FStore.TextLine(line);
        const int y = (line - top) * lh;
        const QString shown = Shown(text);
        if (from != to && line >= from.Line && line <= to.Line) {
            const int a = line == from.Line ? ShownColumn(text, from.Column) : 0;
            // A selected line break shows as one selected blank.
            const int b = line == to.Line ? ShownColumn(text, to.Column) : static_cast<int>(shown.size()) + 1;
            const QRect band(x0 + a * cw, y, (b - a) * cw, lh);
            p.setPen(pal.color(QPalette::Text));
            p.drawText(x0, y + ascent, shown);
            p.fillRect(band, pal.highlight());
            p.setPen(pal.color(QPalette::HighlightedText));
            // The band covered the first drawing, so the selected part is drawn again over it. For
            // a selected break b lies one past the text, and mid() stops at the end.
            p.drawText(x0 + a * cw, y + ascent, shown.mid(a, b - a));
        } else {
            p.setPen(pal.color(QPalette::Text));
            p.drawText(x0, y + ascent, shown);
        }
    }
    if (hasFocus() && FCaretShown && FCaret.Line >= top && FCaret.Line < last) {
        const int x = x0 + ShownColumn(FStore.TextLine(FCaret.Line), FCaret.Column) * cw;
        p.fillRect(QRect(x, (FCaret.Line - top) * lh, 1, lh), pal.color(QPalette::Text));
    }
}

void TLinesEdit::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollBars();
}

void TLinesEdit::changeEvent(QEvent* Event)
{
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        UpdateScrollBars();
}

bool TLinesEdit::focusNextPrevChild(bool) { return false; } // Tab is a character here

void TLinesEdit::focusInEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    if (!FBlinkTimer)
        FBlinkTimer = startTimer(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    FCaretShown = true;
    viewport()->update();
}

void TLinesEdit::focusOutEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusOutEvent(Event);
    if (FBlinkTimer)
        killTimer(FBlinkTimer);
    FBlinkTimer = 0;
    viewport()->update();
}

void TLinesEdit::timerEvent(QTimerEvent* Event)
{
    if (Event->timerId() != FBlinkTimer)
        return QAbstractScrollArea::timerEvent(Event);
    FCaretShown = !FCaretShown;
    viewport()->update();
}

void TLinesEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->matches(QKeySequence::SelectAll))
        return selectAll();
    if (Event->matches(QKeySequence::Copy))
        return copy();
    if (Event->matches(QKeySequence::Cut))
        return cut();
    if (Event->matches(QKeySequence::Paste))
        return paste();
    if (Event->matches(QKeySequence::Undo))
        return undo();
    const bool shift = Event->modifiers() & Qt::ShiftModifier;
    const bool control = Event->modifiers() & Qt::ControlModifier;
    const int lines = FStore.TextLines();
    const auto lineLength = [this](int line) { return static_cast<int>(FStore.TextLine(line).size()); };
    TLinePos to = FCaret;
    switch (Event->key()) {
    case Qt::Key_Left:
        to = to.Column > 0 ? TLinePos{to.Line, to.Column - 1}
            : to.Line > 0  ? TLinePos{to.Line - 1, lineLength(to.Line - 1)}
                           : to;
        break;
    case Qt::Key_Right:
        to = to.Column < lineLength(to.Line) ? TLinePos{to.Line, to.Column + 1}
            : to.Line + 1 < lines            ? TLinePos{to.Line + 1, 0}
                                             : to;
        break;
    // The column may lie past the end of the new line; SetCaret clamps it.
    case Qt::Key_Up: to.Line = std::max(0, to.Line - 1); break;
    case Qt::Key_Down: to.Line = std::min(lines - 1, to.Line + 1); break;
    case Qt::Key_PageUp: to.Line = std::max(0, to.Line - PageLines()); break;
    case Qt::Key_PageDown: to.Line = std::min(lines - 1, to.Line + PageLines()); break;
    case Qt::Key_Home: to = control ? TLinePos{} : TLinePos{to.Line, 0}; break;
    case Qt::Key_End:
        to = control ? TLinePos{lines - 1, lineLength(lines - 1)} : TLinePos{to.Line, lineLength(to.Line)};
        break;
    case Qt::Key_Backspace:
        // Without a selection, a made-up Shift+Left selects the character or line break before the
        // caret, and Insert then removes it, joining two lines if it was a break. At the very
        // start nothing is selected and Insert returns at once.
        if (!hasSelection() && FCaret != TLinePos{}) {
            QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
            keyPressEvent(&left);
        }
        return Insert(std::string());
    case Qt::Key_Delete:
        if (!hasSelection()) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
            keyPressEvent(&right);
        }
        return Insert(std::string());
    case Qt::Key_Return:
    // Not marked as typed, so a line break is an undo step of its own.
    case Qt::Key_Enter: return Insert("\n");
    default: {
        const QString text = Event->text();
        const bool printable = !text.isEmpty() && (text[0].isPrint() || text[0] == QLatin1Char('\t'));
        if (printable && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return Insert(FromQString(text), true);
        // Ignoring the key passes it to the parent widget, which may have a use for a command key.
        Event->ignore();
        return;
    }
    }
    SetCaret(to, shift);
}

void TLinesEdit::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(Event);
    SetCaret(PosAt(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
}

void TLinesEdit::mouseMoveEvent(QMouseEvent* Event)
{
    if (Event->buttons() & Qt::LeftButton)
        SetCaret(PosAt(Event->position().toPoint()), true);
}

void TLinesEdit::mouseReleaseEvent(QMouseEvent* Event) { Event->setAccepted(Event->button() == Qt::LeftButton); }

void TLinesEdit::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(Event);
    const TLinePos at = PosAt(Event->position().toPoint());
    const std::string& line = FStore.TextLine(at.Line);
    // In "ADD X_1" a double click at index 5 gives a = 4 and b = 7, which selects "X_1". Away from
    // a word a and b stay equal and nothing is selected.
    int a = at.Column, b = at.Column;
    while (a > 0 && IsWordChar(line[static_cast<size_t>(a - 1)]))
        --a;
    while (b < static_cast<int>(line.size()) && IsWordChar(line[static_cast<size_t>(b)]))
        ++b;
    // The first call sets the anchor at the word's start, the second extends the selection from
    // it, so their order matters.
    SetCaret({at.Line, a});
    SetCaret({at.Line, b}, true);
}
