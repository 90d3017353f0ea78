// TfrmMain: the commands of going back in a run (Step Back, Run Backward) and
// of the values the CPU and memory windows show (the Decimal column, float
// values in their tooltips), with the pop-up menus of those windows.
#include "art/Icons.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/WaitCursor.h"
#include <QApplication>
#include <QMenu>
#include <chrono>

void TfrmMain::CreateDebugActions()
{
    using namespace VortikIcons;
    const QString run = QStringLiteral("Run"), view = QStringLiteral("View");
    const auto backable = [this] { return DebuggerTab() && CanStepBack(); };
    actRunStepBack = MakeAction(
        "actRunStepBack", "Step &Back", QKeySequence(Qt::SHIFT | Qt::Key_F7), mgStepBack, "Step Back", run,
        [this] { StepBack(); }, [this, backable] { actRunStepBack->setEnabled(backable()); });
    actRunRunBackward = MakeAction(
        "actRunRunBackward", "Run Bac&kward", QKeySequence(Qt::SHIFT | Qt::Key_F9), mgRunBackward, "Run Backward", run,
        [this] { RunBackward(); }, [this, backable] { actRunRunBackward->setEnabled(backable()); });

    actMemoryDecimalColumn = MakeAction(
        "actMemoryDecimalColumn", "&Decimal Column", {}, -1, {}, view,
        [this] {
            if (FMemory)
                FMemory->SetShowDecimal(!FMemory->ShowDecimal());
        },
        [this] { actMemoryDecimalColumn->setChecked(FMemory && FMemory->ShowDecimal()); });
    actShowFloatValues = MakeAction(
        "actShowFloatValues", "Show &Float Values", {}, -1, {}, view,
        [this] {
            const bool on = !(FMemory && FMemory->ShowFloat());
            if (FMemory)
                FMemory->SetShowFloat(on);
            if (FCPU)
                FCPU->SetShowFloat(on);
        },
        [this] { actShowFloatValues->setChecked(FMemory && FMemory->ShowFloat()); });
    for (QAction* toggle : {actMemoryDecimalColumn, actShowFloatValues})
        toggle->setCheckable(true);
}

void TfrmMain::FillViewPopups()
{
    // Each pop-up shows the ticks as they are now.
    if (FMemory) {
        QMenu* popup = FMemory->GridPopup();
        popup->addActions({actMemoryDecimalColumn, actShowFloatValues});
        connect(popup, &QMenu::aboutToShow, this, &TfrmMain::UpdateActions);
    }
    if (FCPU) {
        QMenu* popup = FCPU->GridPopup();
        popup->addAction(actShowFloatValues);
        connect(popup, &QMenu::aboutToShow, this, &TfrmMain::UpdateActions);
    }
}

bool TfrmMain::CanStepBack() const { return !FBreakDialog && FDebugger->CanStepBack(); }

void TfrmMain::StepBack()
{
    GoBack([this] { FDebugger->StepBack(); });
}

void TfrmMain::RunBackward()
{
    if (FBreakDialog)
        return; // the poll below would outlive the command
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const auto started = std::chrono::steady_clock::now();
    FDebugger->SetBackwardPoll([this, started] {
        if (!FBreakDialog) {
            if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(BackwardBreakDelayMs))
                return true;
            OpenBreakDialog();
            // The dialog's own hourglass says the search goes on; its button must look pressable.
            QApplication::changeOverrideCursor(Qt::ArrowCursor);
        }
        QCoreApplication::processEvents();
        return FBreakDialog && FBreakDialog->isVisible();
    });
    GoBack([this, focus] {
        struct TEnd {
            TfrmMain& Main;
            const QPointer<QWidget>& Focus;
            ~TEnd()
            {
                Main.FDebugger->SetBackwardPoll(nullptr);
                if (Main.FBreakDialog)
                    Main.CloseBreakDialog(Focus);
            }
        } end{*this, focus};
        FDebugger->RunBackward();
    });
}

void TfrmMain::GoBack(const std::function<void()>& Go)
{
    if (FBreakDialog)
        return;
    FStopText.clear();
    try {
        // Going back replays from a checkpoint: a long way back takes a while.
        TWaitCursor wait;
        Go();
    } catch (...) {
        StopShown();
        throw;
    }
    StopShown();
    // The marks of the stores undone go with them. A word changed and
    // changed back before the instruction gone back to loses its mark too:
    // the history keeps states, not which stores happened.
    if (!FLoadedWords.empty())
        FListing->UnmarkRestoredWords([this](int Address) { return FLoadedWords[static_cast<size_t>(Address)]; });
}

void TfrmMain::ViewEdited()
{
    // The history cannot replay an edit: the edited state is its new start.
    FDebugger->CutHistory();
    FStopText.clear();
    RefreshViews();
}
