#pragma once
#include "debug/MIXDebugger.h"
#include "debug/MIXDialogRecorder.h"
#include "debug/MIXHistory.h"
#include "machine/MIXMachine.h"
#include <climits>
#include <vector>

class EMIXError;

// The debugger's inside: the stop list's placement on the memory, the
// checks after an instruction, the history and its replays.
class TMIXDebugger::TImpl {
public:
    explicit TImpl(TMIXDebugger& owner);

    // ---- The stop list
    int Add(TMIXStopCondition stop);
    TMIXStopCondition* Entry(int id);
    std::unique_ptr<TMIXCondition> Compile(const std::string& text, const TASMLexicon& symbols) const;
    // The memory's breakpoint and watch flags after the entry changed.
    void Placed(const TMIXStopCondition& stop);
    void PlaceLine(int line);
    void PlaceAllLines();
    void PlaceWatches();
    // The 1-based source line of the cell, 0 when none of the source's lines.
    int LineOf(int cell) const;

    // ---- Checks. A hit counts (unless probing) and says whether to stop.
    bool Fire(TMIXStopCondition& stop) const;
    // Installs the per-instruction check when an enabled entry needs it
    // (in place of any check set on the machine, which it leaves unset).
    void BeginRun();
    void EndRun();
    // An instruction failed: the run ends there, and last says why.
    void Failed(TMIXStopReason& last, const EMIXError& error);
    // The registers' values and the location counter as they are now.
    void Baseline();
    // Registers and conditions after the last instruction (once per count):
    // the instruction's cell, and the instruction count after it.
    bool CheckInstruction(TMIXMachine& machine, int cell, std::int64_t instructions);
    static bool FastCheck(void* context, TMIXMachine& machine, int cell, std::int64_t instructions);
    // After the machine's RunSteps or Step came back: watched writes, the
    // check it skipped, the end, a pause, a breakpoint ahead (unless a Step).
    bool Evaluate(bool more, bool step);
    // After a slice of RunSteps: whether it stopped for the stop list (Found says why).
    bool SliceStopped(bool more);

    // ---- History
    // Whether the history holds the machine's present.
    bool Current() const;
    // Before a command forward: the history starts, or forgets a future
    // the run leaves.
    void GoLive();
    void AfterInstructions();
    // Restores the checkpoint at or before count and replays to count.
    void GoTo(std::int64_t count);
    // Replays forward to count from where the machine stands, asking no one.
    void Replay(std::int64_t count);
    // From the checkpoint, replays to end with the stop list probed: the
    // last count after the checkpoint's, before end (or at end when atEnd),
    // at which a forward run would stop; -1 for none, or when the backward
    // poll said stop (Abandoned).
    std::int64_t Probe(
        const TMIXHistory::TCheckpoint& checkpoint, std::int64_t end, bool atEnd, TMIXStopReason& reason);
    TMIXStopReason HistoryStart(const char* command) const;

    TMIXDebugger& Owner;
    TMIXMachine& Machine;
    TMIXDialogRecorder Recorder;
    TMIXHistory History;
    TMIXConditionCompiler Compiler;
    std::function<bool()> BackwardPoll;
    bool Abandoned = false;
    int NextId = 1;
    int SourceLines = INT_MAX;
    // The instruction count the debugger left the machine at; -1: none.
    std::int64_t Expected = -1;
    bool Probing = false;
    // The per-instruction check's state.
    std::vector<TMIXStopCondition*> Checked;
    bool Installed = false;
    bool WatchesRegisters = false;
    std::uint32_t Base[wrComparison + 1] = {};
    int StepCell = -1;
    std::int64_t CheckedAt = -1;
    TMIXStopReason Found;
};
