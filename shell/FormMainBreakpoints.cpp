// TfrmMain: the Breakpoints window, the pop-up commands that watch a cell,
// and the stop list of each source file in the settings.
#include "app/Settings.h"
#include "art/Icons.h"
#include "assembler/MIXAssembler.h"
#include "model/MIXMemory.h"
#include "controls/MEditor.h"
#include "debug/MIXDebugger.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/StopList.h"
#include <QMenu>

namespace {

// The settings keep each file's stop list in this section, one value a file.
const QString StopListSection = QStringLiteral("Breakpoints");

} // namespace

QString TfrmMain::StopListKey(const QString& FileName)
{
    // A slash would make the settings read the path as nested groups.
    QString key = FileName;
    key.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('/'), QLatin1String("%2F"));
    return key;
}

TfrmBreakpoints* TfrmMain::BreakpointsView() const { return FBreakpoints; }

void TfrmMain::CreateBreakpointActions()
{
    using namespace VortikIcons;
    const QString view = QStringLiteral("View"), grid = QStringLiteral("Grid");
    FListing->SetDebugger(&Debugger());
    FBreakpoints = new TfrmBreakpoints(this);
    FBreakpoints->AttachDebugger(&Debugger(), &Assembler().Lexicon());
    FBreakpoints->OnRefreshViews = [this] { RefreshViews(); };

    actViewBreakpoints = MakeAction(
        "actViewBreakpoints", "&Breakpoints", {}, mgBreakpoints, "Breakpoints", view,
        [this] { ToggleWindow(FBreakpoints); },
        [this] { actViewBreakpoints->setChecked(FBreakpoints && !FBreakpoints->isHidden()); });
    actViewBreakpoints->setCheckable(true);

    // The listing's commands act on the row last clicked or right-clicked, the
    // memory window's on its selected row.
    const auto listingCell = [this] { return FListing->AddressOfRow(FListing->ClickRow()); };
    const auto memoryCell = [this] { return FMemory && FMemory->Memory() ? FMemory->SelectedAddress() : -1; };
    const auto command = [this](QAction*& Action, const char* Name, const QString& Caption, const QString& Category,
                             std::function<int()> Cell, TMIXWatchMode Mode) {
        Action = MakeAction(
            Name, Caption, {}, -1, {}, Category, [this, Cell, Mode] { WatchCell(Cell(), Mode); },
            [&Action, Cell] { Action->setEnabled(Cell() >= 0); });
    };
    command(actGridWatchCell, "actGridWatchCell", "&Watch Cell", grid, listingCell, wmAnyWrite);
    command(actGridBreakWhenCellChanges, "actGridBreakWhenCellChanges", "Break When Cell &Changes", grid, listingCell,
        wmChange);
    command(actMemoryWatchCell, "actMemoryWatchCell", "&Watch Cell", view, memoryCell, wmAnyWrite);
    command(actMemoryBreakWhenCellChanges, "actMemoryBreakWhenCellChanges", "Break When Cell &Changes", view,
        memoryCell, wmChange);
}

void TfrmMain::WatchCell(int Address, TMIXWatchMode Mode)
{
    if (Address < 0 || Address >= MIXMemorySize)
        return;
    // The same watch twice is one entry, ticked on.
    int id = 0;
    for (const TMIXStopCondition& stop : Debugger().Stops())
        if (stop.Kind == skCells && stop.First == Address && stop.Last == Address && stop.Mode == Mode)
            id = stop.Id;
    if (id == 0)
        id = Debugger().AddWatchCells(Address, Address, Mode);
    Debugger().SetEnabled(id, true);
    StopListChanged();
    // The new entry shows where it can be ticked off or edited.
    FBreakpoints->SelectId(id);
    FBreakpoints->show();
}

void TfrmMain::SaveStopList(const QString& FileName)
{
    if (FileName.isEmpty())
        return;
    TSettingsStore store(TSettingsStore::ProgramKey);
    const QString key = StopListKey(FileName);
    const QString text = StopList::Encode(Debugger().Stops());
    // A file that never had a stop list gets no empty entry.
    if (!text.isEmpty() || store.ValueExists(StopListSection, key))
        store.WriteString(StopListSection, key, text);
}

void TfrmMain::SwitchStopList()
{
    SaveStopList(FStopListFile);
    Debugger().RemoveAll();
    FStopListFile = Editor->FileName();
    if (!FStopListFile.isEmpty()) {
        const TSettingsStore store(TSettingsStore::ProgramKey);
        StopList::Restore(Debugger(),
            StopList::Decode(store.ReadString(StopListSection, StopListKey(FStopListFile), QString())),
            Assembler().Lexicon());
    }
    StopListChanged();
}

void TfrmMain::FillBreakpointPopups()
{
    if (FMemory) {
        QMenu* popup = FMemory->GridPopup();
        popup->addSeparator();
        popup->addActions({actMemoryWatchCell, actMemoryBreakWhenCellChanges});
    }
}
