/*
 * Places the stop list on the memory and decides whether an entry stops the run. BeginRun collects
 * the entries that need a look after each instruction and installs FastCheck for the machine to
 * call while it runs; Evaluate looks at the rest once the machine has come back: watched writes,
 * the end, a pause, a breakpoint ahead. Both paths leave the reason in Found, and CheckedAt keeps
 * an instruction from being checked twice. Checked holds pointers into the owner's stop list, so
 * the list must keep still between BeginRun and EndRun.
 */
#include "debug/MIXDebuggerImpl.h"
#include "debug/MIXExpressionCondition.h"
#include "model/MIXExceptions.h"
#include <algorithm>
#include <array>

namespace {

// Brings the different kinds of register to one 32-bit value, so that a change is a plain
// inequality: the toggle as 0 or 1, the indicator as its enumerator, the others as their bits.
std::uint32_t RegisterValue(const TMIXMachine& machine, TMIXWatchRegister reg)
{
    if (reg == wrOverflow)
        return machine.CPU().Overflow() ? 1 : 0;
    if (reg == wrComparison)
        return static_cast<std::uint32_t>(machine.CPU().Comparison());
    return machine.CPU().Register(reg).Bits();
}

} // namespace

TMIXDebugger::TImpl::TImpl(TMIXDebugger& owner) : Owner(owner), Machine(owner.FMachine), Recorder(owner.FMachine)
{
    Compiler = TMIXExpressionCondition::Compile;
}

int TMIXDebugger::TImpl::Add(TMIXStopCondition stop)
{
    // Ids grow from 1, which leaves 0 free for none. The push_back may move the entries, so a
    // pointer from Entry is not to be kept across Add.
    stop.Id = NextId++;
    Owner.FStops.push_back(std::move(stop));
    return Owner.FStops.back().Id;
}

TMIXStopCondition* TMIXDebugger::TImpl::Entry(int id)
{
    for (TMIXStopCondition& stop : Owner.FStops)
        if (stop.Id == id)
            return &stop;
    return nullptr;
}

std::unique_ptr<TMIXCondition> TMIXDebugger::TImpl::Compile(const std::string& text, const TASMLexicon& symbols) const
{
    std::unique_ptr<TMIXCondition> condition = Compiler(text, symbols);
    // A compiler set by the caller may return null; raising here means that a stored result is a
    // usable condition.
    if (!condition)
        throw EMIXRTError("Invalid condition: " + text);
    return condition;
}

void TMIXDebugger::TImpl::Placed(const TMIXStopCondition& stop)
{
    if (stop.Kind == skCells)
        PlaceWatches();
    else if ((stop.Kind == skLine || stop.Kind == skCondition) && stop.Line > 0)
        PlaceLine(stop.Line);
}

int TMIXDebugger::TImpl::LineOf(int cell) const
{
    if (cell < 0 || cell >= MIXMemorySize)
        return 0;
    const int index = Machine.Memory().SourceLine(cell);
    return index >= 0 && index < SourceLines ? index + 1 : 0;
}

void TMIXDebugger::TImpl::PlaceLine(int line)
{
    // Asks the whole list and not just the entry that changed: with a breakpoint and a condition
    // on one line, removing one must leave the flag for the other.
    bool wanted = false;
    for (const TMIXStopCondition& stop : Owner.FStops)
        wanted = wanted || (stop.Enabled && stop.Line == line && (stop.Kind == skLine || stop.Kind == skCondition));
    TMIXMemory& memory = Machine.Memory();
    for (int a = 0; a < MIXMemorySize; ++a)
        if (LineOf(a) == line)
            memory.SetBreakpoint(a, wanted);
}

void TMIXDebugger::TImpl::PlaceAllLines()
{
    TMIXMemory& memory = Machine.Memory();
    memory.ClearBreakpoints();
    for (const TMIXStopCondition& stop : Owner.FStops)
        if (stop.Enabled && stop.Line > 0 && (stop.Kind == skLine || stop.Kind == skCondition))
            for (int a = 0; a < MIXMemorySize; ++a)
                if (LineOf(a) == stop.Line)
                    memory.SetBreakpoint(a, true);
}

void TMIXDebugger::TImpl::PlaceWatches()
{
    // Built as a union first, since ranges may overlap: with 10..20 and 15..30 watched, removing
    // the first leaves 15..30 flagged. The + 1 below is there because the end given to fill is
    // exclusive.
    std::array<bool, MIXMemorySize> wanted{};
    for (const TMIXStopCondition& stop : Owner.FStops)
        if (stop.Enabled && stop.Kind == skCells)
            std::fill(wanted.begin() + stop.First, wanted.begin() + stop.Last + 1, true);
    TMIXMemory& memory = Machine.Memory();
    for (int a = 0; a < MIXMemorySize; ++a)
        memory.SetWatch(a, wanted[static_cast<size_t>(a)]);
}

