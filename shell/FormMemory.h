#pragma once
// The memory window: the 4000 cells, one row each, with the current location, breakpoints
// and device-locked cells highlighted; find by address, cell information and editing. It is
// the one listener of the memory's and the location counter's changes: it marks the rows they
// touch (drawn by the next UpdateView) and relays the changes of assembled cells to
// OnMemoryChange (the debugger listing).
#include "model/MIXMemory.h"

#include "shell/ToolWindow.h"
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QToolButton;
class TMIXIndex;
class TNumEdit;
class TSortGrid;
struct TFormatOptions;
using TGridDrawState = int;

// The memory window's stay-on-top style is where the "views stay on top" choice lives;
// the CPU and devices windows follow it.
class TfrmMemory : public TToolWindow {
    Q_OBJECT
public:
    explicit TfrmMemory(QWidget* Parent = nullptr);
    ~TfrmMemory() override;

    // The machine's memory; not owned. Installs this window as its OnCellChange
    // (a memory attached before loses it) and writes every row from it.
    // The window never uninstalls itself on destruction: the owner of both
    // attaches nullptr first if the window dies before the memory.
    void AttachMemory(TMIXMemory* Memory);
    TMIXMemory* Memory() const { return FMemory; }
    // The machine's location counter; not owned. Installs this window as its
    // OnChange and marks the row it names.
    void AttachLocationCounter(TMIXIndex* Word);
    TMIXIndex* LocationCounter() const { return FLocationCounter; }

    // Redraws the rows marked changed since the last redraw.
    void UpdateView() override;

    // Whether changes are relayed to OnMemoryChange; rows are marked either way.
    bool NotifyChanges() const { return FNotifyChanges; }
    void SetNotifyChanges(bool On) { FNotifyChanges = On; }
    // The location counter's value as last seen (it may lie outside memory).
    int LastLocation() const { return FLastLocation; }
    // Whether the next UpdateView looks at the row of Address.
    bool RowChanged(int Address) const;

    // Sender is the memory (Address 0..3999, ChangeKind its change kind) for a
    // change of a cell with a source line, or the location counter (Address
    // -1, ChangeKind 0) when it changed. Nothing while NotifyChanges is off.
    std::function<void(void* Sender, int Address, std::uint8_t ChangeKind)> OnMemoryChange;

    // Handlers of the window's controls and of the machine's changes.
    void FormCreate();
    void edtAddrKeyPress(TNumEdit* Sender, QChar& Key);
    void btnEditClick();
    void btnInfoClick();
    void grdMemoryKeyPress(TSortGrid* Sender, QChar& Key);
    void grdMemoryGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState State, TFormatOptions& Format);
    // These two run on every change of a step (a Run hands them its changes at
    // each refresh instead): they only mark rows, and relay.
    void CellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind)
    {
        FChanged[Address] = 1;
        if (FNotifyChanges && OnMemoryChange)
            RelayCellChange(Sender, Address, Kind);
    }
    void LocationChange(TMIXWord& Sender)
    {
        MarkRow(FLastLocation);
        FLastLocation = Sender.Value();
        MarkRow(FLastLocation);
        if (FNotifyChanges && OnMemoryChange)
            OnMemoryChange(&Sender, -1, 0);
    }

    // The text of the cell information box.
    static QString InfoText(int LockedBy, int SourceLine, std::int64_t PassCount, bool Breakpoint);

private:
    // Marks the row of an address; any other value marks nothing.
    void MarkRow(int Address)
    {
        if (static_cast<unsigned>(Address) < static_cast<unsigned>(MIXMemorySize))
            FChanged[Address] = 1;
    }
    // Relays a cell change when the cell holds an assembled line.
    void RelayCellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind);

    TMIXMemory* FMemory = nullptr;
    TMIXIndex* FLocationCounter = nullptr;
    // The row table: whether the next redraw looks at the row, and the value of
    // field (0:5) the row showed after its last redraw. Plain arrays: the
    // handlers write them on every step of a run.
    std::uint8_t FChanged[MIXMemorySize] = {};
    int FShown[MIXMemorySize] = {};
    int FLastLocation = 0;
    bool FNotifyChanges = true;

    TNumEdit* edtAddr;
    QToolButton* btnEdit;
    QToolButton* btnInfo;
    TSortGrid* grdMemory;
};
