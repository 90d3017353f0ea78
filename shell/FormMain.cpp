// TfrmMain: creation, layout, the first showing, settings and closing.
#include "shell/FormMain.h"
#include "shell/Fonts.h"
#include "app/Application.h"
#include "app/FormSave.h"
#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "art/Icons.h"
#include "assembler/MIXAssembler.h"
#include "controls/FileDialog.h"
#include "controls/FindBar.h"
#include "controls/MEditor.h"
#include "controls/ModalOnTop.h"
#include "controls/ModalResult.h"
#include "controls/SortGrid.h"
#include "controls/WinSplit.h"
#include "debug/MIXDebugger.h"
#include "devices/MIXDevice.h"
#include "files/FileError.h"
#include "machine/MIXMachine.h"
#include "mixwidgets/ValueTips.h"
#include "mixwidgets/DiagnosticItems.h"
#include "mixwidgets/MIXHighlighter.h"
#include "session/MIXChangeJournal.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMemory.h"
#include "shell/FormReference.h"
#include "shell/SourceWatch.h"
#include "shell/FormValueEdit.h"
#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString SourceFilter = QStringLiteral("MIX Files (*.mix)|*.mix|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
// Other MIX tools name their sources *.mixal: Open lists them with ours.
const QString OpenSourceFilter =
    QStringLiteral("MIX Files (*.mix;*.mixal)|*.mix;*.mixal|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

} // namespace

TfrmMain::TfrmMain(QWidget* Parent) : QMainWindow(Parent), FDialogs(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vortik"));
    setWindowIcon(VortikIcons::AppIcon());
    resize(598, 400);
    CreateLayout();

    // FormCreate: the machine, the assembler on the editor's lines, the
    // listing state and the idle update.
    FMachine = std::make_unique<TMIXMachine>();
    FDebugger = std::make_unique<TMIXDebugger>(*FMachine);
    FDebugger->SetDialogs(&FDialogs);
    new TModalOnTop(this);
    FJournal = std::make_unique<TMIXChangeJournal>(*FMachine);
    FAssembler = std::make_unique<TMIXAssembler>(Editor->Lines());
    FSourceWatch = new TSourceWatch(Editor, this);
    FListing = new TDebugListing(Grid, *FMachine, *FAssembler, Editor, this);
    FListing->SetWindowFont(font());
    FListing->OnRefreshViews = [this] { RefreshViews(); };
    FListing->OnGutterClick = [this] { ExecuteAction(actRunBreakpoint); };
    FListing->OnShowEditor = [this] { PageCtrl->setCurrentWidget(tabEditor); };

    CreateActions();
    CreateExportActions();
    CreateFindActions();
    CreateDebugActions();
    CreateBreakpointActions();
    CreateMenus();
    CreateToolbars();

    OpenDlg = new TFileDialog(fdOpen, this);
    OpenDlg->SetTitle(QStringLiteral("Open"));
    SaveDlg = new TFileDialog(fdSave, this);
    SaveDlg->SetTitle(QStringLiteral("Save As"));
    for (TFileDialog* dialog : {OpenDlg, SaveDlg}) {
        dialog->SetDefaultExt(QStringLiteral("mix"));
        dialog->SetFilter(dialog == OpenDlg ? OpenSourceFilter : SourceFilter);
    }
    RecentFiles = new TRecentFiles(this);
    RecentFiles->SetNumFiles(5);
    RecentFiles->SetRegKey(TSettingsStore::ProgramKey);
    RecentFiles->SetMenuItem(Reopen1);
    RecentFiles->OnFileClick = [this](QObject*, const QString& FileName) { RecentFilesFileClick(FileName); };
    RecentFiles->Loaded();
    Editor->SetOpenDlg(OpenDlg);
    Editor->SetSaveDlg(SaveDlg);
    Editor->OnFileNamed = [this](const QString& FileName) { RecentFiles->AddFile(FileName); };
    // A name under the mouse shows its value from the last assembly and the word it addresses.
    Editor->OnTextHint = [this](const QString& Line, int Index) {
        const QString symbol = SymbolAt(Line, Index);
        return symbol.isEmpty() ? QString() : SymbolTip(FAssembler->Lexicon(), FMachine->Memory(), symbol);
    };

    if (TApplication* app = TApplication::Instance())
        FIdleHook = app->AddIdleHook([this] {
            UpdateActions();
            UpdateStatusBar();
        });

    FormSave = new TFormSave(this);
    FormSave->SetAutoSave(false);
    FormSave->SetRegKey(TSettingsStore::ProgramKey);
    FormSave->SetRegSection(QStringLiteral("MainForm"));
    FormSave->SetDefaultLeft(192);
    FormSave->SetDefaultTop(81);
    FormSave->SetDefaultWidth(598);
    FormSave->SetDefaultHeight(400);
    FormSave->Loaded();
}

