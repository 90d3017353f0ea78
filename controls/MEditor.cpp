/*
 * Carries source text between 8-bit files and the editor's document, and guards unsaved changes on
 * the way. Opening first empties the document through NewFile, then reads the bytes, notes which
 * line end they use most and inserts the text with plain '\n' breaks; saving walks the blocks and
 * joins them with that remembered line end. Both leave the modified flag off on success, and
 * QueryClose relies on that flag. Keystrokes, input methods and pastes pass through one case
 * conversion before the base class sees them.
 */
#include "controls/MEditor.h"
#include "controls/MEditorGutter.h"
#include "controls/MEditorLayout.h"
#include "controls/LongWork.h"
#include "bridge/FilePath.h"
#include "files/FileWriter.h"
#include "files/TextFile.h"
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <stdexcept>

TMEditor::TMEditor(QWidget* parent) : QPlainTextEdit(parent), FLines(this)
{
    FGutter = new TMEditorGutter(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TMEditor::UpdateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &TMEditor::UpdateGutter);
    // The current line's number stands out: repainted when the caret changes lines.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = textCursor().blockNumber();
        if (line != FCurrentLine) {
            FCurrentLine = line;
            FGutter->update();
        }
    });
    // Bound to the document that InstallLayout put in while the members were being initialised;
    // another setDocument later would leave this connection on the old one.
    connect(document(), &QTextDocument::contentsChange, this, &TMEditor::KeepMarks);
    UpdateGutterWidth();
}

// Runs from the initialiser of FLayout, so it may not touch members declared after it. The layout
// goes on before setDocument because QPlainTextEdit accepts only a document that already has a
// plain text layout.
TMEditorLayout* TMEditor::InstallLayout()
{
    auto* doc = new QTextDocument(this);
    auto* layout = new TMEditorLayout(doc);
    doc->setDocumentLayout(layout);
    setDocument(doc);
    return layout;
}

// Holds the layout's Typing flag on for one scope. The earlier value is put back rather than
// false, so an inner scope ending does not switch the flag off for an outer one, and an early
// return restores it too.
class TMEditor::TTyping {
public:
    explicit TTyping(TMEditorLayout* layout) : FLayout(layout), FWas(layout->Typing) { FLayout->Typing = true; }
    ~TTyping() { FLayout->Typing = FWas; }

private:
    TMEditorLayout* FLayout;
    bool FWas;
};

QString TMEditor::DisplayName() const
{
    return FFileName.isEmpty() ? QStringLiteral("<Untitled>") : QFileInfo(FFileName).fileName();
}

int TMEditor::QueryClose(bool AllowCancel)
{
    if (!Modified())
        return mrYes;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"),
        QStringLiteral("Do you want to close %1 without saving changes?").arg(DisplayName()),
        AllowCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No,
        this);
    box.setDefaultButton(AllowCancel ? QMessageBox::Yes : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    default: return AllowCancel ? mrCancel : mrNo; // closed without a choice: keep the text
    }
}

bool TMEditor::NewFile()
{
    // Asked without a Cancel button, so anything but Yes keeps the text, the name and the line end
    // as they are.
    if (QueryClose(false) != mrYes)
        return false;
    clear();
    FFileName.clear();
    FLineEnd = "\n";
    SetModified(false);
    return true;
}

bool TMEditor::OpenWithDialog()
{
    if (!FOpenDlg || !FOpenDlg->Execute(this))
        return false;
    return OpenFile(FOpenDlg->FileName());
}

bool TMEditor::OpenFile(const QString& name)
{
    // The old document is gone from here on, so a missing name below still leaves an empty
    // untitled one, while a refusal here leaves the old text in place.
    if (!NewFile())
        return false;
    // Only a name with nothing behind it is opened silently: a link loop, a
    // FIFO or a device gets the message below.
    if (name.isEmpty() || TTextFile::Missing(FilePathBytes(name)))
        return false;
    // Set before loading because the progress label, the read and the error message take the name
    // from DisplayName.
    FFileName = name;
    try {
        if (!LoadFrom(name)) {
            // Cancelled: a part of the file must never be saved over the whole.
            clear();
            FFileName.clear();
            SetModified(false);
            return false;
        }
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Error"),
            QStringLiteral("Unable to open %1:\r\n\r\n%2").arg(DisplayName(), QString::fromUtf8(e.what())));
        return false;
    }
    if (OnFileNamed)
        OnFileNamed(name);
    // Inserting a large text piece by piece counts as a change to the document, so the flag is
    // cleared once loading is over.
    SetModified(false);
    return true;
}

