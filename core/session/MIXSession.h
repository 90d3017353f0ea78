#pragma once
#include "assembler/MIXDiagnostic.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

class TMIXAssembler;

// Why a Run came back.
enum TMIXRunStop : std::uint8_t {
    rsEnded,         // the machine ended (HLT answered Stop, the location counter left memory)
    rsPaused,        // the machine stopped: a breakpoint ahead, a declined unassembled cell, HLT answered Break,
                     // a watchpoint or a condition (the debugger's LastStop says which)
    rsLimit,         // the machine reached MaxInstructions; it may go on
    rsStopRequested, // RequestStop was called; the machine may go on
    rsError,         // an instruction failed: Error holds the message, the machine stands on it (msExecuting)
};

// What a Run may spend.
struct TMIXRunBudget {
    // The Run stops once the machine's Instructions() reaches this; < 0: no limit.
    std::int64_t MaxInstructions = -1;
    // Called about every YieldInterval of run time, between two slices, so
    // a GUI can process its events (a Break click calls RequestStop).
    std::function<void()> Yield;
    std::chrono::nanoseconds YieldInterval = std::chrono::milliseconds(10);
};

struct TMIXRunResult {
    TMIXRunStop Stop = rsEnded;
    std::int64_t Instructions = 0; // executed during this Run
    std::string Error;             // rsError: the error's message
};

// One debugging session: the machine, the assembler over a source, the five
// device media, the breakpoints (kept by source line across assemblies) and
// the run. The source and the media are the session's own line lists unless
// it is given others (the editor's text, the devices window's tabs); those
// stay owned by the caller and must outlive their use here.
class TMIXSession {
public:
    TMIXSession();
    ~TMIXSession();
    TMIXSession(const TMIXSession&) = delete;
    TMIXSession& operator=(const TMIXSession&) = delete;

    TMIXMachine& Machine() { return FMachine; }
    const TMIXMachine& Machine() const { return FMachine; }
    TMIXAssembler& Assembler() { return *FAssembler; }
    const TMIXAssembler& Assembler() const { return *FAssembler; }

    TMIXLineList& Source() { return *FSource; }
    // nullptr: the session's own source again.
    void SetSource(TMIXLineList* source);
    TMIXStringList& OwnSource() { return FOwnSource; }

    // The medium of unit 16..20 (any other unit raises as Machine().Device does).
    TMIXLineList& Medium(int unit);
    // nullptr: the session's own medium of that unit again.
    void SetMedium(int unit, TMIXLineList* medium);
    TMIXStringList& OwnMedium(int unit);

    // The stop list, the stop reason and the history (Step Back, Run
    // Backward) of this session's machine.
    TMIXDebugger& Debugger() { return FDebugger; }
    const TMIXDebugger& Debugger() const { return FDebugger; }

    // Where the machine asks a person; not owned. The debugger records the
    // answers for its replays.
    void SetDialogs(TMIXMachineDialogs* dialogs) { FDebugger.SetDialogs(dialogs); }

    // Assembles the source. On success the program is loaded, the device
    // media are reset when resetDevices is set (input read again from the
    // top, output emptied), and the breakpoints are placed on the cells of
    // their lines; on failure the machine is left as it was. True when no
    // line failed.
    bool Assemble(bool resetDevices = false);
    const TMIXDiagnostics& Diagnostics() const;

    // Breakpoints by 1-based source line (the debugger's line entries). A
    // line that placed no word keeps its breakpoint for the next assembly
    // but stops nothing meanwhile.
    void SetBreakpointLine(int line, bool on);
    bool BreakpointLine(int line) const { return FDebugger.LineBreakpoint(line) != 0; }
    std::set<int> BreakpointLines() const;
    // A breakpoint on a cell: by its line when an assembled word lies there,
    // on the cell alone otherwise (until the next assembly).
    void SetBreakpointAt(int address, bool on);

    // One instruction through the machine's Step, with every event and the
    // debugger's stop list and history; an error escapes as from the machine.
    bool Step() { return FDebugger.Step(); }
    // Runs in slices of the machine's fast loop (through the debugger)
    // until the machine ends or stops, an error, the budget or a stop
    // request; the debugger's LastStop says why in detail. Never throws the
    // program's own errors (EMIXError): they come back as rsError.
    TMIXRunResult Run(const TMIXRunBudget& budget = {});
    // Asks the Run in progress (or the next one) to come back at the end of
    // its slice; safe from another thread or a signal handler.
    void RequestStop() { FStopRequested.store(true, std::memory_order_relaxed); }

private:
    TMIXMachine FMachine;
    TMIXStringList FOwnSource;
    TMIXLineList* FSource = &FOwnSource;
    std::unique_ptr<TMIXAssembler> FAssembler;
    TMIXStringList FOwnMedia[MIXUnitCount];
    TMIXDebugger FDebugger{FMachine};
    std::atomic<bool> FStopRequested{false};
};