TfrmMain::~TfrmMain()
{
    if (TApplication* app = TApplication::Instance())
        app->RemoveIdleHook(FIdleHook);
    // The tool windows may outlive the machine: they must not reach it.
    FMachine->OnHalt = nullptr;
    if (FCPU)
        FCPU->SetCPU(nullptr);
    if (FMemory) {
        FMemory->OnMemoryChange = nullptr;
        FMemory->AttachMemory(nullptr);
        FMemory->AttachLocationCounter(nullptr);
    }
    if (FDevices) {
        FDevices->OnMediumEdited = nullptr;
        for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit)
            FDevices->SetDevice(unit, nullptr);
    }
}

void TfrmMain::CreateLayout()
{
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(pnlClient);

    PageCtrl = new QTabWidget(pnlClient);
    PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
    PageCtrl->setDocumentMode(false);
    tabEditor = new QWidget;
    tabEditor->setObjectName(QStringLiteral("tabEditor"));
    tabDebugger = new QWidget;
    tabDebugger->setObjectName(QStringLiteral("tabDebugger"));
    PageCtrl->addTab(tabEditor, VortikIcons::MainGlyph(VortikIcons::mgEditorTab), QStringLiteral("Editor"));
    PageCtrl->addTab(tabDebugger, VortikIcons::MainGlyph(VortikIcons::mgDebuggerTab), QStringLiteral("Debugger"));

    Editor = new TMEditor(tabEditor);
    Editor->setObjectName(QStringLiteral("Editor"));
    TMIXHighlighter::Attach(Editor);
    Editor->setFont(DefaultFixedFont());
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setTabChangesFocus(false);
    Editor->SetCharCase(ecUpperCase);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    FindBar = new TFindBar(Editor, tabEditor);
    FindBar->OnTypedText = [this](const QString& Text) { return Editor->Cased(Text); };
    auto* editorBox = new QVBoxLayout(tabEditor);
    editorBox->setContentsMargins(0, 0, 0, 0);
    editorBox->setSpacing(0);
    editorBox->addWidget(Editor, 1);
    editorBox->addWidget(FindBar);

    // Says that the listing runs an older text than the editor holds.
    pnlStale = new QFrame(tabDebugger);
    pnlStale->setObjectName(QStringLiteral("pnlStale"));
    pnlStale->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    pnlStale->setAutoFillBackground(true);
    QPalette stale = pnlStale->palette();
    stale.setColor(QPalette::Window, QColor(255, 246, 191));
    stale.setColor(QPalette::WindowText, Qt::black);
    pnlStale->setPalette(stale);
    auto* staleIcon = new QLabel(pnlStale);
    staleIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lblStale = new QLabel(pnlStale);
    lblStale->setObjectName(QStringLiteral("lblStale"));
    lblStale->setWordWrap(true);
    auto* staleBox = new QHBoxLayout(pnlStale);
    staleBox->setContentsMargins(6, 3, 6, 3);
    staleBox->addWidget(staleIcon, 0, Qt::AlignTop);
    staleBox->addWidget(lblStale, 1);
    pnlStale->hide();
    Grid = new TSortGrid(tabDebugger);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* gridBox = new QVBoxLayout(tabDebugger);
    gridBox->setContentsMargins(0, 0, 0, 0);
    gridBox->setSpacing(0);
    gridBox->addWidget(pnlStale);
    gridBox->addWidget(Grid, 1);

    WinSplit = new TWinSplit(pnlClient);
    WinSplit->setObjectName(QStringLiteral("WinSplit"));
    WinSplit->SetThickness(5);
    pnlErrors = new QWidget(pnlClient);
    pnlErrors->setObjectName(QStringLiteral("pnlErrors"));
    pnlErrors->setFixedHeight(35);
    lstErrors = new QListWidget(pnlErrors);
    lstErrors->setObjectName(QStringLiteral("lstErrors"));
    connect(lstErrors, &QListWidget::itemDoubleClicked, this, [this] { lstErrorsDblClick(); });
    auto* errorBox = new QVBoxLayout(pnlErrors);
    errorBox->setContentsMargins(0, 0, 0, 0);
    errorBox->addWidget(lstErrors);

    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(PageCtrl, 1);
    client->addWidget(WinSplit);
    client->addWidget(pnlErrors);
    WinSplit->SetTargetControl(pnlErrors);
    WinSplit->SetMinTargetSize(35);
    // The tabs' least height may have changed since the last resize (a bar
    // shown above the listing or below the editor).
    WinSplit->OnBeginSplit = [this](QObject*) { pnlClientResize(); };
    WinSplit->hide();
    pnlErrors->hide();

    // Panels 0 and 1 centred, panel 2 left-aligned and taking what is left.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setMinimumWidth(100);
        StatusPanels[i]->setAlignment((i < 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        statusBar()->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    lblStopReason = new QLabel(this);
    lblStopReason->setObjectName(QStringLiteral("lblStopReason"));
    lblStopReason->setMinimumWidth(1); // shortened to the room there is, never widening the window
    statusBar()->addPermanentWidget(lblStopReason);
    lblStopReason->hide();
    lblStaleNote = new QLabel(QStringLiteral("Modified since assembly"), this);
    lblStaleNote->setObjectName(QStringLiteral("lblStaleNote"));
    statusBar()->addPermanentWidget(lblStaleNote);
    lblStaleNote->hide();
}

void TfrmMain::SetViews(TfrmDevices* Devices, TfrmCPU* CPU, TfrmMemory* Memory)
{
    FDevices = Devices;
    FCPU = CPU;
    FMemory = Memory;
}

void TfrmMain::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    ResetAll();
    FMachine->OnHalt = [this](TMIXMachine& Sender) { MachineHalted(Sender); };
    if (FCPU) {
        FCPU->SetCPU(&FMachine->CPU());
        FCPU->OnRefreshViews = [this] { ViewEdited(); };
    }
    if (FMemory) {
        FMemory->OnMemoryChange = [this](void* Sender, int Address, std::uint8_t Kind) {
            FListing->MemoryChanged(Sender, Address, Kind);
        };
        FMemory->OnRefreshViews = [this] { ViewEdited(); };
        FMemory->AttachMemory(&FMachine->Memory());
        FMemory->AttachLocationCounter(&FMachine->CPU().LC());
    }
    FillViewPopups();
    FillBreakpointPopups();
    if (FDevices) {
        for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit) {
            FMachine->Device(unit).SetData(&FDevices->LinesForUnit(unit));
            FDevices->SetDevice(unit, &FMachine->Device(unit));
        }
        // Going back cannot replay a medium the person changed since.
        FDevices->OnMediumEdited = [this] { FDebugger->CutHistory(); };
    }
    PageCtrl->setCurrentWidget(tabEditor);
    if (Editor->isEnabled() && Editor->isVisible())
        Editor->setFocus();
    Grid->AutoSizeColumns(false, 5);
    LoadSettings();
    // A floating toolbar restored now reaches the screen before the main
    // window does and would lie below it: it comes up again once the main
    // window is there.
    QTimer::singleShot(0, this, [this] { RaiseFloatingToolbars(); });
    ReopenAtStart();
}

