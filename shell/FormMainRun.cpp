// TfrmMain: Assemble, Run and Step, and the refresh of every view.
#include "app/Application.h"
#include "assembler/MIXAssembler.h"
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "controls/MEditor.h"
#include "machine/MIXMachine.h"
#include "mixwidgets/DiagnosticItems.h"
#include "mixwidgets/LineMarks.h"
#include "shell/FormBreak.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

namespace {

// Restores the screen cursor however the block is left.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A Run executes in slices of about this many nanoseconds between two looks
// at the clock, so a slow stretch of the program (devices busy for long)
// cannot hold off the message processing for long.
constexpr qint64 SliceNs = 1'000'000;
constexpr std::int64_t MaxSlice = std::int64_t(1) << 24;

// The next slice from the speed the last one ran at; it grows at most
// twofold, so a burst of fast instructions never makes one very long slice.
std::int64_t NextSlice(std::int64_t Slice, qint64 ElapsedNs)
{
    if (ElapsedNs <= 0)
        return std::min(Slice * 2, MaxSlice);
    const double fit = double(Slice) * double(SliceNs) / double(ElapsedNs);
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(fit), 1, std::min(Slice * 2, MaxSlice));
}

// The program's time between two rounds of message processing. A round that
// takes long means the program outruns what it shows (a printer filling its
// text control with thousands of lines): it then runs for less time before
// the next round, in proportion, so that a Break click waits about RoundNs
// plus the interval at most; quick rounds let it grow back, a quarter at a
// time, to the full interval. A Run starts short, in case its first round
// is a slow one.
constexpr qint64 FullInterval = qint64(TfrmMain::RunMessageIntervalMs) * 1'000'000;
constexpr qint64 RoundNs = 15'000'000;
constexpr qint64 MinInterval = 500'000;
constexpr qint64 FirstInterval = 2'000'000;

qint64 NextInterval(qint64 Interval, qint64 RoundTook)
{
    if (RoundTook > RoundNs)
        return std::max(MinInterval, static_cast<qint64>(double(Interval) * double(RoundNs) / double(RoundTook)));
    return std::min(FullInterval, Interval + Interval / 4);
}

} // namespace

void TfrmMain::actRunAssembleExecute()
{
    TWaitCursor wait;
    ResetAll();
    const bool assembled = FAssembler->Assemble();
    for (const TMIXDiagnostic& diagnostic : FAssembler->Diagnostics())
        lstErrors->addItem(NewDiagnosticItem(diagnostic));
    ShowErrorPane(!FAssembler->Diagnostics().empty());
    Editor->SetLineMarks(LineMarksOfDiagnostics(FAssembler->Diagnostics()));
    if (!assembled)
        return;
    // Without this every loaded cell would reach the listing as modified.
    if (FMemory)
        FMemory->SetNotifyChanges(false);
    try {
        FMachine->Load(FAssembler->Program());
    } catch (...) {
        if (FMemory)
            FMemory->SetNotifyChanges(true);
        throw;
    }
    if (FMemory)
        FMemory->SetNotifyChanges(true);
    if (FAutoResetDevices)
        FMachine->ResetDevices();
    FListing->BuildListing();
    PageCtrl->setCurrentWidget(tabDebugger);
}

void TfrmMain::RefreshViews()
{
    // The Run's changes reach the listing first; when the location counter
    // moved, the listing asks for a refresh of its own, which this one is.
    if (FRefreshing)
        return;
    const QScopedValueRollback<bool> refreshing(FRefreshing, true);
    if (FSuspender->Suspended()) {
        // One report per changed cell and kind; the listing sizes its
        // columns once for all the words they changed.
        FListing->BeginUpdate();
        struct TEnd {
            TDebugListing* Listing;
            ~TEnd() { Listing->EndUpdate(); }
        } end{FListing};
        FSuspender->Resume();
    }
    FListing->RefreshListing();
    TTextLineList::FlushAll();
    if (FCPU)
        FCPU->UpdateView();
    if (FMemory)
        FMemory->UpdateView();
    if (FDevices)
        FDevices->UpdateTabImages();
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
    if (!Continuous) {
        try {
            FMachine->Step();
        } catch (...) {
            // The person looking at the registers after the error box sees
            // the state at the error.
            RefreshViews();
            throw;
        }
        RefreshViews();
        return;
    }
    if (FBreakDialog)
        return; // a Run is already in progress
    // Disabled windows lose the keyboard focus; it comes back afterwards, so
    // F9 and F7 work again at once.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    auto* dialog = new TfrmBreak(this);
    FBreakDialog = dialog;
    SetViewsEnabled(false);
    // A dialog owned by a disabled window would be disabled with it.
    dialog->setEnabled(true);
    dialog->show();
    dialog->repaint();
    // Without listeners on the machine's changes a step costs half as much;
    // every refresh, the one when HLT stops by included, tells the views what
    // changed meanwhile.
    FSuspender->Suspend();
    const auto cleanUp = [this, dialog, focus] {
        SetViewsEnabled(true);
        delete dialog;
        if (focus && focus->isVisible()) {
            focus->activateWindow();
            focus->setFocus();
        }
    };
    try {
        RunLoop(*dialog);
    } catch (...) {
        cleanUp();
        RefreshViews();
        throw;
    }
    cleanUp();
    RefreshViews();
}

void TfrmMain::RunLoop(TfrmBreak& Dialog)
{
    // Each instruction is a full step, so breakpoints, the HLT dialog and
    // every error act at their own instruction; messages are processed about
    // every RunMessageIntervalMs of the program's time (less while they are
    // slow to process), which runs the hourglass and the Break button.
    QElapsedTimer clock;
    clock.start();
    qint64 interval = FirstInterval;
    qint64 lastMessages = 0;
    std::int64_t slice = 1000;
    for (;;) {
        const qint64 start = clock.nsecsElapsed();
        if (!FMachine->RunSteps(slice))
            return;
        FSuspender->Suspend(); // again, when HLT's refresh had to resume
        const qint64 end = clock.nsecsElapsed();
        slice = NextSlice(slice, end - start);
        if (end - lastMessages >= interval) {
            // What the devices wrote goes to their text controls now, a
            // round's worth at a time, not in one big batch that would keep
            // the Break button waiting.
            TTextLineList::FlushAll();
            QCoreApplication::processEvents();
            lastMessages = clock.nsecsElapsed();
            if (!Dialog.isVisible())
                return;
            interval = NextInterval(interval, lastMessages - end);
        }
    }
}
