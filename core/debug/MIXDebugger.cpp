/*
 * Keeps the stop list and turns its line and cell entries into breakpoint and watch flags on the
 * machine's memory. The entries live in FStops, which FImpl reads when it places flags and checks
 * stops, so a change to the list comes first and the placing second. Assembled has to follow a
 * load: it compiles the conditions again, places the flags and drops the history in one go. The
 * history queries answer from FImpl, and OldestReachable falls back to the present instruction
 * when the history no longer fits the machine.
 */
#include "debug/MIXDebugger.h"
#include "debug/MIXDebuggerImpl.h"
#include "model/MIXExceptions.h"
#include <algorithm>

TMIXDebugger::TMIXDebugger(TMIXMachine& machine) : FMachine(machine), FImpl(std::make_unique<TImpl>(*this))
{
    // The recorder stands between the machine and the person from the start; SetDialogs below
    // swaps the live dialogs behind it and leaves the machine's pointer alone.
    FMachine.SetDialogs(&FImpl->Recorder);
}

TMIXDebugger::~TMIXDebugger()
{
    // Someone else may have set other dialogs since, and those stay; the recorder has to go, as it
    // dies with FImpl.
    if (FMachine.Dialogs() == &FImpl->Recorder)
        FMachine.SetDialogs(nullptr);
    FMachine.SetInstructionCheck(nullptr);
}

void TMIXDebugger::SetDialogs(TMIXMachineDialogs* dialogs) { FImpl->Recorder.SetLive(dialogs); }
void TMIXDebugger::SetBackwardPoll(std::function<bool()> keepGoing) { FImpl->BackwardPoll = std::move(keepGoing); }
TMIXMachineDialogs* TMIXDebugger::Dialogs() const { return FImpl->Recorder.Live(); }

// ---- The stop list

void TMIXDebugger::SetConditionCompiler(TMIXConditionCompiler compiler) { FImpl->Compiler = std::move(compiler); }

int TMIXDebugger::AddLineBreakpoint(int line)
{
    if (const int id = LineBreakpoint(line))
        return id;
    TMIXStopCondition stop;
    stop.Kind = skLine;
    stop.Line = line;
    const int id = FImpl->Add(std::move(stop));
    FImpl->PlaceLine(line);
    return id;
}

int TMIXDebugger::LineBreakpoint(int line) const
{
    for (const TMIXStopCondition& stop : FStops)
        if (stop.Kind == skLine && stop.Line == line)
            return stop.Id;
    return 0;
}

int TMIXDebugger::AddWatchCells(int first, int last, TMIXWatchMode mode)
{
    if (first < 0 || last >= MIXMemorySize || last < first)
        throw EMIXRTError("Invalid watch range: " + std::to_string(first) + ".." + std::to_string(last));
    TMIXStopCondition stop;
    stop.Kind = skCells;
    stop.First = first;
    stop.Last = last;
    stop.Mode = mode;
    const int id = FImpl->Add(std::move(stop));
    FImpl->PlaceWatches();
    return id;
}

int TMIXDebugger::AddWatchRegister(TMIXWatchRegister reg)
{
    TMIXStopCondition stop;
    stop.Kind = skRegister;
    stop.Register = reg;
    return FImpl->Add(std::move(stop));
}

int TMIXDebugger::AddCondition(const std::string& text, const TASMLexicon& symbols, int line)
{
    TMIXStopCondition stop;
    stop.Kind = skCondition;
    stop.Text = text;
    stop.Line = line;
    // Compiled before Add, so an error leaves the list as it was.
    stop.Condition = FImpl->Compile(text, symbols);
    const int id = FImpl->Add(std::move(stop));
    if (line > 0)
        FImpl->PlaceLine(line);
    return id;
}

void TMIXDebugger::SetConditionText(int id, const std::string& text, const TASMLexicon& symbols)
{
    TMIXStopCondition* stop = FImpl->Entry(id);
    if (!stop || stop->Kind != skCondition)
        return;
    std::shared_ptr<const TMIXCondition> condition = FImpl->Compile(text, symbols);
    stop->Text = text;
    stop->Condition = std::move(condition);
    stop->Error.clear();
}