void TfrmMain::ResetAll()
{
    FMachine->Reset();
    FDebugger->CutHistory();
    FStopText.clear();
    FLoadedWords.clear();
    FDebugger->ResetHits();
    FAssembler->Reset();
    FListing->ResetState();
    FSourceWatch->Forget();
    lstErrors->clear();
    FListing->BuildListing();
}

void TfrmMain::PrepareNewSource()
{
    ResetAll();
    FMachine->Memory().ClearBreakpoints();
    SwitchStopList();
    PageCtrl->setCurrentWidget(tabEditor);
}

void TfrmMain::ShowErrorPane(bool Show)
{
    if (Show) {
        pnlErrors->show();
        WinSplit->show();
    } else {
        WinSplit->hide();
        pnlErrors->hide();
    }
}

void TfrmMain::lstErrorsDblClick()
{
    const QListWidgetItem* item = lstErrors->currentItem();
    if (!item)
        return;
    const std::optional<TMIXDiagnostic> diagnostic = DiagnosticOfItem(*item);
    if (diagnostic && FindUndefinedSymbol(*diagnostic))
        return;
    // "Global" (line 0) names no line; a line past the text went since the assembly.
    if (!diagnostic || diagnostic->Line < 1 || diagnostic->Line > Editor->Lines().Count())
        return;
    PageCtrl->setCurrentWidget(tabEditor);
    Editor->GoToLine(diagnostic->Line - 1, true);
    Editor->setFocus();
}

