#pragma once
// The Breakpoints window: every entry of the debugger's stop list (line
// breakpoints, watchpoints on cells and registers, conditions) with its hits,
// an Enabled tick and the hit it stops after; Add..., Edit... (or a double
// click), Remove (Del) and Remove All change the list through the debugger.
// The main window refreshes it after each command that runs the machine.
#include "shell/ToolWindow.h"
#include <QString>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TASMLexicon;
class TMIXDebugger;
struct TMIXStopCondition;

class TfrmBreakpoints : public TToolWindow {
    Q_OBJECT
public:
    explicit TfrmBreakpoints(QWidget* Parent = nullptr);

    // The debugger whose stop list the window shows, and the symbols its
    // conditions compile against (the assembler's); neither owned.
    void AttachDebugger(TMIXDebugger* Debugger, const TASMLexicon* Symbols);
    TMIXDebugger* Debugger() const { return FDebugger; }

    // The list as the debugger has it now, the selection kept.
    void UpdateView() override;
    // Shown, the window shows the list as it is now.
    void FormShow() override { UpdateView(); }

    // The entry of a row, 0 for none; the selected entry.
    int IdOfRow(int Row) const;
    int SelectedId() const;
    void SelectId(int Id);

    // The commands. Add and Edit open the entry dialog.
    void AddStop();
    void EditStop();
    void RemoveStop();
    void RemoveAllStops();
    // Takes the dialog's fields for the entry Id (0: a new entry); the
    // message of what is wrong, empty when taken. An edit that moves an
    // entry elsewhere replaces it, keeping its Enabled tick.
    QString Apply(int Id, const TMIXStopCondition& Wanted);

    // The columns' texts.
    static QString KindText(const TMIXStopCondition& Stop);
    static QString WhatText(const TMIXStopCondition& Stop);
    static QString StopAfterText(const TMIXStopCondition& Stop);

    enum TColumn { colEnabled, colKind, colWhat, colHits, colStopAfter, ColumnCount };

    QTableWidget* lstStops;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnRemove;
    QPushButton* btnRemoveAll;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The entry dialog over Stop, for Id (0: a new entry).
    void OpenEditor(int Id, const TMIXStopCondition& Stop);
    // The list changed here: this window and every view show it.
    void Changed();
    void ItemChanged(QTableWidgetItem* Item);
    // Sets a cell's text (and tick) only where it differs, so a refresh after
    // each step repaints nothing that stayed.
    void ShowRow(int Row, const TMIXStopCondition& Stop);

    TMIXDebugger* FDebugger = nullptr;
    const TASMLexicon* FSymbols = nullptr;
    bool FFilling = false;
};
