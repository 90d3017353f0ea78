/*
 * Packs a diagnostic into a list item and unpacks it again, using the same three data roles both
 * ways.
 */
#include "mixwidgets/DiagnosticItems.h"
#include "bridge/TextBridge.h"

QListWidgetItem* NewDiagnosticItem(const TMIXDiagnostic& diagnostic)
{
    auto* item = new QListWidgetItem(ToQString(DiagnosticText(diagnostic)));
    item->setData(DiagnosticLineRole, diagnostic.Line);
    item->setData(DiagnosticKindRole, int(diagnostic.Kind));
    item->setData(DiagnosticTextRole, ToQString(diagnostic.Text));
    return item;
}

std::optional<TMIXDiagnostic> DiagnosticOfItem(const QListWidgetItem& item)
{
    const QVariant line = item.data(DiagnosticLineRole);
    // The line role marks an item as made here; a stored 0 is still valid, so global diagnostics
    // pass.
    if (!line.isValid())
        return std::nullopt;
    return TMIXDiagnostic{line.toInt(), item.data(DiagnosticKindRole).toInt() == dkWarning ? dkWarning : dkError,
        FromQString(item.data(DiagnosticTextRole).toString())};
}
