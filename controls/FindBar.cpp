/*
 * Searches and edits the document of a text control through that control's own cursor, so the
 * selection there is both the place a search starts from and the way a match is shown. FindNext,
 * FindPrevious and Replace lead to Find, which asks Search for a match, selects it and reports
 * through Say. ReplaceAll walks the document by itself instead. The control is held by a QPointer
 * and cast again at each access, so a deleted control gives a null document and counts as
 * read-only.
 */
#include "controls/FindBar.h"
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With Tab focus alone, a click leaves the focus in the field or text where the person was
// working, while the keyboard can still reach the button.
QToolButton* BarButton(const QString& Hint, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setAutoRaise(true);
    button->setToolTip(Hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

TFindBar::TFindBar(QAbstractScrollArea* Target, QWidget* Parent) : QFrame(Parent), FTarget(Target)
{
    setObjectName(QStringLiteral("FindBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    btnClose = BarButton(QStringLiteral("Close (Esc)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    auto* lblFind = new QLabel(QStringLiteral("F&ind:"), this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(edtFind);
    btnNext = BarButton(QStringLiteral("Find Next (Enter)"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setArrowType(Qt::DownArrow);
    btnPrevious = BarButton(QStringLiteral("Find Previous (Shift+Enter)"), this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setArrowType(Qt::UpArrow);
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkWholeWord = new QCheckBox(QStringLiteral("Whole w&ord"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    lblReplace = new QLabel(QStringLiteral("Re&place:"), this);
    edtReplace = new QLineEdit(this);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    lblReplace->setBuddy(edtReplace);
    btnReplace = new QPushButton(QStringLiteral("Repl&ace"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(QStringLiteral("Replace A&ll"), this);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));

    // The two fields start at the same place.
    const int labels = std::max(lblFind->sizeHint().width(), lblReplace->sizeHint().width());
    lblFind->setMinimumWidth(labels);
    lblReplace->setMinimumWidth(labels);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(btnClose);
    findRow->addWidget(lblFind);
    findRow->addWidget(edtFind, 1);
    findRow->addWidget(btnNext);
    findRow->addWidget(btnPrevious);
    findRow->addSpacing(6);
    findRow->addWidget(chkMatchCase);
    findRow->addWidget(chkWholeWord);
    findRow->addSpacing(6);
    findRow->addWidget(lblStatus, 1);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->addSpacing(btnClose->sizeHint().width() + findRow->spacing());
    replaceRow->addWidget(lblReplace);
    replaceRow->addWidget(edtReplace, 1);
    replaceRow->addWidget(btnReplace);
    replaceRow->addWidget(btnReplaceAll);
    replaceRow->addStretch(1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 3, 4, 3);
    rows->setSpacing(3);
    rows->addLayout(findRow);
    rows->addLayout(replaceRow);

    connect(btnClose, &QToolButton::clicked, this, &TFindBar::Close);
    connect(btnNext, &QToolButton::clicked, this, &TFindBar::FindNext);
    connect(btnPrevious, &QToolButton::clicked, this, &TFindBar::FindPrevious);
    connect(btnReplace, &QPushButton::clicked, this, &TFindBar::Replace);
    connect(btnReplaceAll, &QPushButton::clicked, this, &TFindBar::ReplaceAll);
    // Typing searches as it goes, from where the present match starts.
    connect(edtFind, &QLineEdit::textEdited, this, [this] {
        QTextCursor from = TargetCursor();
        // A search from a cursor with a selection begins behind it, so the cursor is first
        // collapsed to its start. With "ab" selected and "c" typed, the search begins at the "a"
        // again and can grow the match to "abc"; from the selection's end it would skip that
        // place.
        from.setPosition(from.selectionStart());
        bool wrapped = false;
        const QTextCursor found = FindText().isEmpty() ? QTextCursor() : Search(from, false, wrapped);
        Say(FindText().isEmpty() || !found.isNull() ? QString() : QStringLiteral("Not found"));
        if (!found.isNull())
            SetTargetCursor(found);
    });
    // The last message was about a search with the old options, so it goes; the new ones take
    // effect at the next search.
    for (QCheckBox* box : {chkMatchCase, chkWholeWord})
        connect(box, &QCheckBox::toggled, this, [this] { Say(QString()); });
    edtFind->installEventFilter(this);
    edtReplace->installEventFilter(this);
    hide();
}

QTextDocument* TFindBar::Document() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FTarget.data()))
        return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(FTarget.data()))
        return rich->document();
    return nullptr;
}

QTextCursor TFindBar::TargetCursor() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FTarget.data()))
        return plain->textCursor();
    if (auto* rich = qobject_cast<QTextEdit*>(FTarget.data()))
        return rich->textCursor();
    return QTextCursor();
}

void TFindBar::SetTargetCursor(const QTextCursor& Cursor)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FTarget.data())) {
        plain->setTextCursor(Cursor);
        plain->centerCursor();
    } else if (auto* rich = qobject_cast<QTextEdit*>(FTarget.data())) {
        rich->setTextCursor(Cursor);
        rich->ensureCursorVisible();
    }
}

