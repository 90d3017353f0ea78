#pragma once
#include "controls/FileDialog.h"
#include "controls/ModalResult.h"
#include "app/RecentFiles.h"
#include "bridge/TextLineList.h"
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QString>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The source editor: a plain text control with the file handling of one
// document. It remembers the file it was loaded from, asks before dropping
// unsaved changes, opens and saves through the file dialogs it is given and
// tells its recent-files list about every file opened or newly named.
// Files are 8-bit text; line breaks are normalised on loading and written
// as CR LF.
class TMEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMEditor(QWidget* parent = nullptr);

    // With upper or lower case, typed and pasted letters change case.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase v) { FCharCase = v; }
    TFileDialog* OpenDlg() const { return FOpenDlg; }
    void SetOpenDlg(TFileDialog* v) { FOpenDlg = v; }
    TFileDialog* SaveDlg() const { return FSaveDlg; }
    void SetSaveDlg(TFileDialog* v) { FSaveDlg = v; }
    TRecentFiles* RecentFiles() const { return FRecentFiles; }
    void SetRecentFiles(TRecentFiles* v) { FRecentFiles = v; }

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
    // empty untitled document; a file that cannot be read is reported.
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

    // The text as it is written to a file; throws std::runtime_error when
    // it holds a character that 8-bit text cannot hold.
    QByteArray FileText() const;
    // A file's bytes as the editor's text, line breaks normalised.
    static QString TextOfFile(const QByteArray& bytes);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString Cased(const QString& s) const;
    void LoadFrom(const QString& name);
    void SaveTo(const QString& name) const;

    TEditCharCase FCharCase = ecNormal;
    QPointer<TFileDialog> FOpenDlg;
    QPointer<TFileDialog> FSaveDlg;
    QPointer<TRecentFiles> FRecentFiles;
    QString FFileName;
    TTextLineList FLines;
};