void TMIXDebugger::Remove(int id)
{
    auto it = std::find_if(FStops.begin(), FStops.end(), [id](const TMIXStopCondition& s) { return s.Id == id; });
    if (it == FStops.end())
        return;
    // A copy, since the erase destroys the entry. Placed works from the entries that remain, so it
    // must run after the erase.
    const TMIXStopCondition removed = *it;
    FStops.erase(it);
    FImpl->Placed(removed);
}

void TMIXDebugger::RemoveAll()
{
    const std::vector<TMIXStopCondition> removed = std::move(FStops);
    FStops.clear();
    for (const TMIXStopCondition& stop : removed)
        FImpl->Placed(stop);
}

void TMIXDebugger::SetEnabled(int id, bool on)
{
    if (TMIXStopCondition* stop = FImpl->Entry(id); stop && stop->Enabled != on) {
        stop->Enabled = on;
        FImpl->Placed(*stop);
    }
}

void TMIXDebugger::SetStopAfter(int id, std::int64_t hits)
{
    // Fire stops at Hits >= StopAfter, so 0 and 1 both stop at the first hit.
    if (TMIXStopCondition* stop = FImpl->Entry(id))
        stop->StopAfter = std::max<std::int64_t>(hits, 0);
}

void TMIXDebugger::ResetHits()
{
    for (TMIXStopCondition& stop : FStops)
        stop.Hits = 0;
}

const TMIXStopCondition* TMIXDebugger::Find(int id) const { return FImpl->Entry(id); }

void TMIXDebugger::Assembled(const TASMLexicon& symbols, int sourceLineCount)
{
    // Set before the placing below, as LineOf uses it to tell source lines from the assembler's
    // own.
    FImpl->SourceLines = sourceLineCount;
    for (TMIXStopCondition& stop : FStops) {
        if (stop.Kind != skCondition)
            continue;
        // One bad condition must not keep the rest from compiling; without a Condition, BeginRun
        // and Evaluate pass the entry over.
        try {
            stop.Condition = FImpl->Compile(stop.Text, symbols);
            stop.Error.clear();
        } catch (const std::exception& error) {
            stop.Condition.reset();
            stop.Error = error.what();
        }
    }
    FImpl->PlaceAllLines();
    FImpl->PlaceWatches();
    CutHistory();
}

void TMIXDebugger::SetLastStop(TMIXStopReasonKind kind)
{
    FLastStop = {};
    FLastStop.Kind = kind;
    FLastStop.Instructions = FMachine.Instructions();
}

// ---- History

void TMIXDebugger::SetHistoryEnabled(bool on)
{
    FHistoryEnabled = on;
    CutHistory();
}

std::int64_t TMIXDebugger::HistoryLimit() const { return FImpl->History.Limit(); }
void TMIXDebugger::SetHistoryLimit(std::int64_t bytes) { FImpl->History.SetLimit(bytes); }
std::int64_t TMIXDebugger::HistoryBytes() const { return FImpl->History.Bytes(); }
std::int64_t TMIXDebugger::CheckpointInterval() const { return FImpl->History.Interval(); }
void TMIXDebugger::SetCheckpointInterval(std::int64_t instructions) { FImpl->History.SetInterval(instructions); }
std::int64_t TMIXDebugger::OldestReachable() const
{
    return FImpl->Current() ? FImpl->History.Oldest() : FMachine.Instructions();
}

bool TMIXDebugger::CanStepBack() const { return FImpl->Current() && FMachine.Instructions() > FImpl->History.Oldest(); }

void TMIXDebugger::CutHistory()
{
    FImpl->History.Clear();
    FImpl->Recorder.Clear();
    // -1 equals no instruction count, so Current is false until instructions have run here again.
    FImpl->Expected = -1;
}
