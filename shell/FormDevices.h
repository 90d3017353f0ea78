#pragma once
#include <functional>
// The devices window: one tab per device, each a text control whose lines are the device's
// medium. The person types or loads what the input devices read and sees what the output
// devices write; a tab shows the busy image while its device is busy.
#include <QByteArray>
#include <QString>
#include "shell/ToolWindow.h"
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTabWidget;
class TFileDialog;
class TMIXDevice;
class TMIXLineList;
class TLineStore;
class TLinesEdit;

class TfrmDevices : public TToolWindow {
    Q_OBJECT
public:
    static constexpr int FirstUnit = 16;
    static constexpr int UnitCount = 5;

    explicit TfrmDevices(QWidget* Parent = nullptr);
    ~TfrmDevices() override;

    // The text control of unit 16..20; nullptr for any other unit.
    TLinesEdit* MemoForUnit(int Unit) const;
    // The medium of unit 16..20: the lines its text control shows. Any other unit
    // raises "{unit} is not an implemented device".
    TMIXLineList& LinesForUnit(int Unit) const;
    // The device shown in unit's tab; not owned (nullptr clears it).
    void SetDevice(int Unit, TMIXDevice* Device);
    TMIXDevice* Device(int Unit) const;
    // The text control of the active tab.
    TLinesEdit* ActiveMemo() const;
    // Each tab shows its device's image while the device is ready, the busy image otherwise.
    void UpdateTabImages();
    // The image a tab shows: its own index 0..4, or 5 for busy.
    int TabImage(int Page) const { return FTabImage[Page]; }

    // A medium changed by the person, typed into or loaded from a file (not
    // by its device): what the device reads or wrote before no longer leads
    // to it.
    std::function<void()> OnMediumEdited;

    TFileDialog* OpenDlg() const { return FOpenDlg; }
    TFileDialog* SaveDlg() const { return FSaveDlg; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    // Reads an 8-bit text file as lines: LF, CR LF and a lone CR end a line, and
    // a last line without an end still counts. False, with the reason in Error,
    // when the file cannot be read or is no text file; Lines is then untouched.
    // False with Error empty when the person stopped a long load.
    bool ReadTextLines(const QString& FileName, std::vector<std::string>& Lines, QString& Error);
    // Writes the lines as 8-bit text, each ending in CR LF, through a temporary
    // file that replaces FileName only when all is written. False, with the
    // reason in Error, when that fails; the old file is then left as it was.
    static bool WriteTextLines(const QString& FileName, const TMIXLineList& Lines, QString& Error);

    // Handlers of the window's actions.
    void FormShow() override;
    void actLoadExecute();
    void MediumEdited();
    void actSaveExecute();
    void actUndoExecute();
    void actCutExecute();
    void actCopyExecute();
    void actPasteExecute();
    void actSelectAllExecute();
    // The enabled state of the edit actions for the active tab and the clipboard.
    void UpdateActions();

    QAction* actLoad;
    QAction* actSave;
    QAction* actUndo;
    QAction* actCut;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actSelectAll;

protected:
    // The main window's shortcuts also work in its tool windows, and some are
    // this window's too (Ctrl+O, Ctrl+S): while this window is active, its
    // own commands take their keys.
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // The action whose shortcut the key is; nullptr when none is.
    QAction* OwnAction(const QKeyEvent& Key) const;
    QAction* MakeAction(const QString& Caption, const QString& Hint, const QKeySequence& Shortcut, int Image,
        void (TfrmDevices::*Execute)());
    void ShowPopup(QWidget* Source, const QPoint& At);

    QTabWidget* PageCtrl;
    std::unique_ptr<TLineStore> FLines[UnitCount];
    TLinesEdit* FMemos[UnitCount];
    TMIXDevice* FDevices[UnitCount] = {};
    int FTabImage[UnitCount];
    QMenu* FPopupMenu;
    TFileDialog* FOpenDlg;
    TFileDialog* FSaveDlg;
};
