#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TMIXDiagnosticKind : std::uint8_t { dkError = 0, dkWarning = 1 };

// One message of an assembly, as data: the 1-based editor line it belongs
// to (GlobalLine for a message tied to no line), its kind and its text. The
// text becomes a message line only where it is shown (DiagnosticText).
struct TMIXDiagnostic {
    static constexpr int GlobalLine = 0;

    int Line = GlobalLine;
    TMIXDiagnosticKind Kind = dkError;
    std::string Text;

    bool IsGlobal() const { return Line == GlobalLine; }
    bool operator==(const TMIXDiagnostic&) const = default;
};

using TMIXDiagnostics = std::vector<TMIXDiagnostic>;

// "Error - ({line}): {text}" or "Warning - ({line}):{text}" (no blank after
// a warning's colon), with "Global" for a message tied to no line.
std::string DiagnosticText(const TMIXDiagnostic& diagnostic);
