/*
 * Shows the debugger's stops as table rows and turns buttons, keys and ticks into calls on the
 * debugger, which holds the list itself. Each row's tick item carries its stop's Id, and the
 * commands go by that Id, since rows shift when entries come and go. Add and Edit pass through
 * OpenEditor to Apply, while removing calls the debugger directly; a change made here ends in
 * Changed, which refreshes the views and then this table. FFilling is set while rows are written,
 * so that ItemChanged does not take the window's own writes for the user's. Until AttachDebugger
 * supplies a debugger, the list stays empty.
 */
#include "shell/FormBreakpoints.h"
#include "app/FormSave.h"
#include "art/Icons.h"
#include "assembler/ASMLexicon.h"
#include "debug/MIXDebugger.h"
#include "shell/FormStopEdit.h"
#include "shell/StopList.h"
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

// Whether an edit leaves the entry where it acts (only its text or its stop after changes).
bool SamePlace(const TMIXStopCondition& A, const TMIXStopCondition& B)
{
    if (A.Kind != B.Kind)
        return false;
    switch (A.Kind) {
    case skLine: return A.Line == B.Line;
    // The mode is part of the place: cells 100..105 switched from any write to value changes count
    // as a different entry, which Apply then replaces.
    case skCells: return A.First == B.First && A.Last == B.Last && A.Mode == B.Mode;
    case skRegister: return A.Register == B.Register;
    // The text is left out on purpose of the comparison: a condition reworded at the same line
    // keeps its entry and Id.
    case skCondition: return A.Line == B.Line;
    }
    return false;
}

// The symbols of a window attached to no assembler: the built-in ones only.
const TASMLexicon& NoSymbols()
{
    // Made at the first call and kept, so the reference stays valid for later callers.
    static const TASMLexicon lexicon;
    return lexicon;
}

} // namespace

TfrmBreakpoints::TfrmBreakpoints(QWidget* Parent) : TToolWindow(Parent)
{
    setObjectName(QStringLiteral("frmBreakpoints"));
    setWindowTitle(QStringLiteral("Breakpoints"));
    setWindowIcon(VortikIcons::MainGlyph(VortikIcons::mgBreakpoints));

    lstStops = new QTableWidget(0, ColumnCount, this);
    lstStops->setObjectName(QStringLiteral("lstStops"));
    lstStops->setHorizontalHeaderLabels({QStringLiteral("Enabled"), QStringLiteral("Kind"), QStringLiteral("What"),
        QStringLiteral("Hits"), QStringLiteral("Stop after")});
    lstStops->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStops->setSelectionMode(QAbstractItemView::SingleSelection);
    lstStops->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStops->verticalHeader()->hide();
    lstStops->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstStops->setWordWrap(false);
    QHeaderView* header = lstStops->horizontalHeader();
    header->setHighlightSections(false);
    for (int col : {colEnabled, colKind, colHits, colStopAfter})
        header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(colWhat, QHeaderView::Stretch);
    // This signal comes for every change to an item, including texts, colours and ticks set by
    // ShowRow; ItemChanged has to sort out the user's ticks.
    connect(lstStops, &QTableWidget::itemChanged, this, &TfrmBreakpoints::ItemChanged);
    connect(lstStops, &QTableWidget::cellDoubleClicked, this, [this](int, int Col) {
        // A double click on the tick only ticks.
        if (Col != colEnabled)
            EditStop();
    });

    btnAdd = new QPushButton(QStringLiteral("&Add..."), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemoveAll = new QPushButton(QStringLiteral("Remove A&ll"), this);
    btnRemoveAll->setObjectName(QStringLiteral("btnRemoveAll"));
    connect(btnAdd, &QPushButton::clicked, this, &TfrmBreakpoints::AddStop);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmBreakpoints::EditStop);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmBreakpoints::RemoveStop);
    connect(btnRemoveAll, &QPushButton::clicked, this, &TfrmBreakpoints::RemoveAllStops);
    // An auto-default button can take the Enter key in a dialog, while Enter in this list means
    // Edit.
    for (QPushButton* button : {btnAdd, btnEdit, btnRemove, btnRemoveAll})
        button->setAutoDefault(false);

    // The list's keys: Del removes, Enter edits, Insert adds.
    lstStops->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    buttons->addWidget(btnRemoveAll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstStops);
    layout->addLayout(buttons);

    connect(lstStops, &QTableWidget::itemSelectionChanged, this, [this] {
        btnEdit->setEnabled(SelectedId() != 0);
        btnRemove->setEnabled(SelectedId() != 0);
    });

    SetUpPlacement(QStringLiteral("BreakpointsForm"), QSize(460, 220), QPoint(80, 80));
    FormSave()->Loaded();
    // No debugger is attached yet, so this leaves all four buttons disabled.
    UpdateView();
}

