#include "bridge/TextLineList.h"
#include "bridge/TextBridge.h"
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

// Applies the pending work a moment after it was queued and before the
// control takes input. Not on paint: the repaint that a flush causes would
// flush the next single line, and so on, one paint per line.
class TLineFlusher : public QObject {
public:
    explicit TLineFlusher(const TTextLineList* list) : FList(list)
    {
        FTimer.setSingleShot(true);
        FTimer.setInterval(TTextLineList::FlushDelayMs);
        connect(&FTimer, &QTimer::timeout, this, [this] { FList->Flush(); });
    }
    void Schedule()
    {
        if (!FTimer.isActive())
            FTimer.start();
    }
    void Watch(QPlainTextEdit* edit)
    {
        edit->installEventFilter(this);
        edit->viewport()->installEventFilter(this);
        // Text replaced by someone else: the lines read refer to the old text.
        connect(edit->document(), &QTextDocument::contentsChange, this, [this] {
            if (!FList->FEditing)
                FList->FRemoved = 0;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop: FList->Flush(); break;
        default: break;
        }
        return false;
    }

private:
    const TTextLineList* FList;
    QTimer FTimer;
};

namespace {

// Every live list, for FlushAll; lists live on the GUI thread only.
std::vector<const TTextLineList*>& LiveLists()
{
    static std::vector<const TTextLineList*> lists;
    return lists;
}

// An edit of the list's own, kept off the undo stack: output and consumed
// input are not the user's typing, and keeping 10,000 printer lines undoable
// would cost memory and time for nothing.
class TOwnEdit {
public:
    TOwnEdit(QTextDocument* doc, bool& editing) : FDoc(doc), FEditing(editing), FWasEnabled(doc->isUndoRedoEnabled())
    {
        FEditing = true;
        FDoc->setUndoRedoEnabled(false);
    }
    ~TOwnEdit()
    {
        FDoc->setUndoRedoEnabled(FWasEnabled);
        FEditing = false;
    }

private:
    QTextDocument* FDoc;
    bool& FEditing;
    bool FWasEnabled;
};

} // namespace

TTextLineList::TTextLineList(QPlainTextEdit* edit) : FEdit(edit), FFlusher(std::make_unique<TLineFlusher>(this))
{
    if (edit)
        FFlusher->Watch(edit);
    LiveLists().push_back(this);
}

TTextLineList::~TTextLineList()
{
    std::erase(LiveLists(), this);
    Flush();
}

void TTextLineList::FlushAll()
{
    for (const TTextLineList* list : LiveLists())
        list->Flush();
}

void TTextLineList::Flush() const
{
    FlushRemovals();
    FlushAppends();
}

void TTextLineList::FlushRemovals() const
{
    if (FRemoved == 0 || !FEdit)
        return;
    QTextDocument* doc = FEdit->document();
    TOwnEdit own(doc, FEditing);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, FRemoved))
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    FRemoved = 0;
}

void TTextLineList::FlushAppends() const
{
    if (FPending.isEmpty())
        return;
    QString text;
    text.swap(FPending);
    FPendingCount = 0;
    if (!FEdit)
        return;
    QTextDocument* doc = FEdit->document();
    TOwnEdit own(doc, FEditing);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // Every line is kept terminated, so that the empty last block is never a
    // record and an empty line can be written to an empty control; a last
    // line the person typed without a break gets one first.
    if (doc->lastBlock().length() > 1)
        text.prepend(QChar::ParagraphSeparator);
    cursor.insertText(text);
}

int TTextLineList::DocumentCount() const
{
    if (!FEdit)
        return 0;
    const QTextDocument* doc = FEdit->document();
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

int TTextLineList::Count() const
{
    // Counted without a flush: an output device with a line limit asks at every OUT.
    return DocumentCount() + FPendingCount - FRemoved;
}

std::string TTextLineList::Line(int i) const
{
    FlushAppends();
    if (!FEdit || i < 0 || i >= DocumentCount() - FRemoved)
        return std::string();
    return FromQString(FEdit->document()->findBlockByNumber(i + FRemoved).text());
}

void TTextLineList::Append(const std::string& line)
{
    if (!FEdit)
        return;
    FPending += ToQString(line);
    FPending += QChar::ParagraphSeparator;
    ++FPendingCount;
    FFlusher->Schedule();
}

void TTextLineList::RemoveFirst()
{
    if (Count() == 0)
        return;
    ++FRemoved;
    FFlusher->Schedule();
}

void TTextLineList::Clear() { Assign({}); }

void TTextLineList::Assign(const std::vector<std::string>& lines)
{
    FPending.clear();
    FPendingCount = 0;
    FRemoved = 0;
    if (!FEdit)
        return;
    // No break after the last line, so the tab shows no empty line below the
    // records; an empty last record needs its break to stay a record.
    QString text;
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            text += QChar::ParagraphSeparator;
        text += ToQString(line);
    }
    if (!lines.empty() && lines.back().empty())
        text += QChar::ParagraphSeparator;
    QTextDocument* doc = FEdit->document();
    TOwnEdit own(doc, FEditing);
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}
