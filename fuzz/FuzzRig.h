#pragma once
#include "machine/MIXMachine.h"
#include "model/MIXLineList.h"
#include <cstdint>

class TMIXProgram;

// What the harnesses share: a machine whose five devices hold media, whose
// dialogs answer at once, and a run bounded in instructions. The program's
// own errors (EMIXError) are normal outcomes; anything else escapes and
// ends the fuzzer with a finding.
class TFuzzRig {
public:
    // Stops a run after this many executed instructions.
    static constexpr std::int64_t StepBudget = 4096;

    // confirm answers the unassembled-cell question; halt every HLT.
    TFuzzRig(bool confirm, TMIXHaltAnswer halt);

    TMIXMachine& Machine() { return FMachine; }

    // Loads the program; an error of the load is a normal outcome.
    bool Load(const TMIXProgram& program);
    // Steps until the machine ends or the budget is spent; a breakpoint or a
    // Break answer pauses and the run goes on, as a person pressing Run again.
    void Run();

private:
    class TDialogs : public TMIXMachineDialogs {
    public:
        TDialogs(bool confirm, TMIXHaltAnswer halt) : FConfirm(confirm), FHalt(halt) { }
        bool ConfirmNonASM(int, const std::string&) override { return FConfirm; }
        void InvalidLocation(int, const std::string&) override { }
        TMIXHaltAnswer Halt(int) override { return FHalt; }

    private:
        bool FConfirm;
        TMIXHaltAnswer FHalt;
    };

    TDialogs FDialogs;
    TMIXMachine FMachine;
    TMIXStringList FMedia[5];
};
