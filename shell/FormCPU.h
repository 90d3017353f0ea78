#pragma once
// The CPU window: the registers, the overflow toggle and the comparison indicator, each
// register editable through the value editor. It reads the register set only when told to
// redraw and writes a register only after the person confirmed an edit.
#include "shell/ToolWindow.h"

class QLabel;
class QMenu;
class QToolButton;
class TMIXCPU;
class TSortGrid;
struct TFormatOptions;
using TGridDrawState = int;

class TfrmCPU : public TToolWindow {
    Q_OBJECT
public:
    explicit TfrmCPU(QWidget* Parent = nullptr);
    ~TfrmCPU() override;

    // The register set to show; not owned. Unassigned, every redraw does nothing.
    TMIXCPU* CPU() const { return FCPU; }
    void SetCPU(TMIXCPU* Value) { FCPU = Value; }
    // Redraws every register and both indicators.
    void UpdateView() override;

    // The register number shown in a grid row: A, X, I1 to I6, J, LC.
    static int RegisterOfRow(int Row);

    // Whether a register's tooltip adds its value as a floating-point number
    // (A and X only: the others hold addresses and counts).
    bool ShowFloat() const { return FShowFloat; }
    void SetShowFloat(bool On) { FShowFloat = On; }
    // The tooltip of a row's register: its decimal value, and its float value when asked.
    QString RowHint(int Row) const;
    // The grid's pop-up menu; its owner puts the commands in it.
    QMenu* GridPopup() const { return FGridPopup; }

    // Handlers of the window's controls.
    void FormShow() override;
    void btnEditClick();
    void grdCPUKeyPress(TSortGrid* Sender, QChar& Key);
    void grdCPUGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState State, TFormatOptions& Format);

private:
    TMIXCPU* FCPU = nullptr;
    bool FShowFloat = false;
    QMenu* FGridPopup = nullptr;
    QLabel* lblOverflow;
    QLabel* lblComparison;
    QToolButton* btnEdit;
    TSortGrid* grdCPU;
};
