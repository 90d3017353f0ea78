// TfrmMain: the actions with their update rules, the menus, the pop-up menus,
// the toolbars and the idle update of the title and the status bar.
#include "app/Application.h"
#include "art/Icons.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "model/Globals.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

// Creates the commands once, places them in menus and toolbars, and keeps their state current
// afterwards. MakeAction binds a QAction to its command and files the optional update rule in
// FRules; UpdateActions runs those rules together, ExecuteAction runs one action's, and triggering
// an action runs its own rule again first. CreateMenus and CreateToolbars place the same QAction
// objects, so one change of enabled or ticked state shows in each place. They need CreateActions
// to have run, along with the creation of the find, export, debug and breakpoint actions, the
// editor and the grid.
QAction* TfrmMain::MakeAction(const char* Name, const QString& Caption, const QKeySequence& Shortcut, int Image,
    const QString& Hint, const QString& Category, std::function<void()> Execute, std::function<void()> Update)
{
    auto* action = new QAction(Caption, this);
    action->setObjectName(QString::fromLatin1(Name));
    action->setShortcut(Shortcut);
    // A negative index means no icon; 0 is still passed on as a glyph.
    if (Image >= 0)
        action->setIcon(VortikIcons::MainGlyph(Image));
    // Without a hint Qt derives the tool tip from the caption, and the status tip stays empty.
    if (!Hint.isEmpty()) {
        action->setToolTip(Hint);
        action->setStatusTip(Hint);
    }
    action->setProperty("category", Category);
    addAction(action); // its shortcut works wherever the focus is in this window
    // The handler keeps its own copies of both callbacks, since the parameters end with this call.
    // Qt flips the tick of a checkable action before it emits triggered; Update then sets it back
    // to what is really shown, Execute acts on that, and the next UpdateActions ticks the new
    // state.
    connect(action, &QAction::triggered, this, [action, Execute, Update] {
        if (Update) {
            Update();
            if (!action->isEnabled())
                return;
        }
        Execute();
    });
    // The move must come after the connection: moved earlier, the handler would copy an empty
    // Update and skip its enabled check. An action without a rule gets no entry, so the idle
    // update leaves its state alone.
    if (Update)
        FRules.push_back({action, std::move(Update)});
    return action;
}

bool TfrmMain::EditorTab() const { return PageCtrl->currentWidget() == tabEditor; }

bool TfrmMain::DebuggerTab() const { return PageCtrl->currentWidget() == tabDebugger; }

// Tests isHidden, not isVisible: a toolbar that was never hidden itself is still not visible while
// its main window is hidden. A null window is ignored, which covers a tool window that is not set
// or already destroyed.
void TfrmMain::ToggleWindow(QWidget* Window)
{
    if (Window)
        Window->setVisible(Window->isHidden());
}