bool TfrmBreakpoints::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lstStops && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // The Enter key of the number pad carries the keypad modifier, so that one is let through.
        // With Ctrl, Shift or Alt the key goes on to the base class.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return TToolWindow::eventFilter(Watched, Event);
        switch (key->key()) {
        // Returning true ends the event here, so the table does not act on the same key as well.
        case Qt::Key_Delete: RemoveStop(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: EditStop(); return true;
        case Qt::Key_Insert: AddStop(); return true;
        default: break;
        }
    }
    return TToolWindow::eventFilter(Watched, Event);
}

// Both pointers are kept, so the objects must outlive their use here or be replaced by another
// call. Either may be null: without a debugger the list is empty, and without symbols Apply uses
// NoSymbols.
void TfrmBreakpoints::AttachDebugger(TMIXDebugger* Debugger, const TASMLexicon* Symbols)
{
    FDebugger = Debugger;
    FSymbols = Symbols;
    UpdateView();
}

// Cells and registers share one word here; the What column tells them apart.
QString TfrmBreakpoints::KindText(const TMIXStopCondition& Stop)
{
    switch (Stop.Kind) {
    case skLine: return QStringLiteral("Line");
    case skCells:
    case skRegister: return QStringLiteral("Watch");
    case skCondition: return QStringLiteral("Condition");
    }
    return {};
}

// A range of one cell reads as a single cell: First and Last both 100 give "cell 100", while 100
// and 105 give "cells 100..105", each followed by the mode.
QString TfrmBreakpoints::WhatText(const TMIXStopCondition& Stop)
{
    switch (Stop.Kind) {
    case skLine: return QStringLiteral("line %1").arg(Stop.Line);
    case skCells: {
        const QString cells = Stop.First == Stop.Last ? QStringLiteral("cell %1").arg(Stop.First)
                                                      : QStringLiteral("cells %1..%2").arg(Stop.First).arg(Stop.Last);
        return cells + (Stop.Mode == wmAnyWrite ? QStringLiteral(", any write") : QStringLiteral(", value changes"));
    }
    case skRegister:
        switch (Stop.Register) {
        case wrOverflow: return QStringLiteral("overflow toggle changes");
        case wrComparison: return QStringLiteral("comparison indicator changes");
        default: return QStringLiteral("register %1 changes").arg(QLatin1String(WatchRegisterName(Stop.Register)));
        }
    case skCondition: {
        // A line of 0 or less means the condition is tied to no line. Stop.Text is joined on
        // rather than passed through arg, so a percent sign in it stays as typed.
        QString text = QString::fromStdString(Stop.Text) +
            (Stop.Line > 0 ? QStringLiteral(" at line %1").arg(Stop.Line) : QStringLiteral(" at every step"));
        if (!Stop.Error.empty())
            text += QStringLiteral(" (Error: %1)").arg(QString::fromStdString(Stop.Error));
        return text;
    }
    }
    return {};
}

// A limit of 1 or less leaves the cell blank, and 3 reads "3 hits".
QString TfrmBreakpoints::StopAfterText(const TMIXStopCondition& Stop)
{
    return Stop.StopAfter > 1 ? QStringLiteral("%1 hits").arg(Stop.StopAfter) : QString();
}

