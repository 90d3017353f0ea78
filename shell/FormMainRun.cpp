// TfrmMain: Assemble, Run and Step, and the refresh of every view.
#include "app/Application.h"
#include "assembler/MIXAssembler.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "controls/LongWork.h"
#include "controls/MEditor.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "mixwidgets/DiagnosticItems.h"
#include "mixwidgets/LineMarks.h"
#include "model/MIXMemory.h"
#include "session/MIXChangeJournal.h"
#include "session/MIXRunPacer.h"
#include "shell/FormBreak.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/SourceWatch.h"
#include "shell/WaitCursor.h"
#include <algorithm>
#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <chrono>
#include <vector>

bool TfrmMain::SourceStale() const { return FSourceWatch->Stale(); }

void TfrmMain::UpdateStaleSource()
{
    const bool stale = SourceStale();
    if (stale != !pnlStale->isHidden()) {
        // The key named is the one Assemble has.
        lblStale->setText(
            QStringLiteral("The source has changed since it was assembled. Press %1 to assemble it again.")
                .arg(actRunAssemble->shortcut().toString(QKeySequence::NativeText)));
        pnlStale->setVisible(stale);
        // The bar makes the listing's tab taller: the error pane gives way.
        pnlClientResize();
    }
    FitStaleNote();
}

void TfrmMain::FitStaleNote()
{
    // The notes show only where the run's counts keep room for their whole
    // text: the counts are what a person reads while the program runs. The
    // counts panel stretches, so the notes' room is what the bar's width
    // leaves beside the fixed panels. Why the last command stopped comes
    // first, shortened if it must be: it is news, and the next command clears
    // it; the bar above the listing says what the stale note says.
    constexpr int Gaps = 48; // the panels' spacing and frames and the size grip
    constexpr int NoteGap = 8;
    const QLabel* counts = StatusPanels[2];
    int need = counts->fontMetrics().horizontalAdvance(counts->text()) + Gaps;
    for (int i = 0; i < 2; ++i)
        need += std::max(StatusPanels[i]->minimumWidth(), StatusPanels[i]->sizeHint().width());
    int room = statusBar()->width() - need;

    QString stop;
    if (!FStopText.isEmpty() && room > 0) {
        stop = lblStopReason->fontMetrics().elidedText(FStopText, Qt::ElideRight, room);
        if (stop.size() < 4)
            stop.clear(); // an ellipsis and little else says nothing
    }
    if (lblStopReason->text() != stop) {
        lblStopReason->setText(stop);
        lblStopReason->setToolTip(stop == FStopText ? QString() : FStopText);
    }
    if (stop.isEmpty() != lblStopReason->isHidden())
        lblStopReason->setVisible(!stop.isEmpty());
    if (!stop.isEmpty())
        room -= lblStopReason->fontMetrics().horizontalAdvance(stop) + NoteGap;

    const bool show = !pnlStale->isHidden() && room >= lblStaleNote->sizeHint().width();
    if (show == lblStaleNote->isHidden())
        lblStaleNote->setVisible(show);
}

void TfrmMain::actRunAssembleExecute()
{
    TWaitCursor wait;
    ResetAll();
    // A long source shows its progress and can be stopped; stopped, it
    // leaves nothing assembled, as before the first assembly.
    TLongWork work(this, QStringLiteral("Assembling %1...").arg(Editor->DisplayName()), Editor->blockCount());
    FAssembler->OnProgress = [&work](int done, int) { return work.Progress(done); };
    struct TForget {
        TMIXAssembler& Assembler;
        ~TForget() { Assembler.OnProgress = nullptr; }
    } forget{*FAssembler};
    const bool assembled = FAssembler->Assemble();
    if (FAssembler->Cancelled())
        return;
    for (const TMIXDiagnostic& diagnostic : FAssembler->Diagnostics())
        lstErrors->addItem(NewDiagnosticItem(diagnostic));
    ShowErrorPane(!FAssembler->Diagnostics().empty());
    Editor->SetLineMarks(LineMarksOfDiagnostics(FAssembler->Diagnostics()));
    if (!assembled)
        return;
    FSourceWatch->Assembled();
    // The loaded cells are marked in the memory window but never relayed to
    // the listing, which is built afresh from memory below: relayed, every
    // one would show as a modified word.
    const auto loaded = [this] {
        if (FMemory)
            FMemory->MarkChanges(*FJournal);
        FJournal->Clear();
    };
    try {
        FMachine->Load(FAssembler->Program());
        AssembledIntoDebugger();
    } catch (...) {
        loaded();
        throw;
    }
    loaded();
    if (FAutoResetDevices)
        FMachine->ResetDevices();
    FListing->BuildListing();
    PageCtrl->setCurrentWidget(tabDebugger);
}