// The callbacks capture this and read the members only when they run, so a rule may name the very
// action that is still being made. No rule may run before its member is assigned.
void TfrmMain::CreateActions()
{
    using namespace VortikIcons;
    const QString file = QStringLiteral("File"), edit = QStringLiteral("Edit"), run = QStringLiteral("Run"),
                  view = QStringLiteral("View"), grid = QStringLiteral("Grid");
    // Each toggle is ticked exactly when its toolbar, pane or window shows.
    const auto ticked = [](QAction*& action, std::function<bool()> Shown) {
        // Captures the member itself by reference, because it gets its value only after MakeAction
        // has returned; a copy of the pointer taken here would be stale.
        return [&action, Shown] { action->setChecked(Shown()); };
    };

    // A false result from NewFile leaves the machine, the listing and the breakpoints as they
    // were; Open follows the same pattern.
    actFileNew = MakeAction("actFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), mgNew, "New", file, [this] {
        if (Editor->NewFile())
            PrepareNewSource();
    });
    actFileOpen =
        MakeAction("actFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), mgOpen, "Open", file, [this] {
            if (Editor->OpenWithDialog())
                PrepareNewSource();
        });
    actFileSave = MakeAction(
        "actFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), mgSave, "Save", file,
        [this] {
            Editor->SaveFile(false);
            FStopListFile = Editor->FileName(); // named now, the text takes its stop list along
        },
        [this] { actFileSave->setEnabled(Editor->Modified()); });
    actFileSaveAs = MakeAction("actFileSaveAs", "Save &As...", {}, -1, "Save As...", file, [this] {
        Editor->SaveFile(true);
        // The list in the debugger stays as it is and now belongs to the new name, so it is no
        // longer counted as the list of the file saved from.
        FStopListFile = Editor->FileName();
    });

    // The shortcut reaches the whole window, so the test of the tab is what keeps Ctrl+Z from
    // changing a text hidden behind the listing. Cut and Paste do likewise.
    actUndo = MakeAction(
        "actUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), mgUndo, "Undo", edit, [this] { Editor->undo(); },
        [this] { actUndo->setEnabled(EditorTab() && Editor->document()->isUndoAvailable()); });
    actCut = MakeAction(
        "actCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), mgCut, "Cut", edit, [this] { Editor->cut(); },
        [this] { actCut->setEnabled(EditorTab() && Editor->CanCut()); });
    // One command with two sources: the editor's selection on the Editor tab, the current cell's
    // text otherwise. The rule matches this, so on the Debugger tab an empty cell disables it and
    // the clipboard is not overwritten with nothing.
    actCopy = MakeAction(
        "actCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), mgCopy, "Copy", edit,
        [this] {
            if (EditorTab())
                Editor->copy();
            else
                QGuiApplication::clipboard()->setText(FListing->CurrentCellText());
        },
        [this] {
            actCopy->setEnabled(
                (EditorTab() && Editor->CanCopy()) || (DebuggerTab() && !FListing->CurrentCellText().isEmpty()));
        });
    actPaste = MakeAction(
        "actPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), mgPaste, "Paste", edit, [this] { Editor->paste(); },
        [this] { actPaste->setEnabled(EditorTab() && Editor->CanPaste()); });
    actSelectAll = MakeAction("actSelectAll", "&Select All", QKeySequence(Qt::CTRL | Qt::Key_A), -1, {}, edit,
        [this] { Editor->selectAll(); });

    // Available from both tabs. Only a document without any character disables it; a text of
    // blanks alone still counts as something to assemble.
    actRunAssemble = MakeAction(
        "actRunAssemble", "&Assemble", QKeySequence(Qt::Key_F6), mgAssemble, "Assemble", run,
        [this] { actRunAssembleExecute(); }, [this] { actRunAssemble->setEnabled(!Editor->document()->isEmpty()); });
    // Shared by Run and Step, so the two are enabled and disabled together: on the Editor tab, or
    // once the machine's state is msEnded, neither F9 nor F7 does anything.
    const auto runnable = [this] { return DebuggerTab() && FMachine->State() != msEnded; };
    actRunRun = MakeAction(
        "actRunRun", "&Run", QKeySequence(Qt::Key_F9), mgRun, "Run", run, [this] { ExecuteMachine(true); },
        [this, runnable] { actRunRun->setEnabled(runnable()); });
    actRunStep = MakeAction(
        "actRunStep", "&Step", QKeySequence(Qt::Key_F7), mgStep, "Step", run, [this] { ExecuteMachine(false); },
        [this, runnable] { actRunStep->setEnabled(runnable()); });
    actRunBreakpoint = MakeAction(
        "actRunBreakpoint", "Toggle &Breakpoint", QKeySequence(Qt::Key_F5), mgBreakpoint, "Toggle Breakpoint", run,
        [this] {
            FListing->ToggleBreakpoint();
            // The toggle changes the stop list behind the Breakpoints window, which has to be
            // told; the pointer is null while there is no such window.
            if (FBreakpoints)
                FBreakpoints->UpdateView();
        },
        [this] { actRunBreakpoint->setEnabled(DebuggerTab() && FListing->CanToggleBreakpoint()); });
    actRunClearBreakpoints = MakeAction(
        "actRunClearBreakpoints", "&Clear All Breakpoints", {}, -1, {}, run,
        [this] {
            FListing->ClearBreakpoints();
            RefreshViews(); // the rows that lost their stop sign
        },
        [this] { actRunClearBreakpoints->setEnabled(DebuggerTab()); });
    // The reset happens outside the debugger's Run and Step, so the history is cut right after it.
    // Otherwise going back could cross a change that no recorded instruction made.
    actRunResetDeviceData =
        MakeAction("actRunResetDeviceData", "Reset &Devices", QKeySequence(Qt::Key_F2), -1, {}, run, [this] {
            FMachine->ResetDevices();
            FDebugger->CutHistory();
        });

    actViewFile = MakeAction(
        "actViewFile", "&File", {}, -1, "File Toolbar", view, [this] { ToggleWindow(toolFile); },
        ticked(actViewFile, [this] { return !toolFile->isHidden(); }));
    actViewEdit = MakeAction(
        "actViewEdit", "&Edit", {}, -1, "Edit Toolbar", view, [this] { ToggleWindow(toolEdit); },
        ticked(actViewEdit, [this] { return !toolEdit->isHidden(); }));
    actViewRun = MakeAction(
        "actViewRun", "&Run", {}, -1, "Run Toolbar", view, [this] { ToggleWindow(toolRun); },
        ticked(actViewRun, [this] { return !toolRun->isHidden(); }));
    actViewView = MakeAction(
        "actViewView", "&View", {}, -1, "View Toolbar", view, [this] { ToggleWindow(toolView); },
        ticked(actViewView, [this] { return !toolView->isHidden(); }));
    // ShowErrorPane takes the wanted state, not a toggle: a hidden pane passes true and is shown,
    // a shown one passes false.
    actViewErrors = MakeAction(
        "actViewErrors", "&Errors", {}, mgErrors, {}, view, [this] { ShowErrorPane(pnlErrors->isHidden()); },
        ticked(actViewErrors, [this] { return !pnlErrors->isHidden(); }));
    // FCPU is a QPointer that stays null until SetViews, so the rule tests it first and leaves the
    // command unticked; the memory and devices windows are treated alike.
    actViewCPU = MakeAction(
        "actViewCPU", "&CPU", {}, mgCpu, "CPU", view, [this] { ToggleWindow(FCPU); },
        ticked(actViewCPU, [this] { return FCPU && !FCPU->isHidden(); }));
    actViewMemory = MakeAction(
        "actViewMemory", "&Memory", {}, mgMemory, "Memory", view, [this] { ToggleWindow(FMemory); },
        ticked(actViewMemory, [this] { return FMemory && !FMemory->isHidden(); }));
    actViewDevices = MakeAction(
        "actViewDevices", "&Devices", {}, mgDevices, "Devices", view, [this] { ToggleWindow(FDevices); },
        ticked(actViewDevices, [this] { return FDevices && !FDevices->isHidden(); }));
    // Done before any rule runs, as a tick does not show on an action that is not checkable.
    for (QAction* toggle :
        {actViewFile, actViewEdit, actViewRun, actViewView, actViewErrors, actViewCPU, actViewMemory, actViewDevices})
        toggle->setCheckable(true);

    // This command and the next have no key, and their rules ask the listing alone, without
    // testing the tab.
    actGridGotoInstrAddr = MakeAction(
        "actGridGotoInstrAddr", "Go to Referenced Address", {}, mgGoToAddress, {}, grid,
        [this] { FListing->GotoInstrAddr(); },
        [this] { actGridGotoInstrAddr->setEnabled(FListing->CanGotoInstrAddr()); });
    actGotoSourceLine = MakeAction(
        "actGotoSourceLine", "Go to Source Line", {}, mgGoToSourceLine, {}, grid,
        [this] { FListing->GotoSourceLine(); },
        [this] { actGotoSourceLine->setEnabled(FListing->CanGotoSourceLine()); });

    // Exit, Options and About bypass MakeAction: they have no update rule and so stay enabled, and
    // they are not added to the window itself. Exit's key works through its place in the menu bar.
    Exit1 = new QAction(QStringLiteral("E&xit"), this);
    Exit1->setObjectName(QStringLiteral("Exit1"));
    Exit1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // close() sends a close event, so Exit takes the same path as the window's own close button
    // and can be refused there.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    Options1 = new QAction(QStringLiteral("&Options..."), this);
    Options1->setObjectName(QStringLiteral("Options1"));
    connect(Options1, &QAction::triggered, this, &TfrmMain::Options1Click);
    actHelpReference = MakeAction("actHelpReference", "&MIXAL Reference", QKeySequence(Qt::Key_F1), -1,
        "MIXAL Reference", QStringLiteral("Help"), [this] { ShowReference(); });
    About1 = new QAction(QStringLiteral("&About Vortik..."), this);
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
}