void TfrmBreakpoints::ShowRow(int Row, const TMIXStopCondition& Stop)
{
    const QString texts[ColumnCount] = {
        QString(), KindText(Stop), WhatText(Stop), QString::number(Stop.Hits), StopAfterText(Stop)};
    for (int col = 0; col < ColumnCount; ++col) {
        QTableWidgetItem* item = lstStops->item(Row, col);
        // A new row has no items yet. They are made once, handed to the table, which owns them,
        // and reused at later refreshes.
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                (col == colEnabled ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            if (col == colHits || col == colStopAfter)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lstStops->setItem(Row, col, item);
        }
        if (item->text() != texts[col])
            item->setText(texts[col]);
    }
    QTableWidgetItem* tick = lstStops->item(Row, colEnabled);
    // Written at every refresh, because after a removal the same row may stand for another stop.
    // IdOfRow reads it back from here.
    tick->setData(Qt::UserRole, Stop.Id);
    const Qt::CheckState state = Stop.Enabled ? Qt::Checked : Qt::Unchecked;
    if (tick->checkState() != state)
        tick->setCheckState(state);
    // A condition that no longer compiles stops nothing: it shows in red.
    QTableWidgetItem* what = lstStops->item(Row, colWhat);
    const QBrush colour = Stop.Error.empty() ? QBrush() : QBrush(Qt::red);
    if (what->foreground() != colour)
        what->setForeground(colour);
}

// The selection belongs to a row, but what must be kept is the stop. With Ids 5, 7, 9 and 7
// selected in row 1, removing 5 puts 9 in row 1, so the Id is noted first and selected again
// afterwards.
void TfrmBreakpoints::UpdateView()
{
    FFilling = true;
    const int selected = SelectedId();
    static const std::vector<TMIXStopCondition> none;
    const std::vector<TMIXStopCondition>& stops = FDebugger ? FDebugger->Stops() : none;
    const int count = static_cast<int>(stops.size());
    // Rows are added or cut at the end only; ShowRow then rewrites whatever moved up.
    if (lstStops->rowCount() != count)
        lstStops->setRowCount(count);
    for (int row = 0; row < count; ++row)
        ShowRow(row, stops[static_cast<size_t>(row)]);
    FFilling = false;
    // With nothing selected before, SelectId finds no match and falls back to a row, so a list
    // with entries gets a selection.
    if (SelectedId() != selected || selected == 0)
        SelectId(selected);
    btnRemoveAll->setEnabled(count > 0);
    btnAdd->setEnabled(FDebugger != nullptr);
    // Set here as well as on a selection change, since the rows can get new contents while the
    // selection itself stays put.
    btnEdit->setEnabled(SelectedId() != 0);
    btnRemove->setEnabled(SelectedId() != 0);
}

int TfrmBreakpoints::IdOfRow(int Row) const
{
    const QTableWidgetItem* tick = lstStops->item(Row, colEnabled);
    return tick ? tick->data(Qt::UserRole).toInt() : 0;
}

int TfrmBreakpoints::SelectedId() const
{
    // One whole row at most can be selected, so the first item is enough to find it.
    const QList<QTableWidgetItem*> items = lstStops->selectedItems();
    return items.isEmpty() ? 0 : IdOfRow(items.first()->row());
}

// Where no row has the Id, an existing selection is left alone. Otherwise the current row is
// brought into range: with 3 rows left, a current row of 4 becomes 2, and -1, meaning none,
// becomes 0.
void TfrmBreakpoints::SelectId(int Id)
{
    for (int row = 0; row < lstStops->rowCount(); ++row)
        if (IdOfRow(row) == Id) {
            lstStops->selectRow(row);
            return;
        }
    // The entry went: the row that took its place, or the last.
    if (lstStops->rowCount() > 0 && lstStops->selectedItems().isEmpty())
        lstStops->selectRow(std::min(std::max(lstStops->currentRow(), 0), lstStops->rowCount() - 1));
}

