#pragma once
// The CPU window: the registers, the overflow toggle and the comparison indicator, each
// register editable through the value editor. It reads the register set only when told to
// redraw and writes a register only after the person confirmed an edit.
#include "shell/ToolWindow.h"

class QLabel;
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

    // Handlers of the window's controls.
    void FormShow() override;
    void btnEditClick();
    void grdCPUKeyPress(TSortGrid* Sender, QChar& Key);
    void grdCPUGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState State, TFormatOptions& Format);

private:
    TMIXCPU* FCPU = nullptr;
    QLabel* lblOverflow;
    QLabel* lblComparison;
    QToolButton* btnEdit;
    TSortGrid* grdCPU;
};