int TMEditor::SaveFile(bool SaveAs)
{
    bool newName = false;
    // Without a save dialog SaveAs has no effect: a document with a name is written under it, and
    // an untitled one ends in mrNo below.
    if (FSaveDlg && (SaveAs || FFileName.isEmpty())) {
        FSaveDlg->SetFileName(FFileName);
        if (!FSaveDlg->Execute(this))
            return mrCancel;
        FFileName = FSaveDlg->FileName();
        // Like the file system's own notion: an extension is whatever
        // follows the last dot of the name, even nothing ("prog.").
        if (!QFileInfo(FFileName).fileName().contains(QLatin1Char('.')) && !FSaveDlg->DefaultExt().isEmpty())
            FFileName += QLatin1Char('.') + FSaveDlg->DefaultExt();
        newName = true;
    }
    if (FFileName.isEmpty())
        return mrNo;
    try {
        SaveTo(FFileName);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Error"),
            QStringLiteral("Unable to save %1:\r\n\r\n%2").arg(DisplayName(), QString::fromUtf8(e.what())));
        return mrNo;
    }
    // Told only after the write succeeded, so a name that could not be saved is not announced.
    if (newName && OnFileNamed)
        OnFileNamed(FFileName);
    SetModified(false);
    return mrYes;
}

bool TMEditor::LoadFrom(const QString& name)
{
    // A piece the document takes in a few tens of milliseconds.
    constexpr qsizetype Piece = 256 * 1024;
    // The file's bytes live only inside this lambda and are freed before the document fills. raw
    // merely points into them, so it must not leave; the line end is taken here because the
    // returned text no longer shows it.
    const QString text = [&] {
        const std::string bytes = TTextFile::Read(FilePathBytes(name), SourceText, DisplayName().toStdString());
        const QByteArray raw = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        FLineEnd = LineEndOfFile(raw);
        return TextOfFile(raw);
    }();
    if (text.size() <= Piece) {
        setPlainText(text);
        return true;
    }
    // A large source goes in a piece at a time, with a progress dialog once
    // it takes long; no undo step is kept.
    TLongWork work(this, QStringLiteral("Opening %1...").arg(DisplayName()), text.size());
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor end(document());
    // The text holds one unit per file byte and only '\n' breaks, so a cut at any place splits
    // neither a character nor a line break. A text of 600 K characters goes in as three pieces,
    // starting at 0, 256 K and 512 K.
    for (qsizetype at = 0; at < text.size(); at += Piece) {
        end.insertText(QStringView(text).mid(at, Piece).toString());
        if (!work.Progress(at + Piece))
            break;
    }
    // Reached after a cancel as well, so undo works again in the document that OpenFile then
    // empties.
    document()->setUndoRedoEnabled(true);
    // The view's own cursor was pushed along by the insertions; this brings it back to the top.
    setTextCursor(QTextCursor(document()));
    return !work.Cancelled();
}

void TMEditor::SaveTo(const QString& name) const
{
    // The whole text is converted before the writer is called, so a character that does not fit
    // throws while the file is still untouched.
    const QByteArray bytes = FileText();
    // Replaces the old file only when every byte is on the disk: a failed
    // save leaves the old file as it was.
    TFileWriter::WriteFile(FilePathBytes(name), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QString TMEditor::TextOfFile(const QByteArray& bytes)
{
    // CR LF, LF CR, a lone CR and a lone LF are each one line break.
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            // Only the opposite character completes a pair: "\r\n" is one break, "\n\n" is two,
            // and "\r\r\n" is a lone CR followed by a pair, also two.
            if (i + 1 < bytes.size() && bytes[i + 1] == pair)
                ++i;
            text += QLatin1Char('\n');
        } else {
            // A byte becomes the character with the same code, which FileText turns back into the
            // same byte.
            text += QLatin1Char(c);
        }
    }
    return text;
}

QByteArray TMEditor::LineEndOfFile(const QByteArray& bytes)
{
    // The breaks as TextOfFile reads them; LF CR, which no system writes,
    // counts as CR LF.
    const QByteArray ends[] = {"\n", "\r\n", "\r"};
    int counts[3] = {0, 0, 0};
    int first[3] = {-1, -1, -1};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        const char pair = c == '\r' ? '\n' : '\r';
        const bool paired = i + 1 < bytes.size() && bytes[i + 1] == pair;
        // The kind is an index into ends: 0 for LF, 1 for a pair in either order, 2 for CR.
        const int kind = paired ? 1 : c == '\n' ? 0 : 2;
        if (counts[kind]++ == 0)
            first[kind] = static_cast<int>(i);
        if (paired)
            ++i;
    }
    // Starting from LF makes it the answer when there are no breaks. On a tie the kind met first
    // wins: "a\r\nb\nc" has one of each, the pair at 1 and the LF at 4, so the result is "\r\n".
    // The test for a count above 0 keeps the -1 of an unused kind out of the comparison.
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best] || (counts[k] == counts[best] && counts[k] > 0 && first[k] < first[best]))
            best = k;
    return ends[best];
}

