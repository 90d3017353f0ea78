/*
 * Binds one machine to a source, its assembler, five device media and a debugger, and runs it in
 * timed slices. Assembling loads the program into the machine and then hands the symbols and line
 * count to the debugger, which holds the line breakpoints. A run loops over stop request, budget,
 * slice and event round, with the pacer setting slice length and round spacing from the times
 * measured.
 */
#include "session/MIXSession.h"
#include "assembler/MIXAssembler.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"
#include "session/MIXRunPacer.h"

TMIXSession::TMIXSession() : FAssembler(std::make_unique<TMIXAssembler>(FOwnSource))
{
    for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit)
        FMachine.Device(unit).SetData(&FOwnMedia[unit - MIXFirstUnit]);
}

TMIXSession::~TMIXSession() = default;

void TMIXSession::SetSource(TMIXLineList* source)
{
    // Setting the source already in use returns early, which keeps the present assembler with its
    // program and diagnostics; a real change discards them.
    TMIXLineList* next = source ? source : &FOwnSource;
    if (next == FSource)
        return;
    FSource = next;
    // The assembler reads one source for its whole life.
    FAssembler = std::make_unique<TMIXAssembler>(*FSource);
}

TMIXLineList& TMIXSession::Medium(int unit) { return *FMachine.Device(unit).Data(); }

void TMIXSession::SetMedium(int unit, TMIXLineList* medium)
{
    // The device lookup comes first so that a bad unit raises before it can index the media array;
    // unit 16 maps to entry 0.
    TMIXDevice& device = FMachine.Device(unit);
    device.SetData(medium ? medium : &FOwnMedia[unit - MIXFirstUnit]);
}

TMIXStringList& TMIXSession::OwnMedium(int unit)
{
    FMachine.Device(unit); // the unit's check and message
    return FOwnMedia[unit - MIXFirstUnit];
}

const TMIXDiagnostics& TMIXSession::Diagnostics() const { return FAssembler->Diagnostics(); }

bool TMIXSession::Assemble(bool resetDevices)
{
    if (!FAssembler->Assemble())
        return false;
    FMachine.Load(FAssembler->Program());
    if (resetDevices)
        FMachine.ResetDevices();
    FDebugger.Assembled(FAssembler->Lexicon(), FSource->Count());
    return true;
}

void TMIXSession::SetBreakpointLine(int line, bool on)
{
    if (on)
        FDebugger.AddLineBreakpoint(line);
    else
        FDebugger.Remove(FDebugger.LineBreakpoint(line));
}

std::set<int> TMIXSession::BreakpointLines() const
{
    std::set<int> lines;
    for (const TMIXStopCondition& stop : FDebugger.Stops())
        if (stop.Kind == skLine)
            lines.insert(stop.Line);
    return lines;
}

void TMIXSession::SetBreakpointAt(int address, bool on)
{
    TMIXMemory& memory = FMachine.Memory();
    const int index = memory.SourceLine(address);
    if (index >= 0 && index < FSource->Count())
        SetBreakpointLine(index + 1, on);
    else
        memory.SetBreakpoint(address, on);
}

TMIXRunResult TMIXSession::Run(const TMIXRunBudget& budget)
{
    using TClock = std::chrono::steady_clock;
    TMIXRunResult result;
    const std::int64_t start = FMachine.Instructions();
    TMIXRunPacer pacer(budget.YieldInterval);
    TClock::time_point lastRound = TClock::now();
    for (;;) {
        // Reading the request also clears it, so one request ends one Run. A request made
        // beforehand ends the next Run before it executes anything.
        if (FStopRequested.exchange(false, std::memory_order_relaxed)) {
            result.Stop = rsStopRequested;
            FDebugger.SetLastStop(srStopRequested);
            break;
        }
        std::int64_t count = pacer.Slice();
        if (budget.MaxInstructions >= 0) {
            // The limit counts the machine's total, not this Run's share: with a limit of 5000 and
            // 4800 already executed, a slice of 1000 is cut to 200.
            const std::int64_t left = budget.MaxInstructions - FMachine.Instructions();
            if (left <= 0) {
                result.Stop = rsLimit;
                FDebugger.SetLastStop(srLimit);
                break;
            }
            count = std::min(count, left);
        }
        const TClock::time_point sliceStart = TClock::now();
        bool more;
        try {
            more = FDebugger.RunSteps(count);
        } catch (const EMIXError& error) {
            result.Stop = rsError;
            result.Error = error.what();
            break;
        }
        if (!more) {
            // False covers both an ended and a paused machine; only the state tells them apart.
            result.Stop = FMachine.State() == msEnded ? rsEnded : rsPaused;
            break;
        }
        const TClock::time_point sliceEnd = TClock::now();
        pacer.SliceTook(sliceEnd - sliceStart);
        if (budget.Yield && sliceEnd - lastRound >= pacer.Interval()) {
            budget.Yield();
            // Restarting the clock after the round keeps the time spent in Yield out of the run
            // time measured towards the next one.
            lastRound = TClock::now();
            pacer.RoundTook(lastRound - sliceEnd);
        }
    }
    result.Instructions = FMachine.Instructions() - start;
    return result;
}
