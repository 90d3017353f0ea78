/*
 * Turns diagnostics into editor marks in one pass, treating every kind other than dkWarning as an
 * error.
 */
#include "mixwidgets/LineMarks.h"
#include "bridge/TextBridge.h"

QList<TLineMark> LineMarksOfDiagnostics(const TMIXDiagnostics& diagnostics)
{
    QList<TLineMark> marks;
    for (const TMIXDiagnostic& d : diagnostics)
        if (!d.IsGlobal())
            marks.append({d.Line - 1, d.Kind == dkWarning ? lmWarning : lmError, ToQString(d.Text)});
    return marks;
}
