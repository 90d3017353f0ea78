#pragma once
#include "machine/MIXCheckFilter.h"
#include "machine/MIXClock.h"
#include "machine/MIXMachineDialogs.h"
#include "model/MIXCPU.h"
#include "model/MIXMemory.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMIXDevice;
class TMIXProgram;
struct TMIXMachineSnapshot;

// Run states of the machine.
enum TMIXMachineState : std::uint8_t {
    msReady = 0,     // a program is loaded and nothing executed yet
    msExecuting = 1, // inside Step, or an error escaped from the last step
    msRunning = 2,   // the last step completed and execution may continue
    msStopped = 3,   // paused: breakpoint ahead, unassembled cell declined, HLT Break
    msEnded = 4,     // nothing to execute: new or reset, HLT Stop, location counter left memory
};

// The simulated MIX computer: registers, memory, the five character devices
// (units 16 to 20) and the instruction unit. It executes one instruction per
// Step and never loops over instructions on its own; the caller decides
// between a single step and a run.
class TMIXMachine {
public:
    static constexpr int FirstUnit = MIXFirstUnit;
    static constexpr int LastUnit = MIXLastUnit;

    TMIXMachine();
    ~TMIXMachine();
    TMIXMachine(const TMIXMachine&) = delete;
    TMIXMachine& operator=(const TMIXMachine&) = delete;

    TMIXCPU& CPU() { return *FCPU; }
    // Views read the machine through a const reference.
    const TMIXCPU& CPU() const { return *FCPU; }
    TMIXMemory& Memory() { return *FMemory; }
    const TMIXMemory& Memory() const { return *FMemory; }
    // The device of unit 16..20; any other unit raises "{unit} is not an implemented device".
    TMIXDevice& Device(int unit)
    {
        if (unit < FirstUnit || unit > LastUnit) [[unlikely]]
            NotImplementedDevice(unit);
        return *FDevices[unit - FirstUnit];
    }
    const TMIXDevice& Device(int unit) const { return const_cast<TMIXMachine&>(*this).Device(unit); }
    // Replaces the device of unit 16..20 (the old one is freed); the same
    // error as Device for another unit or a missing device.
    void SetDevice(int unit, std::unique_ptr<TMIXDevice> device);

    // Registers and memory reset (breakpoints stay), devices ready and
    // unlocked, counters zero, state msEnded.
    void Reset();
    // Reset, then the image's words and source lines into memory and the
    // location counter to its start address; state msReady.
    void Load(const TMIXProgram& program);
    // Input devices put back the lines they read, output devices lose theirs.
    void ResetDevices();

    // The machine's whole state now (MIXMachineSnapshot.h), and back to it:
    // memory through its store path (the journal and the listeners hear
    // every cell that changes), registers through their words, the devices
    // taking back what they read and wrote since. Restoring an earlier
    // snapshot and running on does what the machine did after it.
    TMIXMachineSnapshot Snapshot() const;
    void Restore(const TMIXMachineSnapshot& snapshot);

    // Executes the instruction at the location counter. True when execution
    // may continue; false in msEnded (nothing happens then), on a breakpoint
    // ahead, a declined unassembled cell, HLT answered Stop or Break, or a
    // location counter that left memory. An error of the instruction escapes
    // with the state left msExecuting and the location counter on it.
    bool Step();
    // Exactly Step called up to count times, stopping at the first false,
    // except that the clock is read when it starts and ends and around each
    // dialog. Returns what the last Step returned; false for count < 1. When
    // an error escapes, the time of the steps done up to it is counted.
    //
    // With no listener on the memory, the registers and the location
    // counter (or only batched ones, SetBatchedListeners), it runs the fast
    // loop: the same steps over pre-decoded instructions, reporting no
    // change one by one. The cells' counters (word changes, passes, cycles)
    // and the location counter, set once at the end, show what it did.
    bool RunSteps(std::int64_t count);

