#pragma once
#include "debug/MIXCondition.h"
#include "debug/MIXStopCondition.h"
#include "debug/MIXStopReason.h"
#include "machine/MIXMachineDialogs.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TASMLexicon;
class TMIXHistory;
class TMIXMachine;

// The debugger beside a machine: the stop list (line breakpoints,
// watchpoints on cells and registers, conditions), why the last command
// stopped, and the history that Step Back and Run Backward go back through.
// Step and RunSteps here are the machine's with all of that; a caller that
// calls the machine's own Step or RunSteps meanwhile gets no stop list, and
// the history starts again at its next command here.
class TMIXDebugger {
public:
    // The history's default memory limit: 256 MB.
    static constexpr std::int64_t DefaultHistoryLimit = std::int64_t{256} << 20;

    explicit TMIXDebugger(TMIXMachine& machine);
    ~TMIXDebugger();
    TMIXDebugger(const TMIXDebugger&) = delete;
    TMIXDebugger& operator=(const TMIXDebugger&) = delete;

    TMIXMachine& Machine() { return FMachine; }
    const TMIXMachine& Machine() const { return FMachine; }

    // Where the person answers the HLT dialog and the unassembled-cell
    // question (and hears of an invalid location counter); not owned. Use
    // this in place of the machine's SetDialogs: the debugger stands between
    // the two, records every answer by instruction count, and gives the same
    // answer again when it replays, so a replay takes the same path.
    // nullptr: the machine's own answers (decline, Stop).
    void SetDialogs(TMIXMachineDialogs* dialogs);
    TMIXMachineDialogs* Dialogs() const;

    // ---- The stop list. Ids are positive and never reused in a debugger's life.

    // How condition texts compile; the condition language
    // (TMIXExpressionCondition::Compile) unless another is set.
    void SetConditionCompiler(TMIXConditionCompiler compiler);
    // A breakpoint on a 1-based source line; the line's existing one if there is one.
    int AddLineBreakpoint(int line);
    // The id of the line's breakpoint, 0 for none.
    int LineBreakpoint(int line) const;
    // A watchpoint on the cells first..last; raises EMIXRTError
    // "Invalid watch range: {first}..{last}" outside 0..3999 or when last < first.
    int AddWatchCells(int first, int last, TMIXWatchMode mode = wmChange);
    int AddWatchRegister(TMIXWatchRegister reg);
    // A condition checked after every instruction (line 0) or before the
    // instruction of a 1-based source line. A text that does not compile
    // lets the compiler's error escape (the language's EMIXExpressionError
    // names the fault and its column) and adds nothing.
    int AddCondition(const std::string& text, const TASMLexicon& symbols, int line = 0);
    // Compiles a new text for the condition id; on error the old one stays.
    void SetConditionText(int id, const std::string& text, const TASMLexicon& symbols);
    void Remove(int id);
    void RemoveAll();
    void SetEnabled(int id, bool on);
    void SetStopAfter(int id, std::int64_t hits);
    void ResetHits();
    // In the order added. Unknown ids in the setters above are ignored.
    const std::vector<TMIXStopCondition>& Stops() const { return FStops; }
    const TMIXStopCondition* Find(int id) const;

    // After an assembly was loaded into the machine: the conditions compile
    // again against the new symbols (one that fails keeps its text and gets
    // Error), the line entries are placed on the cells of their lines (only
    // lines below sourceLineCount: the assembler's own lines lie past the
    // source's), and the history starts anew.
    void Assembled(const TASMLexicon& symbols, int sourceLineCount);

    // ---- Running forward: the machine's Step and RunSteps, with the stop
    // list checked and the history recorded. An error of the program
    // escapes as from the machine (LastStop says srError).
    bool Step();
    bool RunSteps(std::int64_t count);
    // Why the last Step, RunSteps, StepBack or RunBackward stopped.
    const TMIXStopReason& LastStop() const { return FLastStop; }
    // The reason for a stop the caller decided (Break pressed, a budget).
    void SetLastStop(TMIXStopReasonKind kind);

    // ---- History.
    bool HistoryEnabled() const { return FHistoryEnabled; }
    void SetHistoryEnabled(bool on);
    // Bytes the checkpoints may hold; when full the oldest are dropped.
    std::int64_t HistoryLimit() const;
    void SetHistoryLimit(std::int64_t bytes);
    // Bytes the checkpoints hold now.
    std::int64_t HistoryBytes() const;
    // Instructions between two checkpoints (tests and benchmarks set it).
    std::int64_t CheckpointInterval() const;
    void SetCheckpointInterval(std::int64_t instructions);
    // The oldest instruction count the history can go back to.
    std::int64_t OldestReachable() const;
    bool CanStepBack() const;
    // Back count instructions, to exactly the state after Instructions() -
    // count of them. At the oldest reachable instruction it goes no further
    // and says so in LastStop (srHistoryStart). True when it went back all
    // the way.
    bool StepBack(std::int64_t count = 1);
    // Back to the last instruction before now at which a forward run would
    // have stopped for an enabled entry of the stop list or a breakpoint on
    // a cell (hit counts aside), or to the oldest reachable instruction.
    // True when it found such a stop.
    bool RunBackward();
    // Asked while RunBackward searches: before each stretch of history it
    // replays and then every BackwardPollInstructions replayed instructions
    // (a few milliseconds of work). False stops the search: RunBackward
    // then puts the machine back exactly as it was when it began (the
    // instruction it started from; the history and the hit counts as they
    // were), says srStopRequested in LastStop and returns false. The poll
    // may show a dialog and process events, but must not touch the machine
    // or the debugger. nullptr (the default): the search is never stopped.
    static constexpr std::int64_t BackwardPollInstructions = std::int64_t{1} << 19;
    void SetBackwardPoll(std::function<bool()> keepGoing);
    // The present becomes the history's new start: a window edited a
    // register or a cell, or the program was loaded or reset.
    void CutHistory();

private:
    class TImpl;
    TMIXMachine& FMachine;
    std::vector<TMIXStopCondition> FStops;
    TMIXStopReason FLastStop;
    bool FHistoryEnabled = true;
    std::unique_ptr<TImpl> FImpl;
};
