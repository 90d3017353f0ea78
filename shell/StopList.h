#pragma once
// The stop list as the IDE keeps it: an entry made in the debugger from its
// fields, and the whole list as text for the settings, one entry a line:
//   line ON STOPAFTER LINE
//   cells ON STOPAFTER FIRST LAST change|write
//   register ON STOPAFTER NAME
//   condition ON STOPAFTER LINE TEXT
// ON is 1 or 0 (the Enabled tick); a condition's text runs to the line's end.
// Hits are not kept.
#include "debug/MIXStopCondition.h"
#include <QString>
#include <vector>

class TASMLexicon;
class TMIXDebugger;

namespace StopList {

// Adds an entry like Stop (kind, place, Enabled, StopAfter) to the debugger
// and returns its id; lets the debugger's error escape (a bad range, a
// condition that does not compile) and then adds nothing.
int Add(TMIXDebugger& Debugger, const TMIXStopCondition& Stop, const TASMLexicon& Symbols);

QString Encode(const std::vector<TMIXStopCondition>& Stops);
// Lines that are not entries are skipped: a hand-edited value loses only them.
std::vector<TMIXStopCondition> Decode(const QString& Text);

// Adds the entries, conditions included whose symbols are not known yet (an
// unassembled source): those compile when the program is next assembled and
// stop nothing before.
void Restore(TMIXDebugger& Debugger, const std::vector<TMIXStopCondition>& Stops, const TASMLexicon& Symbols);

} // namespace StopList