// The menus only refer to the actions, which stay owned by this window; an action can therefore
// stand in several menus at once.
void TfrmMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({actFileNew, actFileOpen});
    // Starts without entries; Reopen1 is kept so that they can be filled in later.
    Reopen1 = file->addMenu(QStringLiteral("&Reopen"));
    Reopen1->setObjectName(QStringLiteral("Reopen1"));
    file->addSeparator();
    file->addActions({actFileSave, actFileSaveAs});
    file->addSeparator();
    file->addAction(actFileExportListing);
    file->addSeparator();
    file->addAction(Exit1);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(actUndo);
    edit->addSeparator();
    edit->addActions({actCut, actCopy, actPaste});
    edit->addSeparator();
    edit->addAction(actSelectAll);
    edit->addSeparator();
    edit->addActions({actEditFind, actEditFindNext, actEditFindPrevious, actEditReplace});
    edit->addSeparator();
    edit->addAction(actEditGoToLine);

    QMenu* run = bar->addMenu(QStringLiteral("&Run"));
    run->addAction(actRunAssemble);
    run->addSeparator();
    run->addActions({actRunRun, actRunStep, actRunStepBack, actRunRunBackward});
    run->addSeparator();
    run->addActions({actRunBreakpoint, actRunClearBreakpoints});
    run->addSeparator();
    run->addAction(actRunResetDeviceData);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    QMenu* toolbars = view->addMenu(QStringLiteral("&Toolbars"));
    toolbars->addActions({actViewFile, actViewEdit, actViewRun, actViewView});
    view->addAction(actViewErrors);
    view->addSeparator();
    view->addActions({actViewCPU, actViewMemory, actViewDevices, actViewBreakpoints});
    view->addSeparator();
    view->addAction(Options1);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(actHelpReference);
    help->addSeparator();
    help->addAction(About1);

    // Not attached to the menu bar: it serves as the list from which createPopupMenu fills each
    // new menu.
    ToolbarMenu = new QMenu(this);
    ToolbarMenu->setObjectName(QStringLiteral("ToolbarMenu"));
    ToolbarMenu->addActions({actViewFile, actViewEdit, actViewRun, actViewView});

    EditorPopup = new QMenu(this);
    EditorPopup->setObjectName(QStringLiteral("EditorPopup"));
    EditorPopup->addAction(actUndo);
    EditorPopup->addSeparator();
    EditorPopup->addActions({actCut, actCopy, actPaste});
    EditorPopup->addSeparator();
    EditorPopup->addAction(actSelectAll);
    // The signal comes only while the editor's context menu policy is Qt::CustomContextMenu. Its
    // point is in viewport coordinates, as for any Qt scroll area, so it is the viewport that maps
    // it to the screen.
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // Brings the states up to date before the menu opens, as the selection or the clipboard
        // may have changed since the last idle update.
        UpdateActions();
        EditorPopup->popup(Editor->viewport()->mapToGlobal(At));
    });

    GridPopup = new QMenu(this);
    GridPopup->setObjectName(QStringLiteral("GridPopup"));
    GridPopup->addAction(actCopy);
    GridPopup->addSeparator();
    GridPopup->addActions({actGridGotoInstrAddr, actGotoSourceLine});
    GridPopup->addSeparator();
    GridPopup->addActions(
        {actRunRun, actRunStep, actRunStepBack, actRunBreakpoint, actGridWatchCell, actGridBreakWhenCellChanges});
    GridPopup->addSeparator();
    GridPopup->addAction(actGridShowCycleBars);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        UpdateActions();
        GridPopup->popup(Grid->viewport()->mapToGlobal(At));
    });
}