void TfrmBreakpoints::ItemChanged(QTableWidgetItem* Item)
{
    // Only a tick set by the user passes: not the rows being filled, nor a change in another
    // column.
    if (FFilling || !FDebugger || Item->column() != colEnabled)
        return;
    FDebugger->SetEnabled(IdOfRow(Item->row()), Item->checkState() == Qt::Checked);
    Changed();
}

void TfrmBreakpoints::Changed()
{
    // The listing's stop signs and the memory window's colours follow the list.
    RefreshViews();
    UpdateView();
}

QString TfrmBreakpoints::Apply(int Id, const TMIXStopCondition& Wanted)
{
    if (!FDebugger)
        return QStringLiteral("There is no program to debug.");
    const TASMLexicon& symbols = FSymbols ? *FSymbols : NoSymbols();
    int id = 0;
    try {
        // Null for a new entry, and also where the Id is no longer found; Wanted is then added as
        // new.
        const TMIXStopCondition* old = Id ? FDebugger->Find(Id) : nullptr;
        if (old && SamePlace(*old, Wanted)) {
            id = Id;
            // The text goes first: if it is refused with an exception, the stop after count is
            // still the old one. Unchanged text is not set again.
            if (Wanted.Kind == skCondition && Wanted.Text != old->Text)
                FDebugger->SetConditionText(id, Wanted.Text, symbols);
            FDebugger->SetStopAfter(id, Wanted.StopAfter);
        } else {
            TMIXStopCondition added = Wanted;
            added.Enabled = old ? old->Enabled : true;
            // The new entry is added before the old one goes, so an exception here leaves the old
            // one in the list. From here on old is only tested for null and no longer read.
            id = StopList::Add(*FDebugger, added, symbols);
            // If Add returns the same Id, removing it would take away the entry just set.
            if (old && id != Id)
                FDebugger->Remove(Id);
        }
    } catch (const std::exception& error) {
        // Leaves before Changed, so the views are not refreshed, and the message goes back to the
        // dialog.
        return QString::fromStdString(error.what());
    }
    // The table must be refreshed first, or a new entry would have no row for SelectId to find.
    Changed();
    SelectId(id);
    return {};
}

// Stop may be the debugger's own entry, which Apply can remove while the dialog runs. It is
// therefore read before exec and must not be used after it.
void TfrmBreakpoints::OpenEditor(int Id, const TMIXStopCondition& Stop)
{
    TfrmStopEdit dialog(this);
    dialog.setWindowTitle(Id ? QStringLiteral("Edit Breakpoint") : QStringLiteral("Add Breakpoint"));
    dialog.SetStop(Stop);
    dialog.OnApply = [this, Id](const TMIXStopCondition& Wanted) { return Apply(Id, Wanted); };
    dialog.exec();
}

void TfrmBreakpoints::AddStop()
{
    if (!FDebugger)
        return;
    TMIXStopCondition start;
    start.Line = 1;
    OpenEditor(0, start);
}

void TfrmBreakpoints::EditStop()
{
    // Nothing opens when Find gives no entry for the selected Id.
    if (const TMIXStopCondition* stop = FDebugger ? FDebugger->Find(SelectedId()) : nullptr)
        OpenEditor(stop->Id, *stop);
}

void TfrmBreakpoints::RemoveStop()
{
    const int id = SelectedId();
    if (!FDebugger || id == 0)
        return;
    // Noted before the removal, because Changed refreshes the table and may move the current row.
    // Removing row 2 of 0..2 leaves two rows, so row 1 is selected; removing row 0 selects the new
    // row 0.
    const int row = lstStops->currentRow();
    FDebugger->Remove(id);
    Changed();
    if (lstStops->rowCount() > 0)
        lstStops->selectRow(std::min(row, lstStops->rowCount() - 1));
}

void TfrmBreakpoints::RemoveAllStops()
{
    // An empty list returns early, which spares the other views a refresh.
    if (!FDebugger || FDebugger->Stops().empty())
        return;
    FDebugger->RemoveAll();
    Changed();
}