bool TMIXDebugger::TImpl::Fire(TMIXStopCondition& stop) const
{
    // A probe goes over instructions that have run before, so it leaves Hits alone and takes each
    // hit as a stop.
    if (Probing)
        return true;
    // With StopAfter 3 the first two hits let the run go on; the third and later ones stop it.
    ++stop.Hits;
    return stop.Hits >= stop.StopAfter;
}

void TMIXDebugger::TImpl::BeginRun()
{
    Checked.clear();
    for (TMIXStopCondition& stop : Owner.FStops)
        if (stop.Enabled && (stop.Kind == skRegister || (stop.Kind == skCondition && stop.Line == 0 && stop.Condition)))
            Checked.push_back(&stop);
    Baseline();
    // Without entries that need it the machine's check stays as it is (a
    // caller's own, or none: the plain loop).
    Installed = !Checked.empty();
    if (!Installed)
        return;
    // The loop brings up to date only what the entries read.
    TMIXMachine::TCheckPublish publish = TMIXMachine::cpRegisters;
    WatchesRegisters = false;
    for (const TMIXStopCondition* stop : Checked) {
        TMIXMachine::TCheckPublish needs = TMIXMachine::cpRegisters;
        if (stop->Kind == skRegister) {
            WatchesRegisters = true;
            if (stop->Register >= wrI1 && stop->Register <= wrI6)
                needs = TMIXMachine::cpIndexRegisters;
        } else {
            const TMIXConditionReads reads = stop->Condition->Reads();
            needs = reads == crAnything     ? TMIXMachine::cpAll
                : reads == crIndexRegisters ? TMIXMachine::cpIndexRegisters
                                            : TMIXMachine::cpRegisters;
        }
        // The entry with the greatest needs decides for the whole list, so the enumerators must
        // grow with what they bring up to date.
        publish = std::max(publish, needs);
    }
    Machine.SetFastInstructionCheck(&FastCheck, this, publish);
    // When every entry is a plain comparison the loop makes them itself and
    // calls the check only when one holds.
    std::vector<TMIXCheckFilter> filters(Checked.size());
    // A single entry without a filter, such as a register watch, needs the check after each
    // instruction, so then no filters are installed.
    for (size_t i = 0; i < Checked.size(); ++i)
        if (Checked[i]->Kind != skCondition || !Checked[i]->Condition->Filter(filters[i]))
            return;
    Machine.SetInstructionCheckFilters(std::move(filters));
}

bool TMIXDebugger::TImpl::FastCheck(void* context, TMIXMachine& machine, int cell, std::int64_t instructions)
{
    return static_cast<TImpl*>(context)->CheckInstruction(machine, cell, instructions);
}

void TMIXDebugger::TImpl::EndRun()
{
    // A check the caller set is left in place when this run installed none.
    if (Installed)
        Machine.SetInstructionCheck(nullptr);
    Installed = false;
    Checked.clear();
}

void TMIXDebugger::TImpl::Baseline()
{
    for (int r = 0; r <= wrComparison; ++r)
        Base[r] = RegisterValue(Machine, static_cast<TMIXWatchRegister>(r));
    StepCell = Machine.CPU().LC().Value();
    CheckedAt = Machine.Instructions();
}