// The actions must exist first: a null entry means a separator, and the header gives the action
// members no initial value, so one not yet made could be read as anything.
void TfrmMain::CreateToolbars()
{
    const auto toolbar = [this](const char* Name, const QString& Caption, std::initializer_list<QAction*> Actions) {
        auto* bar = new QToolBar(Caption, this);
        bar->setObjectName(QString::fromLatin1(Name));
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(true);
        bar->setFloatable(true);
        // Leaves out the left and right edges, in line with the saved layout, which knows only the
        // top bar, the bottom bar and floating.
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        for (QAction* a : Actions) {
            if (a)
                bar->addAction(a);
            else
                bar->addSeparator();
        }
        // Toolbars line up in the order they are added, so the calls below give File, Edit, Run,
        // View until saved places are applied.
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    toolFile = toolbar("toolFile", QStringLiteral("File"), {actFileNew, actFileOpen, actFileSave});
    toolEdit = toolbar("toolEdit", QStringLiteral("Edit"), {actUndo, actCut, actCopy, actPaste});
    toolRun = toolbar("toolRun", QStringLiteral("Run"),
        {actRunAssemble, nullptr, actRunRun, actRunStep, actRunStepBack, actRunRunBackward, nullptr, actRunBreakpoint});
    toolView = toolbar(
        "toolView", QStringLiteral("View"), {actViewErrors, nullptr, actViewCPU, actViewMemory, actViewDevices});
}

QMenu* TfrmMain::createPopupMenu()
{
    // Qt deletes the menu after use; the actions stay this window's.
    auto* menu = new QMenu(this);
    // Adding actions does not transfer them, so deleting this menu leaves them alive. Returning
    // ToolbarMenu itself would have Qt delete the one list of toggles.
    menu->addActions(ToolbarMenu->actions());
    UpdateActions();
    return menu;
}

// Runs the rules in the order the actions were made. A rule must only set state: one that called
// MakeAction would grow FRules and invalidate this loop. Repeating it is cheap, as Qt ignores a
// setEnabled or setChecked that changes nothing.
void TfrmMain::UpdateActions()
{
    for (const TActionRule& rule : FRules)
        rule.Update();
}

// An action without a rule is triggered directly. For one made with a rule, the rule runs here and
// again in the trigger's handler, which returns without running the command when the action is
// disabled.
void TfrmMain::ExecuteAction(QAction* Action)
{
    for (const TActionRule& rule : FRules)
        if (rule.Action == Action)
            rule.Update();
    Action->trigger();
}

void TfrmMain::UpdateStatusBar()
{
    // Falls back to a fixed name when there is no TApplication instance.
    const QString title = TApplication::Instance() ? TApplication::Instance()->Title() : QStringLiteral("Vortik");
    // Both texts go in with a single arg call, so a "%2" inside the title would stay as it is;
    // chained calls would replace it with the file's name.
    const QString caption = QStringLiteral("%1 - %2").arg(title, Editor->DisplayName());
    // This can run over and over, so the title, like the panels below, is written only when it
    // differs, which spares needless repaints.
    if (windowTitle() != caption)
        setWindowTitle(caption);

    QString place;
    if (EditorTab()) {
        // The caret counts from 0 with x as the column, while the display counts from 1 with the
        // line first: x 4, y 11 reads "12 : 5".
        const QPoint caret = Editor->GetCaretPos();
        place = QStringLiteral("%1 : %2").arg(caret.y() + 1).arg(caret.x() + 1);
        // Qt keeps selectionEnd at or above selectionStart whichever way the text was selected, so
        // the length is never negative. From 10 to 14 it adds " : 4"; with no selection nothing is
        // added.
        const qsizetype selected = Editor->textCursor().selectionEnd() - Editor->textCursor().selectionStart();
        if (selected > 0)
            place += QStringLiteral(" : %1").arg(selected);
    } else {
        // The grid's row and column are shown as they are, without the 1 added to the caret's.
        place = QStringLiteral("%1 : %2").arg(Grid->Row()).arg(Grid->Col());
    }
    // The order is that of StatusPanels: place, modified mark, run counts. An unmodified text
    // gives an empty string, which clears the mark.
    const QString texts[3] = {place, Editor->Modified() ? QStringLiteral("Modified") : QString(),
        QStringLiteral(" Instructions: %1    Cycles: %2    Time: %3")
            .arg(FMachine->Instructions())
            .arg(FMachine->Cycles())
            .arg(QString::fromLatin1(DurationText(FMachine->ElapsedTime())))};
    for (int i = 0; i < 3; ++i)
        if (StatusPanels[i]->text() != texts[i])
            StatusPanels[i]->setText(texts[i]);
    // Comes after the panels are written, since the stale note gives way to the run's counts and
    // these may just have grown wider.
    UpdateStaleSource();
}