bool TFindBar::ReadOnly() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FTarget.data()))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(FTarget.data()))
        return rich->isReadOnly();
    return true;
}

QString TFindBar::FindText() const { return edtFind->text(); }

// setText() does not emit textEdited, so setting the text from code starts no search and leaves
// the target's selection alone.
void TFindBar::SetFindText(const QString& Text)
{
    edtFind->setText(Text);
    Say(QString());
}

QTextDocument::FindFlags TFindBar::Flags() const
{
    QTextDocument::FindFlags flags;
    if (chkMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (chkWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

QString TFindBar::Status() const { return lblStatus->text(); }

void TFindBar::Say(const QString& Text)
{
    lblStatus->setText(Text);
    // A search that found nothing shows in the field too.
    const bool missed = Text == QLatin1String("Not found");
    // Starting from the application's palette each time removes the tint of an earlier miss. The
    // tint hangs on the exact words "Not found", so callers must pass them unchanged.
    QPalette palette = QApplication::palette(edtFind);
    if (missed)
        palette.setColor(QPalette::Base, QColor(255, 221, 221));
    edtFind->setPalette(palette);
}

bool TFindBar::Replacing() const { return isVisible() && edtReplace->isVisible(); }

void TFindBar::ShowFind() { ShowBar(false); }

void TFindBar::ShowReplace() { ShowBar(true); }

void TFindBar::ShowBar(bool Replace)
{
    const bool replace = Replace && !ReadOnly();
    for (QWidget* w : std::initializer_list<QWidget*>{lblReplace, edtReplace, btnReplace, btnReplaceAll})
        w->setVisible(replace);
    // A word or a few picked in one line is what the person wants to find.
    const QTextCursor cursor = TargetCursor();
    if (cursor.hasSelection()) {
        // selectedText() puts a paragraph separator where a line break was, so one in the text
        // means the selection spans lines, and the old find text stays.
        const QString picked = cursor.selectedText();
        if (!picked.contains(QChar::ParagraphSeparator))
            SetFindText(picked);
    }
    show();
    edtFind->setFocus(Qt::ShortcutFocusReason);
    edtFind->selectAll();
}

void TFindBar::Close()
{
    hide();
    Say(QString());
    if (FTarget)
        FTarget->setFocus(Qt::OtherFocusReason);
}

QTextCursor TFindBar::Search(const QTextCursor& From, bool Backward, bool& Wrapped) const
{
    Wrapped = false;
    QTextDocument* doc = Document();
    if (!doc)
        return QTextCursor();
    QTextDocument::FindFlags flags = Flags();
    if (Backward)
        flags |= QTextDocument::FindBackward;
    // The search starts behind a selected match, or before it when going backward, so repeated
    // calls step from match to match.
    QTextCursor found = doc->find(FindText(), From, flags);
    if (found.isNull()) {
        Wrapped = true;
        QTextCursor edge(doc);
        // The second pass covers the whole document, not just the part left out before. A lone
        // match that is already selected is therefore found again, with Wrapped set. When this
        // pass fails too, Wrapped is still true but the cursor is null, so callers test the cursor
        // first.
        edge.movePosition(Backward ? QTextCursor::End : QTextCursor::Start);
        found = doc->find(FindText(), edge, flags);
    }
    return found;
}

bool TFindBar::Find(bool Backward)
{
    if (FindText().isEmpty()) {
        ShowFind();
        return false;
    }
    bool wrapped = false;
    const QTextCursor found = Search(TargetCursor(), Backward, wrapped);
    if (found.isNull()) {
        Say(QStringLiteral("Not found"));
        QApplication::beep();
        return false;
    }
    SetTargetCursor(found);
    Say(wrapped ? Backward ? QStringLiteral("Continued from the bottom") : QStringLiteral("Continued from the top")
                : QString());
    return true;
}

bool TFindBar::FindNext() { return Find(false); }

bool TFindBar::FindPrevious() { return Find(true); }

// The whole word box stays ticked afterwards, so later searches from the bar look for whole words
// too. When there is no match, the target's cursor is left at the top.
bool TFindBar::FindWord(const QString& Word)
{
    chkWholeWord->setChecked(true);
    SetFindText(Word);
    show();
    QTextCursor top = TargetCursor();
    top.movePosition(QTextCursor::Start);
    SetTargetCursor(top);
    return FindNext();
}

bool TFindBar::IsMatch(const QTextCursor& Cursor) const
{
    if (!Cursor.hasSelection() || FindText().isEmpty())
        return false;
    // The selection is a match if a search from its start gives the very same range under the
    // present options. For "cat", a selected "ca" fails on its end, and with whole words on, "cat"
    // picked out of "cats" fails too. A null result has positions of -1 and equals no selection.
    const QTextCursor found = Document()->find(FindText(), Cursor.selectionStart(), Flags());
    return found.selectionStart() == Cursor.selectionStart() && found.selectionEnd() == Cursor.selectionEnd();
}

void TFindBar::Replace()
{
    if (ReadOnly() || FindText().isEmpty())
        return;
    QTextCursor cursor = TargetCursor();
    if (IsMatch(cursor)) {
        cursor.insertText(OnTypedText ? OnTypedText(edtReplace->text()) : edtReplace->text());
        // insertText() leaves the cursor behind the new text. Handing it to the control makes
        // FindNext start there, so a replacement that contains the find text is not found again
        // straight away.
        SetTargetCursor(cursor);
    }
    FindNext();
}

int TFindBar::ReplaceAll()
{
    QTextDocument* doc = Document();
    if (ReadOnly() || !doc || FindText().isEmpty())
        return 0;
    const QString replacement = OnTypedText ? OnTypedText(edtReplace->text()) : edtReplace->text();
    int count = 0;
    QTextCursor block(doc);
    // One step for Undo.
    block.beginEditBlock();
    // Each search resumes at the end of the text just inserted. Replacing "a" by "aa" in "a a"
    // thus makes two replacements and ends, where resuming at the match's start would find the new
    // text again and again.
    for (QTextCursor found = doc->find(FindText(), 0, Flags()); !found.isNull();
         found = doc->find(FindText(), found.position(), Flags())) {
        found.insertText(replacement);
        ++count;
    }
    block.endEditBlock();
    Say(count == 0 ? QStringLiteral("Not found") : QStringLiteral("%1 replaced").arg(count));
    return count;
}

// Escape pressed in one of the fields arrives here because a line edit does not use it and Qt
// passes it up to the parent.
void TFindBar::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    QFrame::keyPressEvent(Event);
}

bool TFindBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (Watched == edtReplace)
                Replace();
            else if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            // Enter stops here; passed on, it could reach a surrounding dialog and press its
            // default button.
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}
