#pragma once
#include "assembler/MIXDiagnostic.h"
#include "controls/LineMark.h"
#include <QList>

// The marks an assembly leaves on the editor's lines: one per diagnostic that
// names a line (its 1-based line becomes the mark's line from 0), in the
// assembler's order. Diagnostics tied to no line ("Global") mark nothing.
QList<TLineMark> LineMarksOfDiagnostics(const TMIXDiagnostics& diagnostics);
