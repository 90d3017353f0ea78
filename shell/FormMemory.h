#pragma once
// The memory window: the 4000 cells, one row each, with the current location, breakpoints
// and device-locked cells highlighted; find by address, cell information and editing. It is
// the relay of the machine's changes: at each refresh the main window hands it what the
// change journal recorded; it marks the rows they touch (drawn by the next UpdateView) and
// relays the changes of assembled cells and the moves of the location counter to
// OnMemoryChange (the debugger listing).
#include "model/MIXMemory.h"

#include "shell/ToolWindow.h"
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QToolButton;
class TMIXChangeJournal;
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

    // The machine's memory; not owned. Writes every row from it. The window
    // listens to nothing: the owner of both attaches nullptr first if the
    // window dies before the memory.
    void AttachMemory(TMIXMemory* Memory);
    TMIXMemory* Memory() const { return FMemory; }
    // The machine's location counter; not owned. Marks the row it names.
    void AttachLocationCounter(TMIXIndex* Word);
    TMIXIndex* LocationCounter() const { return FLocationCounter; }

    // What the journal recorded since it was last cleared, as if each change
    // had been heard when it happened: every changed cell's row is marked, the
    // location counter's old and new rows too, and the changes of cells with a
    // source line and the counter's move are relayed to OnMemoryChange, in the
    // journal's order. The caller clears the journal.
    void TakeChanges(const TMIXChangeJournal& Journal);
    // The same rows marked, nothing relayed: after a program is loaded, when
    // the listing is built afresh from memory anyway.
    void MarkChanges(const TMIXChangeJournal& Journal);

    // Redraws the rows marked changed since the last redraw.
    void UpdateView() override;

    // The "Decimal" column after the bytes: each word's value with its sign.
    // Off at start; a setting.
    bool ShowDecimal() const { return FShowDecimal; }
    void SetShowDecimal(bool On);
    // Whether a word's tooltip adds its value as a floating-point number.
    bool ShowFloat() const { return FShowFloat; }
    void SetShowFloat(bool On) { FShowFloat = On; }
    // The tooltip of a row's word: its decimal value, and its float value when asked.
    QString RowHint(int Row) const;
    // The grid's pop-up menu; its owner puts the commands in it.
    QMenu* GridPopup() const { return FGridPopup; }
    // The address of the selected row.
    int SelectedAddress() const;

    // The location counter's value as last seen (it may lie outside memory).
    int LastLocation() const { return FLastLocation; }
    // Whether the next UpdateView looks at the row of Address.
    bool RowChanged(int Address) const;

    // Sender is the memory (Address 0..3999, ChangeKind its change kind) for a
    // change of a cell with a source line, or the location counter (Address
    // -1, ChangeKind 0) when it changed.
    std::function<void(void* Sender, int Address, std::uint8_t ChangeKind)> OnMemoryChange;

    // Handlers of the window's controls.
    void FormCreate();
    void edtAddrKeyPress(TNumEdit* Sender, QChar& Key);
    void btnEditClick();
    void btnInfoClick();
    void grdMemoryKeyPress(TSortGrid* Sender, QChar& Key);
    void grdMemoryGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState State, TFormatOptions& Format);
    // The text of the cell information box.
    static QString InfoText(int LockedBy, int SourceLine, std::int64_t PassCount, bool Breakpoint);

private:
    // Marks the row of an address; any other value marks nothing.
    void MarkRow(int Address)
    {
        if (static_cast<unsigned>(Address) < static_cast<unsigned>(MIXMemorySize) && !FChanged[Address]) {
            FChanged[Address] = 1;
            FMarked.push_back(Address);
        }
    }
    void FeedChanges(const TMIXChangeJournal& Journal, bool Relay);
    // One change as the journal hands it on: the row marked, and relayed
    // when Relay is set.
    void CellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind, bool Relay);
    void LocationChange(TMIXWord& Sender, bool Relay);
    // Relays a cell change when the cell holds an assembled line.
    void RelayCellChange(TMIXMemory& Sender, int Address, TMIXChangeKind Kind);

    // Writes a row's decimal value when the column shows.
    void ShowDecimalOfRow(int Address);

    TMIXMemory* FMemory = nullptr;
    bool FShowDecimal = false;
    bool FShowFloat = false;
    QMenu* FGridPopup = nullptr;
    TMIXIndex* FLocationCounter = nullptr;
    // The row table: whether the next redraw looks at the row, and the value of
    // field (0:5) the row showed after its last redraw; and the rows marked,
    // each once, so that a redraw after a step looks at those rows alone.
    std::uint8_t FChanged[MIXMemorySize] = {};
    std::vector<int> FMarked;
    int FShown[MIXMemorySize] = {};
    int FLastLocation = 0;

    TNumEdit* edtAddr;
    QToolButton* btnEdit;
    QToolButton* btnInfo;
    TSortGrid* grdMemory;
};
