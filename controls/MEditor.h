#pragma once
#include "controls/FileDialog.h"
#include "controls/LineMark.h"
#include "controls/ModalResult.h"
#include "bridge/TextLineList.h"
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <functional>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class QHelpEvent;
class TMEditorGutter;
class TMEditorLayout;

// The source editor: a plain text control with the file handling of one
// document. It remembers the file it was loaded from, asks before dropping
// unsaved changes, opens and saves through the file dialogs it is given and
// tells OnFileNamed about every file opened or newly named (the recent files).
// Files are 8-bit text; line breaks are normalised on loading and written
// as CR LF.
//
// A gutter shows the line numbers in the editor's font and, after an
// assembly, a mark on each line the assembler reported on, with its messages
// as the tooltip. The colouring of the source is attached from outside.
class TMEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMEditor(QWidget* parent = nullptr);

    // With upper or lower case, typed and pasted letters change case.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase v) { FCharCase = v; }
    // Text as typing or pasting it here would enter it.
    QString Cased(const QString& s) const;
    TFileDialog* OpenDlg() const { return FOpenDlg; }
    void SetOpenDlg(TFileDialog* v) { FOpenDlg = v; }
    TFileDialog* SaveDlg() const { return FSaveDlg; }
    void SetSaveDlg(TFileDialog* v) { FSaveDlg = v; }
    // Raised with the full name of a file opened, or saved under a new name.
    std::function<void(const QString& FileName)> OnFileNamed;
    // The tooltip of the character at Index of a line under the mouse (a value
    // for a name, say); an empty text adds nothing to the line's mark tip.
    std::function<QString(const QString& Line, int Index)> OnTextHint;

    // The full path of the document; empty while untitled.
    QString FileName() const { return FFileName; }
    bool Modified() const { return document()->isModified(); }
    void SetModified(bool v) { document()->setModified(v); }
    // The editor's lines, as the assembler reads them.
    TMIXLineList& Lines() { return FLines; }

    // "<Untitled>", or the file name without its folder.
    QString DisplayName() const;
    // mrYes when there are no changes to lose; else asks and returns the
    // button pressed (mrYes allows dropping them).
    int QueryClose(bool AllowCancel);
    // Empties the document once the changes may be dropped.
    bool NewFile();
    bool OpenWithDialog();
    // True when the file was opened. A name with no file behind it gives an
    // empty untitled document; a file that cannot be read is reported. A
    // large file shows its progress; cancelled, it leaves an empty untitled
    // document too.
    bool OpenFile(const QString& name);
    // mrYes when saved, mrCancel when the save dialog was cancelled, mrNo
    // when there is no name or the file could not be written (reported).
    int SaveFile(bool SaveAs);

    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    // Selects the start of the line (counted from 0), or the whole line
    // without its break; false, with the selection left alone, when there
    // is no such line.
    bool GoToLine(int line, bool SelectLine);
    // The caret's column (x) and line (y), both from 0.
    QPoint GetCaretPos() const;

    // Shows the marks of an assembly (the assembler's messages), replacing those
    // shown before. Several messages on one line make one mark, an error if
    // any of them is one. Lines beyond the text are ignored. A mark moves
    // with its line and goes when the line's text changes.
    void SetLineMarks(const QList<TLineMark>& marks);
    void ClearLineMarks();
    // The mark of a line (from 0): lmNone when it has none.
    TLineMarkKind LineMarkKind(int line) const;
    // The tooltip of a marked line, "Error: ..." and "Warning: ..." lines;
    // empty when the line has no mark.
    QString LineMarkText(int line) const;

    QWidget* Gutter() const;
    // The gutter's width for the current font and number of lines.
    int GutterWidth() const;

    // The text as it is written to a file, lines ended by LineEnd; throws
    // std::runtime_error when it holds a character that 8-bit text cannot hold.
    QByteArray FileText() const;
    // A file's bytes as the editor's text, line breaks normalised.
    static QString TextOfFile(const QByteArray& bytes);
    // The line end a save writes: the one the opened file used most ("\n",
    // "\r\n" or "\r"), "\n" for a new document.
    QByteArray LineEnd() const { return FLineEnd; }
    void SetLineEnd(const QByteArray& v) { FLineEnd = v; }
    // The line end a file's bytes use most; the first one met of those used
    // as often; "\n" when there is none.
    static QByteArray LineEndOfFile(const QByteArray& bytes);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class TMEditorGutter;
    // A document of its own, laid out by TMEditorLayout.
    TMEditorLayout* InstallLayout();
    // Marks a keystroke for the layout while it lasts.
    class TTyping;
    void PaintGutter(QPaintEvent* e);
    // The messages of the line under the pointer, or no tooltip.
    void ShowMarkToolTip(QHelpEvent* e, QWidget* over);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    // The block shown at height y of the viewport, or an invalid one.
    QTextBlock BlockAtY(int y) const;
    // Drops the marks of lines an edit changed; a line moved whole by the
    // edit (a break typed at its start) takes its mark along.
    void KeepMarks(int position, int removed, int added);

    // False when the user cancelled loading a large file.
    bool LoadFrom(const QString& name);
    void SaveTo(const QString& name) const;

    TEditCharCase FCharCase = ecNormal;
    QPointer<TFileDialog> FOpenDlg;
    QPointer<TFileDialog> FSaveDlg;
    QString FFileName;
    QByteArray FLineEnd = "\n";
    // Made before FLines, which watches the document.
    TMEditorLayout* FLayout = InstallLayout();
    TTextLineList FLines;
    TMEditorGutter* FGutter = nullptr;
    int FGutterWidth = 0;
    int FCurrentLine = -1; // whose number the gutter shows as current
    bool FHasMarks = false;
};