    // Called by RunSteps (not by Step) after each instruction after which
    // the run would go on, with the registers, toggles and totals up to date;
    // it must not change the machine. True stops the run there, as a
    // breakpoint ahead does (state msStopped, RunSteps returns false, and
    // CheckStopped says why). With no check RunSteps pays nothing for it.
    // For conditions and register watches.
    void SetInstructionCheck(std::function<bool(TMIXMachine&)> check);
    bool CheckStopped() const { return FCheckStopped; }
    // The same check as a plain function, for the debugger, which runs it
    // after every instruction: the cell of the instruction and the
    // instruction count after it come as arguments, and the loop publishes
    // into the machine only what publish names (cpAll: everything, as for
    // the check above). Cells and their counts are always up to date.
    // Replaces any check set above, and its filters.
    using TFastCheck = bool (*)(void* context, TMIXMachine& machine, int cell, std::int64_t instructions);
    enum TCheckPublish : std::uint8_t {
        cpRegisters,      // A, X, J, the overflow toggle and the comparison indicator
        cpIndexRegisters, // those and I1..I6
        cpAll,            // also the location counter, the totals and the devices' ticks
    };
    void SetFastInstructionCheck(TFastCheck check, void* context, TCheckPublish publish);
    // Comparisons the loop makes before it calls the check: when some are
    // set it may skip the check after an instruction after which none holds.
    void SetInstructionCheckFilters(std::vector<TMIXCheckFilter> filters) { FCheckFilters = std::move(filters); }
    // The cell of the last instruction RunSteps executed while a check was set.
    int LastCheckedCell() const { return FLastCheckedCell; }

    // The listeners on the memory and the location counter read the cells'
    // counters when they refresh (the change journal): RunSteps need not
    // report each change to them.
    bool BatchedListeners() const { return FBatchedListeners; }
    void SetBatchedListeners(bool on) { FBatchedListeners = on; }

    // MIX time units consumed since the last reset.
    std::int64_t Cycles() const { return FCycles; }
    // Instructions executed since the last reset.
    std::int64_t Instructions() const { return FInstructions; }
    // Wall-clock time spent executing since the last reset, in days. The time
    // a dialog is open is not counted (the HLT dialog's only while
    // IncludeHLTTime is off).
    double ElapsedTime() const { return std::chrono::duration<double, std::ratio<86400>>(FElapsed).count(); }
    TMIXMachineState State() const { return FState; }

    // Cycles charged for each HLT.
    int HaltCycles() const { return FHaltCycles; }
    void SetHaltCycles(int cycles) { FHaltCycles = cycles; }
    // Ask before executing a cell that holds no assembled instruction.
    bool ConfirmNonASM() const { return FConfirmNonASM; }
    void SetConfirmNonASM(bool on) { FConfirmNonASM = on; }
    // Count the time the HLT dialog is open as execution time.
    bool IncludeHLTTime() const { return FIncludeHLTTime; }
    void SetIncludeHLTTime(bool on) { FIncludeHLTTime = on; }

    // Where the machine asks a person; not owned. Without dialogs an
    // unassembled cell is declined, HLT answers Stop and an invalid location
    // counter goes unreported (the machine still ends).
    TMIXMachineDialogs* Dialogs() const { return FDialogs; }
    void SetDialogs(TMIXMachineDialogs* dialogs) { FDialogs = dialogs; }

    // The clock ElapsedTime is measured with; not owned. nullptr (the
    // default) is the steady clock.
    TMIXClock* Clock() const { return FClock; }
    void SetClock(TMIXClock* clock) { FClock = clock; }

    // Fired by HLT just before the HLT dialog, with the machine as sender.
    std::function<void(TMIXMachine& sender)> OnHalt;

private:
    using TClock = std::chrono::steady_clock;
    class TDialogPause;

    [[noreturn]] static void NotImplementedDevice(int unit);
    [[noreturn]] static void InvalidField(int C, int F);

    // One step between the clock readings of Step and RunSteps; State is
    // not msEnded on entry: the devices' tick, then StepBody.
    bool StepOnce();
    // The step after the tick: the instruction under the location counter,
    // then LookAhead.
    bool StepBody();
    // After an instruction: whether execution may go on, by the state the
    // instruction left, the location counter and a breakpoint ahead.
    bool LookAhead();
    // The bodies of StepOnce, StepBody and LookAhead, defined in
    // MIXMachineExecute.cpp so that Step's path there is one function; the
    // fast loop calls the out-of-line forms.
    inline bool TickAndStep();
    inline bool StepInline();
    inline bool LookAheadInline();
    // The rare ends of a step, kept out of its path: the question before an
    // unassembled cell, and a location counter outside memory.
    bool AskUnassembled(int address);
    bool LeaveMemory(int next);