void TfrmMain::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    // A floating toolbar belongs to the main window and stays above it when
    // the main window comes to the front, whatever "Views stay on top" says
    // of the views: a window manager may raise the main window over it.
    // The first time, the toolbars restored before the main window reached
    // the screen come again (RaiseFloatingToolbars).
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RaiseFloatingToolbars(!FToolbarsRemapped);
        FToolbarsRemapped = true;
    }
}

void TfrmMain::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    pnlClientResize();
    FitStaleNote();
}

void TfrmMain::pnlClientResize()
{
    // The error pane takes no more than the tabs leave above their own
    // least height: a larger pane would push them out, and the window would
    // grow to keep them. The limit never goes below the pane's own minimum,
    // however low the window.
    const int tabs = PageCtrl->minimumSizeHint().height();
    const int limit = std::max(WinSplit->MinTargetSize(), pnlClient->height() - WinSplit->sizeHint().height() - tabs);
    WinSplit->SetMaxTargetSize(limit);
    if (!pnlErrors->isHidden() && pnlErrors->height() > limit)
        pnlErrors->setFixedHeight(limit);
}

void TfrmMain::RecentFilesFileClick(const QString& FileName)
{
    if (Editor->OpenFile(FileName))
        PrepareNewSource();
}

void TfrmMain::closeEvent(QCloseEvent* Event)
{
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

bool TfrmMain::FormCloseQuery()
{
    // A Run in progress ends first: its loop lives on this window.
    if (FBreakDialog)
        return false;
    return Editor->QueryClose(false) == mrYes;
}

void TfrmMain::FormClose()
{
    // The settings and the four placements go to the file in one write, and a
    // file that cannot take them is reported: nothing is lost silently.
    TSettingsStore settings(FormSave->RegKey());
    SaveSettings();
    FormSave->SavePlacement();
    if (FCPU)
        FCPU->FormSave()->SavePlacement();
    if (FMemory)
        FMemory->FormSave()->SavePlacement();
    if (FDevices)
        FDevices->FormSave()->SavePlacement();
    if (FReference)
        FReference->FormSave()->SavePlacement();
    if (FBreakpoints)
        FBreakpoints->FormSave()->SavePlacement();
    try {
        settings.Flush();
    } catch (const EFileError& e) {
        ShowErrorBox(QStringLiteral("Cannot save the settings to \"%1\".\n%2")
                         .arg(QDir::toNativeSeparators(settings.FileName()), QString::fromLocal8Bit(e.what())));
    }
    for (QWidget* view : std::initializer_list<QWidget*>{FCPU, FMemory, FDevices, FBreakpoints})
        if (view)
            view->close();
}
