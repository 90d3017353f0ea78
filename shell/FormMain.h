#pragma once
// The main window: the source editor and the debugger listing on two tabs, the
// error pane, every command of the IDE as an action reached from the menus,
// pop-up menus and four toolbars, the status bar and the title. It owns the
// one machine, its debugger and the one assembler of the program, and the change journal
// that records what the machine changed between two refreshes; it wires them
// to the CPU, memory and devices windows when it is first shown.
// One class in eight sources: FormMain.cpp (creation, layout, first showing,
// closing), FormMainActions.cpp (actions, menus, toolbars, the idle update),
// FormMainRun.cpp (Assemble, Run, Step and the view refresh),
// FormMainSettings.cpp (the settings, the options, the toolbars' places, the
// About box), FormMainExport.cpp (Export Listing, the cycle bars),
// FormMainFind.cpp (Find, Replace, Go to Line), FormMainReference.cpp (the
// MIXAL Reference window), FormMainDebug.cpp (going back in a run, the
// values shown in the CPU and memory windows) and FormMainBreakpoints.cpp
// (the Breakpoints window, watching a cell, each file's stop list).
#include "app/Options.h"
#include "debug/MIXStopCondition.h"
#include "report/MIXProfile.h"
#include "shell/DebugListing.h"
#include "shell/FormBreak.h"
#include "shell/MachineDialogs.h"
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QFrame;
class QTabWidget;
class QToolBar;
class TFileDialog;
class TFindBar;
class TFormSave;
class TMEditor;
class TMIXAssembler;
class TMIXChangeJournal;
class TMIXDebugger;
class TMIXMachine;
class TRecentFiles;
class TSortGrid;
class TWinSplit;
class TfrmCPU;
class TfrmDevices;
class TfrmMemory;
class TSettingsStore;
class TSourceWatch;
class TfrmReference;
class TfrmBreakpoints;
struct TKeyGroup;
struct TMIXDiagnostic;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* Parent = nullptr);
    ~TfrmMain() override;

    // The three tool windows; created after this window and before it is
    // first shown, which wires them to the machine. Not owned here.
    void SetViews(TfrmDevices* Devices, TfrmCPU* CPU, TfrmMemory* Memory);
    TfrmDevices* Devices() const { return FDevices; }
    TfrmCPU* CPUView() const { return FCPU; }
    TfrmMemory* MemoryView() const { return FMemory; }

    TMIXMachine& Machine() const { return *FMachine; }
    TMIXAssembler& Assembler() const { return *FAssembler; }
    // The debugger beside the machine: every Run and Step goes through it,
    // with its stop list, its stop reason and the run's history.
    TMIXDebugger& Debugger() const { return *FDebugger; }
    // A window changed the debugger's stop list: the views that show it
    // follow.
    void StopListChanged();
    // What changed in the machine since the views last showed it; the one
    // listener of the memory and the location counter.
    const TMIXChangeJournal& Journal() const { return *FJournal; }
    TDebugListing& Listing() const { return *FListing; }

    bool ReloadLastFile() const { return FReloadLastFile; }
    bool AutoResetDevices() const { return FAutoResetDevices; }
    void SetAutoResetDevices(bool On) { FAutoResetDevices = On; }

    // Brings the listing and the CPU, memory and devices windows up to date
    // with the machine: first hands them what the journal recorded since the
    // last refresh (the memory window relays it to the listing), then
    // redraws them.
    void RefreshViews();
    // The machine's OnHalt: the views show the halted program while the HLT
    // dialog waits.
    void MachineHalted(TMIXMachine& Sender);
    // Machine and assembler reset, no current row, no messages, an empty listing.
    void ResetAll();
    // After New, Open or Reopen: everything reset, breakpoints dropped,
    // the Editor tab active.
    void PrepareNewSource();
    void ShowErrorPane(bool Show);
    // Run (Continuous) or Step. A Run executes until the machine stops, the
    // Break button is pressed or an error escapes; the four windows are
    // disabled meanwhile, and the views are refreshed once at the end.
    void ExecuteMachine(bool Continuous);
    void SetViewsEnabled(bool Enabled);
    // Going back in the run: whether there is an instruction to go back to;
    // one instruction back; back to the last place a stop would have been.
    bool CanStepBack() const;
    void StepBack();
    void RunBackward();
    // An edit in the CPU or memory window: the history starts again there,
    // and every view shows the edit.
    void ViewEdited();
    // Why the last Run, Step, Step Back or Run Backward stopped, as the
    // status bar shows it; empty after any other command.
    QString StopText() const { return FStopText; }
    // The Break Execution dialog of the Run in progress; nullptr otherwise.
    TfrmBreak* BreakDialog() const { return FBreakDialog; }
    // Milliseconds between two rounds of message processing in a Run, at most.
    static constexpr int RunMessageIntervalMs = 10;
    // A Run Backward that searches longer than this shows the Break
    // Execution dialog, which can stop it.
    static constexpr int BackwardBreakDelayMs = 250;

    // The idle update: every action's enabled and ticked state, the title and
    // the status bar.
    void UpdateActions();
    void UpdateStatusBar();
    // Executes an action as its menu item would, with its enabled state
    // brought up to date first.
    void ExecuteAction(QAction* Action);

    // Export Listing: the listing with its passes and cycles, and the totals,
    // written to the file in the format of its type (FormMainExport.cpp).
    // False, after a message box naming the file and the reason, when the
    // file could not be written.
    bool ExportListing(const QString& FileName, TMIXProfileFormat Format);
    // The format of a file: by its extension (.txt, .csv, .json), else by the
    // file type chosen in the dialog (1 text, 2 CSV, 3 JSON).
    static TMIXProfileFormat ExportFormat(const QString& FileName, int FilterIndex);
    void actFileExportListingExecute();
    // The listing's cycle bars; a setting, off by default.
    bool ShowCycleBars() const;
    void SetShowCycleBars(bool On);
    // The memory, in MB, that the run's history may take (Step Back, Run Backward).
    int HistoryLimit() const { return FHistoryLimit; }
    void SetHistoryLimit(int MB);

    // The persisted settings (FormMainSettings.cpp): read once when the
    // window is first shown, written once when it closes.
    void LoadSettings();
    void SaveSettings();
    // One toolbar's layout: docked in the top or bottom bar at its place, or
    // floating at its screen rectangle.
    void LoadToolbar(QToolBar* Toolbar, TSettingsStore& Store);
    void SaveToolbar(QToolBar* Toolbar, TSettingsStore& Store);
    // The options as the windows and the machine hold them now; and given to
    // them, the editor's font whole (the options name only part of a font).
    TOptions Options() const;
    void ApplyOptions(const TOptions& Options, const QFont& Font);
    // The editor's and the listing's font; tab stops every 12 blanks.
    void ApplyEditorFont(const QFont& Font);
    // The memory window takes the style, the CPU and devices windows follow it.
    void SetViewsStayOnTop(bool OnTop);
    // A file to open when the window is first shown, as Reopen would, in
    // place of the most recent file (`vortik FILE`).
    void SetStartupFile(const QString& FileName) { FStartupFile = FileName; }
    QString StartupFile() const { return FStartupFile; }
    // The last step of the first showing: the start-up file, or the most
    // recent file when ReloadLastFile is on.
    void ReopenAtStart();
    void Options1Click();
    void About1Click();

    // Go to Line: asks for a line number and puts the caret at its start.
    void actEditGoToLineExecute();
    // A double click on "Undefined symbol: X" finds X's first use; false for
    // any other message.
    bool FindUndefinedSymbol(const TMIXDiagnostic& Diagnostic);
    // Help > MIXAL Reference; the window is made at its first use.
    void ShowReference();
    TfrmReference* Reference() const;
    // The commands with a key, window by window, as the reference lists them.
    QList<TKeyGroup> KeyGroups() const;
    // The bar above the listing and the note in the status bar show while the
    // editor's text differs from the text assembled.
    void UpdateStaleSource();
    bool SourceStale() const;
    // The note shows only while the status bar has room for it beside the
    // whole of the run's counts.
    void FitStaleNote();

    // The Breakpoints window (FormMainBreakpoints.cpp): the debugger's stop list.
    TfrmBreakpoints* BreakpointsView() const;
    // Watch Cell (any write) and Break When Cell Changes: a watchpoint on the
    // cell, shown in the Breakpoints window.
    void WatchCell(int Address, TMIXWatchMode Mode);
    // The stop list belongs to the source file: the settings keep it under
    // "Breakpoints", one value per file named by StopListKey (the full path
    // with "%" and "/" written as "%25" and "%2F"). SwitchStopList, after
    // the editor took another file (or none), saves the list of the file it
    // left and reads the new file's.
    static QString StopListKey(const QString& FileName);
    void SaveStopList(const QString& FileName);
    void SwitchStopList();

    // Handlers.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void lstErrorsDblClick();
    void pnlClientResize();
    void RecentFilesFileClick(const QString& FileName);
    void actRunAssembleExecute();

    // The window's controls; each one's object name is its member's name.
    QWidget* pnlClient;
    QTabWidget* PageCtrl;
    QWidget* tabEditor;
    QWidget* tabDebugger;
    TMEditor* Editor;
    TFindBar* FindBar;
    TSortGrid* Grid;
    QFrame* pnlStale;
    QLabel* lblStale;
    QLabel* lblStaleNote;
    QLabel* lblStopReason;
    TWinSplit* WinSplit;
    QWidget* pnlErrors;
    QListWidget* lstErrors;
    QLabel* StatusPanels[3];
    QToolBar* toolFile;
    QToolBar* toolEdit;
    QToolBar* toolRun;
    QToolBar* toolView;
    QMenu* ToolbarMenu;
    QMenu* EditorPopup;
    QMenu* GridPopup;
    QMenu* Reopen1;
    TFormSave* FormSave;
    TRecentFiles* RecentFiles;
    TFileDialog* OpenDlg;
    TFileDialog* SaveDlg;
    TFileDialog* ExportDlg;

    QAction* actFileNew;
    QAction* actFileOpen;
    QAction* actFileSave;
    QAction* actFileSaveAs;
    QAction* actUndo;
    QAction* actCut;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actSelectAll;
    QAction* actEditFind;
    QAction* actEditFindNext;
    QAction* actEditFindPrevious;
    QAction* actEditReplace;
    QAction* actEditGoToLine;
    QAction* actRunAssemble;
    QAction* actRunRun;
    QAction* actRunStep;
    QAction* actRunStepBack;
    QAction* actRunRunBackward;
    QAction* actRunBreakpoint;
    QAction* actRunClearBreakpoints;
    QAction* actRunResetDeviceData;
    QAction* actViewFile;
    QAction* actViewEdit;
    QAction* actViewRun;
    QAction* actViewView;
    QAction* actViewErrors;
    QAction* actViewCPU;
    QAction* actViewMemory;
    QAction* actViewDevices;
    QAction* actViewBreakpoints;
    QAction* actGridWatchCell;
    QAction* actGridBreakWhenCellChanges;
    QAction* actMemoryWatchCell;
    QAction* actMemoryBreakWhenCellChanges;
    QAction* actGridGotoInstrAddr;
    QAction* actGotoSourceLine;
    QAction* actFileExportListing;
    QAction* actGridShowCycleBars;
    QAction* actMemoryDecimalColumn;
    QAction* actShowFloatValues;
    QAction* Exit1;
    QAction* Options1;
    QAction* actHelpReference;
    QAction* About1;

protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // The pop-up menu of the toolbar areas: the four toolbar toggles.
    QMenu* createPopupMenu() override;

private:
    struct TActionRule {
        QAction* Action;
        std::function<void()> Update;
    };

    void CreateLayout();
    void CreateActions();
    void CreateMenus();
    void CreateToolbars();
    // Export Listing and Show Cycle Bars, with the export's file dialog.
    void CreateExportActions();
    void CreateFindActions();
    // Step Back, Run Backward and the commands of the CPU and memory windows' values (FormMainDebug.cpp).
    void CreateDebugActions();
    // The CPU and memory windows' pop-up menus, once the windows are known.
    void FillViewPopups();
    // The Breakpoints window with its View command, and Watch Cell and Break
    // When Cell Changes for the listing and the memory window.
    void CreateBreakpointActions();
    // Their place in the memory window's pop-up menu.
    void FillBreakpointPopups();
    // An action of the action list. Its update rule, when given, runs on idle
    // and again just before it executes, so a stale enabled state never lets
    // a command run where it may not.
    QAction* MakeAction(const char* Name, const QString& Caption, const QKeySequence& Shortcut, int Image,
        const QString& Hint, const QString& Category, std::function<void()> Execute, std::function<void()> Update = {});
    bool EditorTab() const;
    bool DebuggerTab() const;
    void RunLoop(TfrmBreak& Dialog);
    // The Break Execution dialog of a Run or a long Run Backward, with the
    // windows disabled meanwhile; closed, the windows are enabled again and
    // the focus goes back to Focus.
    TfrmBreak* OpenBreakDialog();
    void CloseBreakDialog(const QPointer<QWidget>& Focus);
    // Step Back or Run Backward: Go under the wait cursor, then the views and the stop text.
    void GoBack(const std::function<void()>& Go);
    // After a command that ran or went back: the views and the reason it stopped.
    void StopShown();
    // After a successful load: the debugger learns the new symbols and lines.
    void AssembledIntoDebugger();
    static void ToggleWindow(QWidget* Window);
    // Toolbar layout (FormMainSettings.cpp).
    QRect DockedBounds(QToolBar* Toolbar) const;
    // Brings the floating toolbars above the main window; with Remap each
    // comes to the screen again, so that a window manager that read their
    // owner before the main window was there learns it now and keeps them
    // above it.
    void RaiseFloatingToolbars(bool Remap = false);
    bool FToolbarsRemapped = false;
    void DockToolbar(QToolBar* Toolbar, Qt::ToolBarArea Area, QPoint Place);
    void FloatToolbar(QToolBar* Toolbar, const QRect& Rect);

    std::unique_ptr<TMIXMachine> FMachine;
    std::unique_ptr<TMIXDebugger> FDebugger;
    std::unique_ptr<TMIXAssembler> FAssembler;
    std::unique_ptr<TMIXChangeJournal> FJournal;
    TDebugListing* FListing = nullptr;
    TMachineDialogs FDialogs;
    QPointer<TfrmDevices> FDevices;
    QPointer<TfrmCPU> FCPU;
    QPointer<TfrmMemory> FMemory;
    QPointer<TfrmBreak> FBreakDialog;
    QPointer<TfrmReference> FReference;
    QPointer<TfrmBreakpoints> FBreakpoints;
    // The file whose stop list the debugger holds; empty for an untitled text.
    QString FStopListFile;
    TSourceWatch* FSourceWatch = nullptr;
    std::vector<TActionRule> FRules;
    bool FReloadLastFile = false;
    bool FAutoResetDevices = false;
    int FHistoryLimit = 256;
    QString FStopText;
    // The words as the last assembly loaded them, for the listing's "Mod"
    // marks after going back; empty with nothing loaded.
    std::vector<std::uint32_t> FLoadedWords;
    bool FShown = false;
    QString FStartupFile;
    int FIdleHook = 0;
};