void TfrmMain::AssembledIntoDebugger()
{
    // The listing's breakpoints are the debugger's line entries, which it
    // places afresh; a cell's own flag (a word of no source line: a literal,
    // an undefined symbol's word) stays where the new program has no line
    // either, so a breakpoint never stays behind on a line that moved.
    TMIXMemory& memory = FMachine->Memory();
    FLoadedWords.assign(MIXMemorySize, 0);
    for (int address = 0; address < MIXMemorySize; ++address)
        FLoadedWords[static_cast<size_t>(address)] = memory.Peek(address).Bits();
    const int lines = Editor->Lines().Count();
    std::vector<int> breakpoints;
    for (int address = 0; address < MIXMemorySize; ++address)
        if (memory.Cell(address).Breakpoint())
            breakpoints.push_back(address);
    FDebugger->Assembled(FAssembler->Lexicon(), lines);
    for (int address : breakpoints)
        if (memory.SourceLine(address) < 0 || memory.SourceLine(address) >= lines)
            memory.SetBreakpoint(address, true);
}

void TfrmMain::StopListChanged() { RefreshViews(); }

void TfrmMain::RefreshViews()
{
    // What changed since the last refresh goes to the memory window, which
    // marks its rows and relays the changes of assembled cells to the
    // listing; the listing sizes its columns once for all the words and
    // counts they changed.
    FListing->BeginUpdate();
    {
        struct TEnd {
            TDebugListing* Listing;
            ~TEnd() { Listing->EndUpdate(); }
        } end{FListing};
        if (FMemory)
            FMemory->TakeChanges(*FJournal);
        FJournal->Clear();
    }
    FListing->RefreshListing();
    TTextLineList::FlushAll();
    if (FCPU)
        FCPU->UpdateView();
    if (FMemory)
        FMemory->UpdateView();
    if (FDevices)
        FDevices->UpdateTabImages();
    if (FBreakpoints)
        FBreakpoints->UpdateView();
}

void TfrmMain::MachineHalted(TMIXMachine&) { RefreshViews(); }

void TfrmMain::SetViewsEnabled(bool Enabled)
{
    for (QWidget* window : std::initializer_list<QWidget*>{this, FCPU, FMemory, FDevices})
        if (window)
            window->setEnabled(Enabled);
}

void TfrmMain::ExecuteMachine(bool Continuous)
{
    if (FBreakDialog)
        return; // a Run is already in progress
    FStopText.clear();
    if (!Continuous) {
        try {
            FDebugger->Step();
        } catch (...) {
            // The person looking at the registers after the error box sees
            // the state at the error.
            StopShown();
            throw;
        }
        StopShown();
        return;
    }
    // Disabled windows lose the keyboard focus; it comes back afterwards, so
    // F9 and F7 work again at once.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    TfrmBreak* dialog = OpenBreakDialog();
    try {
        RunLoop(*dialog);
    } catch (...) {
        CloseBreakDialog(focus);
        StopShown();
        throw;
    }
    CloseBreakDialog(focus);
    StopShown();
}

TfrmBreak* TfrmMain::OpenBreakDialog()
{
    auto* dialog = new TfrmBreak(this);
    FBreakDialog = dialog;
    SetViewsEnabled(false);
    // A dialog owned by a disabled window would be disabled with it.
    dialog->setEnabled(true);
    dialog->show();
    dialog->repaint();
    return dialog;
}

void TfrmMain::CloseBreakDialog(const QPointer<QWidget>& Focus)
{
    SetViewsEnabled(true);
    delete FBreakDialog.data();
    if (Focus && Focus->isVisible()) {
        Focus->activateWindow();
        Focus->setFocus();
    }
}

void TfrmMain::StopShown()
{
    RefreshViews();
    FStopText = QString::fromStdString(FDebugger->LastStop().StatusText());
}

void TfrmMain::RunLoop(TfrmBreak& Dialog)
{
    // Each instruction is a full step, so breakpoints, the HLT dialog and
    // every error act at their own instruction. The machine runs its fast
    // loop: the journal, the only listener, reads what changed from the cells
    // at the next refresh. The core's pacer sizes the slices and the run time
    // between two rounds of events, which run the hourglass and the Break
    // button.
    using TClock = std::chrono::steady_clock;
    TMIXRunPacer pacer{std::chrono::milliseconds(RunMessageIntervalMs)};
    TClock::time_point lastRound = TClock::now();
    for (;;) {
        const TClock::time_point start = TClock::now();
        if (!FDebugger->RunSteps(pacer.Slice()))
            return;
        const TClock::time_point end = TClock::now();
        pacer.SliceTook(end - start);
        if (end - lastRound >= pacer.Interval()) {
            // What the devices wrote goes to their text controls now, a
            // round's worth at a time, not in one big batch that would keep
            // the Break button waiting.
            TTextLineList::FlushAll();
            QCoreApplication::processEvents();
            lastRound = TClock::now();
            if (!Dialog.isVisible()) {
                FDebugger->SetLastStop(srStopRequested);
                return;
            }
            pacer.RoundTook(lastRound - end);
        }
    }
}
