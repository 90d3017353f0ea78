#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

enum TFileDialogKind { fdOpen, fdSave };

// The standard open or save dialog as a component: its settings live here
// between runs, and the chosen name is in FileName afterwards. The filter
// takes pairs "description|patterns" separated by "|", patterns by ";"
// ("MIX Files (*.mix)|*.mix|All Files (*.*)|*.*"); FilterIndex counts from 1.
// An open dialog only accepts an existing file; a save dialog asks before
// overwriting one and adds DefaultExt to a name without an extension.
class TFileDialog : public QObject {
    Q_OBJECT
public:
    explicit TFileDialog(TFileDialogKind kind, QObject* owner = nullptr);

    TFileDialogKind Kind() const { return FKind; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& v) { FFilter = v; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int v) { FFilterIndex = v; }
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& v) { FDefaultExt = v; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& v) { FFileName = v; }

    // Runs the dialog; true when a file was chosen (then in FileName).
    bool Execute(QWidget* parent = nullptr);

    // When set, Execute calls this in place of showing the dialog: it gets
    // the dialog with FileName preset, sets the chosen name and answers
    // whether one was chosen. Tests and scripted use answer through it.
    std::function<bool(TFileDialog& dialog)> OnExecute;

    // The filter in Qt's form: "MIX Files (*.mix);;All Files (*)".
    static QString QtFilter(const QString& filter);

private:
    TFileDialogKind FKind;
    QString FTitle;
    QString FFilter;
    int FFilterIndex = 1;
    QString FDefaultExt;
    QString FFileName;
};
