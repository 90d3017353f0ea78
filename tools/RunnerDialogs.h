#pragma once
#include <string>

#include "machine/MIXMachineDialogs.h"

// The machine's three questions answered from the runner's options; the last
// one asked tells how a run that stopped came to stop.
class TRunnerDialogs : public TMIXMachineDialogs {
public:
    enum TEvent { evNone, evConfirm, evInvalidLocation, evHalt };

    TRunnerDialogs(TMIXHaltAnswer haltAnswer, bool runUnassembled)
        : FHaltAnswer(haltAnswer), FRunUnassembled(runUnassembled)
    { }

    bool ConfirmNonASM(int Address, const std::string&) override
    {
        LastEvent = evConfirm;
        LastAddress = Address;
        return FRunUnassembled;
    }
    void InvalidLocation(int Address, const std::string& Message) override
    {
        LastEvent = evInvalidLocation;
        LastAddress = Address;
        LastMessage = Message;
    }
    TMIXHaltAnswer Halt(int Address) override
    {
        LastEvent = evHalt;
        LastAddress = Address;
        return FHaltAnswer;
    }

    // True when the run stopped because an HLT answered Stop or Break.
    bool StoppedAtHalt() const { return LastEvent == evHalt && FHaltAnswer != haContinue; }

    TEvent LastEvent = evNone;
    int LastAddress = 0;
    std::string LastMessage; // of the invalid location counter

private:
    TMIXHaltAnswer FHaltAnswer;
    bool FRunUnassembled;
};
