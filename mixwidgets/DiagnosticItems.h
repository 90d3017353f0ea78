#pragma once
#include "assembler/MIXDiagnostic.h"
#include <QListWidgetItem>
#include <optional>

// The error pane's rows. Each item shows its diagnostic's message line
// ("Error - (12): ...") and carries the diagnostic itself as item data, so
// whatever acts on an item reads its line, kind and text, never the text
// shown:
//     item->data(DiagnosticLineRole).toInt()   1-based line, 0 for "Global"
//     item->data(DiagnosticKindRole).toInt()   dkError or dkWarning
//     item->data(DiagnosticTextRole).toString() the message alone
enum TDiagnosticRole { DiagnosticLineRole = Qt::UserRole + 1, DiagnosticKindRole, DiagnosticTextRole };

QListWidgetItem* NewDiagnosticItem(const TMIXDiagnostic& diagnostic);
// The diagnostic an item carries; nullopt for an item made otherwise.
std::optional<TMIXDiagnostic> DiagnosticOfItem(const QListWidgetItem& item);
