// TfrmMain: the commands of going back in a run (Step Back, Run Backward) and
// of the values the CPU and memory windows show (the Decimal column, float
// values in their tooltips), with the pop-up menus of those windows.
#include "art/Icons.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include <QMenu>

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

bool TfrmMain::CanStepBack() const { return false; }

void TfrmMain::StepBack() { }

void TfrmMain::RunBackward() { }