QByteArray TMEditor::FileText() const
{
    QByteArray bytes;
    int line = 0;
    // The line end goes before each block but the first, so a final break is kept without adding
    // one: "a\n" is two blocks, "a" and an empty one, and is written as "a" plus one line end.
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next(), ++line) {
        if (line > 0)
            bytes += FLineEnd;
        // The block's own text: toPlainText() would turn no-break spaces
        // into blanks.
        const QString text = b.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() > 0xFF) {
                // A character outside the basic plane takes two units; both are shown, as half of
                // one would be unreadable in the message.
                const QString shown = c.isSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : QString(c);
                throw std::runtime_error(QStringLiteral("The character %1 in line %2 cannot be written as 8-bit text.")
                                             .arg(shown)
                                             .arg(line + 1)
                                             .toStdString());
            }
            bytes += static_cast<char>(c.unicode());
        }
    }
    return bytes;
}

bool TMEditor::CanCut() const { return textCursor().hasSelection() && !isReadOnly(); }

bool TMEditor::CanCopy() const { return textCursor().hasSelection(); }

bool TMEditor::CanPaste() const
{
    // The clipboard may give no data object at all, hence the null test.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !isReadOnly();
}

bool TMEditor::GoToLine(int line, bool SelectLine)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(block.position());
    // A block's length counts its separator, so one is taken off: "abc" at position 10 has length
    // 4 and is selected from 10 to 13.
    if (SelectLine)
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

// A selection within one line is reported by its start, whichever end the caret is at: 3 to 7 on
// the first line gives (3, 0). When it spans lines the caret itself counts: from 3 to a caret at
// 12, with the second line starting at 10, gives (2, 1).
QPoint TMEditor::GetCaretPos() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument* doc = document();
    const int s = doc->findBlock(cursor.position()).position();
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    const int p = s > a ? b : a;
    const QTextBlock block = doc->findBlock(p);
    int line = block.blockNumber();
    if (p != s && p == block.position())
        --line;
    return QPoint(p - s, line);
}

QString TMEditor::Cased(const QString& s) const
{
    if (FCharCase == ecNormal)
        return s;
    // Works character by character, so the length never changes. In upper case "aÿ" becomes "Aÿ";
    // characters already above 0xFF are converted freely, since FileText rejects them in either
    // case.
    QString out = s;
    for (QChar& c : out) {
        const QChar changed = FCharCase == ecUpperCase ? c.toUpper() : c.toLower();
        // ÿ and µ have upper-case forms that 8-bit text cannot hold.
        if (c.unicode() > 0xFF || changed.unicode() <= 0xFF)
            c = changed;
    }
    return out;
}

void TMEditor::keyPressEvent(QKeyEvent* e)
{
    const TTyping typing(FLayout);
    const QString text = Cased(e->text());
    if (text == e->text()) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // The text of an event cannot be replaced, so a copy carries the changed text with the same
    // key and modifiers.
    QKeyEvent cased(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
        e->nativeModifiers(), text, e->isAutoRepeat(), static_cast<quint16>(e->count()));
    QPlainTextEdit::keyPressEvent(&cased);
    // The caller sees only the original event, so the copy's verdict goes back to it; otherwise a
    // key the editor ignored could look handled.
    e->setAccepted(cased.isAccepted());
}

void TMEditor::inputMethodEvent(QInputMethodEvent* e)
{
    const TTyping typing(FLayout);
    const QString text = Cased(e->commitString());
    if (text == e->commitString()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // Only the committed text changes case; the preedit string is passed on as it is, and the
    // replacement range must go along or the commit would land in the wrong place.
    QInputMethodEvent cased(e->preeditString(), e->attributes());
    cased.setCommitString(text, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cased);
    e->setAccepted(cased.isAccepted());
}

void TMEditor::insertFromMimeData(const QMimeData* source)
{
    if (FCharCase == ecNormal || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The copy holds plain text alone, so other formats of the source are left behind when the
    // case is changed.
    QMimeData cased;
    cased.setText(Cased(source->text()));
    QPlainTextEdit::insertFromMimeData(&cased);
}