bool TMIXDebugger::TImpl::CheckInstruction(TMIXMachine& machine, int cell, std::int64_t instructions)
{
    // Evaluate asks again about an instruction the run loop may have checked already, and a second
    // look would count its hits twice. Baseline sets CheckedAt too, so a run without progress
    // checks nothing.
    if (CheckedAt == instructions)
        return false;
    CheckedAt = instructions;
    bool stop = false;
    for (TMIXStopCondition* entry : Checked) {
        // The reason is built only for the entry that stops the run: this
        // runs after every instruction.
        bool fired = false;
        std::uint32_t now = 0;
        if (entry->Kind == skRegister) {
            now = RegisterValue(machine, entry->Register);
            fired = now != Base[entry->Register];
        } else {
            try {
                fired = entry->Condition->Holds(machine);
            } catch (const EMIXError& error) {
                // The first reason stands; the loop still goes on, so that the other entries count
                // their hits.
                if (!stop) {
                    Found = {};
                    Found.Kind = srError;
                    Found.StopId = entry->Id;
                    Found.Message = "Condition " + entry->Text + ": " + error.what();
                    stop = true;
                }
                continue;
            }
        }
        // Fire comes before !stop: an entry that holds counts its hit even when an earlier one has
        // already stopped the run.
        if (fired && Fire(*entry) && !stop) {
            stop = true;
            TMIXStopReason reason;
            if (entry->Kind == skRegister) {
                reason.Kind = srWatchRegister;
                reason.Register = entry->Register;
                reason.Before = Base[entry->Register];
                reason.After = now;
            } else {
                reason.Kind = srCondition;
                reason.Text = entry->Text;
            }
            reason.StopId = entry->Id;
            reason.Cell = cell;
            reason.Line = LineOf(cell);
            Found = reason;
        }
    }
    // Renewed after the loop, so two entries on one register both see its change. A change from 5
    // to 7 is reported once, and the next instruction compares with 7.
    if (WatchesRegisters)
        for (const TMIXStopCondition* entry : Checked)
            if (entry->Kind == skRegister)
                Base[entry->Register] = RegisterValue(machine, entry->Register);
    return stop;
}

bool TMIXDebugger::TImpl::Evaluate(bool more, bool step)
{
    Found = {};
    bool stop = false;
    for (const TMIXWatchHit& hit : Machine.Memory().WatchHits())
        for (TMIXStopCondition& entry : Owner.FStops)
            if (entry.Enabled && entry.Kind == skCells && hit.Address >= entry.First && hit.Address <= entry.Last &&
                (entry.Mode == wmAnyWrite || hit.Before != hit.After) && Fire(entry) && !stop) {
                stop = true;
                Found.Kind = srWatchCell;
                Found.StopId = entry.Id;
                Found.Address = hit.Address;
                Found.Before = hit.Before;
                Found.After = hit.After;
                Found.Cell = hit.Cell;
                Found.Line = LineOf(hit.Cell);
            }
    if (!Checked.empty()) {
        // The machine skips its check after an instruction that stops the
        // run anyway, and Step has none.
        const TMIXStopReason cellReason = Found;
        // Step has no check: the cell is the one under the location counter
        // before it.
        const int cell = step ? StepCell : Machine.LastCheckedCell();
        const bool checkStop = CheckInstruction(Machine, cell, Machine.Instructions());
        if (stop)
            Found = cellReason;
        else
            stop = checkStop;
    }
    if (stop)
        return true;
    if (Machine.State() == msEnded) {
        Found.Kind = srEnded;
        return true;
    }
    if (more)
        return false;
    const int lc = Machine.CPU().LC().Value();
    if (Recorder.PausedNow()) {
        Found.Kind = srPaused;
        Found.Cell = lc;
        Found.Line = LineOf(lc);
        return true;
    }
    // The range test has to come before Breakpoint, since the location counter may lie outside the
    // memory.
    if (step || Machine.State() != msStopped || lc < 0 || lc >= MIXMemorySize || !Machine.Memory().Breakpoint(lc))
        return false;
    // A breakpoint ahead: the line's entries decide; a cell's own breakpoint stops.
    const int line = LineOf(lc);
    // Tells a line whose conditions do not hold, where the run goes on, from a cell with a
    // breakpoint of its own, where it stops.
    bool listed = false;
    for (TMIXStopCondition& entry : Owner.FStops) {
        if (!entry.Enabled || line == 0 || entry.Line != line || (entry.Kind != skLine && entry.Kind != skCondition))
            continue;
        listed = true;
        bool holds = true;
        if (entry.Kind == skCondition) {
            // An entry that did not compile still makes the line listed, so alone it does not stop
            // the run.
            if (!entry.Condition)
                continue;
            try {
                holds = entry.Condition->Holds(Machine);
            } catch (const EMIXError& error) {
                Found = {};
                Found.Kind = srError;
                Found.StopId = entry.Id;
                Found.Message = "Condition " + entry.Text + ": " + error.what();
                return true;
            }
        }
        if (holds && Fire(entry) && !stop) {
            stop = true;
            Found.Kind = entry.Kind == skLine ? srBreakpoint : srCondition;
            Found.StopId = entry.Id;
            Found.Text = entry.Text;
        }
    }
    if (!listed)
        stop = true, Found.Kind = srBreakpoint;
    if (stop) {
        Found.Address = lc;
        Found.Cell = lc;
        Found.Line = line;
    }
    return stop;
}
