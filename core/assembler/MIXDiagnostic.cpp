/*
 * Formats a diagnostic as one message line; an error has a blank after the colon, a warning none.
 */
#include "assembler/MIXDiagnostic.h"

std::string DiagnosticText(const TMIXDiagnostic& diagnostic)
{
    const std::string line = diagnostic.IsGlobal() ? std::string("Global") : std::to_string(diagnostic.Line);
    if (diagnostic.Kind == dkWarning)
        return "Warning - (" + line + "):" + diagnostic.Text;
    return "Error - (" + line + "): " + diagnostic.Text;
}