    // The fast loop of RunSteps (MIXMachineRun.cpp).
    struct TDecoded;
    struct TLoop;
    struct TDecodedCache {
        TDecodedCache();
        ~TDecodedCache();
        std::unique_ptr<TDecoded[]> Entries;
    };
    bool FastLoopAllowed() const;
    bool RunFast(std::int64_t count);
    // The loop itself: Careful checks locks and watched cells and ticks busy
    // devices; Checked calls the instruction check after each instruction.
    template <bool Careful, bool Checked> int RunLoop(TLoop& loop);
    // Decodes the word of the cell at address into its cache entry and
    // returns the operation it runs as (also left as the cell's code tag).
    std::uint8_t Decode(int address);
    void InvalidateDecoded();
    // Some device busy, some cell locked or watched: the careful loop.
    bool NeedsCare() const;
    // The instruction of the cell at address (under the location counter).
    void Execute(int cell);
    // Instruction groups of Execute. InputOutput always sets the location
    // counter itself and says so.
    void Halt(int address);
    void Special(int F);
    void Shift(int M, int F);
    void Move(int M, int F);
    bool InputOutput(int C, int M, int F, int address);
    void AddressTransfer(int C, int M, int F, bool instructionNegative);
    void Compare(int C, int M, int F);
    void FloatArithmetic(int C, int M);
    void FloatCompare(int M);
    void FloatFix();
    void FloatFromInteger();
    void Jump(int M, int address);
    // The operand V: field F of the word of cell M.
    int Operand(int M, int F) { return TMIXWord::FieldOf(FMemory->ReadBits(M), F >> 3, F & 7); }

    TClock::time_point Now() const { return FClock ? FClock->Now() : TClock::now(); }
    // Counts the time since the last mark and marks now.
    void AccountTime();

    std::unique_ptr<TMIXCPU> FCPU;
    std::unique_ptr<TMIXMemory> FMemory;
    std::unique_ptr<TMIXDevice> FDevices[MIXUnitCount];
    // Registers by instruction number: 0 A, 1..6 I1..I6, 7 X, 8 J.
    TMIXWord* FRegisters[9];
    // The fixed time of each (C, F) from the opcode table; -1 when the
    // instruction charges its own time, NoTime when there is no entry.
    static constexpr std::int16_t NoTime = -2;
    std::int16_t FTimes[64][64];

    std::int64_t FCycles = 0;
    std::int64_t FInstructions = 0;
    // Kept in clock ticks, so a step adds an integer and no rounding builds up.
    TClock::duration FElapsed{};
    TClock::time_point FMark;
    TMIXMachineState FState = msEnded;
    int FHaltCycles = 1000;
    bool FConfirmNonASM = true;
    bool FIncludeHLTTime = false;
    TMIXMachineDialogs* FDialogs = nullptr;
    TMIXClock* FClock = nullptr;
    bool FBatchedListeners = false;
    // The decoded instructions, by address, one more past the last cell. An
    // entry is good while its cell's code tag (in the memory) is not 0: the
    // memory clears the tag whenever the word, the lock, the breakpoint or
    // the source line of the cell changes. The question setting is read when
    // decoding, so a change of it clears every tag before the next run.
    TDecodedCache FDecoded;
    bool FDecodedConfirm = true;
    // The check the loop calls (nullptr: none) and what it needs published;
    // SetInstructionCheck's function is called through CallInstructionCheck.
    static bool CallInstructionCheck(void* context, TMIXMachine& machine, int lc, std::int64_t instructions);
    std::function<bool(TMIXMachine&)> FInstructionCheck;
    TFastCheck FCheck = nullptr;
    void* FCheckContext = nullptr;
    TCheckPublish FCheckPublish = cpAll;
    std::vector<TMIXCheckFilter> FCheckFilters;
    int FLastCheckedCell = -1;
    bool FCheckStopped = false;
};
