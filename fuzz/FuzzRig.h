#pragma once
#include "machine/MIXMachine.h"
#include "session/MIXSession.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"
#include <cstdint>

class TMIXProgram;

// What the harnesses share: a session whose five devices hold media, whose
// dialogs answer at once, and a run bounded in instructions. The program's
// own errors (EMIXError) are normal outcomes; anything else escapes and
// ends the fuzzer with a finding.
class TFuzzRig {
public:
    // Stops a run after this many executed instructions.
    static constexpr std::int64_t StepBudget = 4096;

    TFuzzRig();

    // One rig serves every input (building a machine costs more than most
    // runs): Load makes it as new, so an input's outcome is its own.
    static TFuzzRig& Shared();

    TMIXMachine& Machine() { return FSession.Machine(); }

    // The machine as new with the program loaded: no breakpoints, fresh
    // media; confirm answers the unassembled-cell question, halt every HLT.
    // An error of the load is a normal outcome (false).
    bool Load(const TMIXProgram& program, bool confirm, TMIXHaltAnswer halt);
    // Steps until the machine ends or the budget is spent; a breakpoint or a
    // Break answer pauses and the run goes on, as a person pressing Run again.
    void Run();

private:
    class TDialogs : public TMIXMachineDialogs {
    public:
        bool ConfirmNonASM(int, const std::string&) override { return Confirm; }
        void InvalidLocation(int, const std::string&) override { }
        TMIXHaltAnswer Halt(int) override { return HaltAnswer; }

        bool Confirm = false;
        TMIXHaltAnswer HaltAnswer = haStop;
    };

    TDialogs FDialogs;
    TMIXSession FSession;
    TMIXMachine& FMachine = FSession.Machine();
};
