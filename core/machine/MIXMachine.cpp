/*
 * Builds the machine and brings it to its idle or loaded state; stepping then works from the
 * tables filled here. The constructor sets up devices by unit, registers by number and times by
 * opcode and field, then ends in Reset. Load starts from that same Reset, and AccountTime adds up
 * the time since the last mark.
 */
#include "machine/MIXMachine.h"
#include "isa/MIXOpcodeTable.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"
#include <algorithm>
#include <iterator>
#include <string>

TMIXMachine::TMIXMachine() : FCPU(std::make_unique<TMIXCPU>()), FMemory(std::make_unique<TMIXMemory>())
{
    // Every slot must be filled before Reset below, which calls Init on each device without a null
    // check.
    for (int unit = FirstUnit; unit <= LastUnit; ++unit)
        SetDevice(unit, std::make_unique<TMIXDevice>(*FMemory, unit));

    TMIXCPU& cpu = *FCPU;
    // Execute indexes this by opcode offset: STX is 31 - 24 = 7, giving X, and STJ is 32 - 24 = 8,
    // giving J.
    TMIXWord* registers[] = {
        &cpu.A(), &cpu.I(1), &cpu.I(2), &cpu.I(3), &cpu.I(4), &cpu.I(5), &cpu.I(6), &cpu.X(), &cpu.J()};
    std::copy(std::begin(registers), std::end(registers), FRegisters);
    // The opcode table answers once for every (C, F); Execute reads the answer.
    for (int C = 0; C < 64; ++C)
        for (int F = 0; F < 64; ++F) {
            const TMIXOpcode* entry = FindOpcode(C, F);
            FTimes[C][F] = entry ? static_cast<std::int16_t>(entry->Cycles) : NoTime;
        }
    InvalidateDecoded();
    Reset();
}

TMIXMachine::~TMIXMachine() = default;

void TMIXMachine::NotImplementedDevice(int unit)
{
    throw EMIXRTError(std::to_string(unit) + " is not an implemented device");
}

void TMIXMachine::SetDevice(int unit, std::unique_ptr<TMIXDevice> device)
{
    // Refusing null keeps the old device in place, so the loops over FDevices can dereference
    // every slot.
    if (unit < FirstUnit || unit > LastUnit || !device)
        NotImplementedDevice(unit);
    FDevices[unit - FirstUnit] = std::move(device);
}

void TMIXMachine::SetInstructionCheck(std::function<bool(TMIXMachine&)> check)
{
    FInstructionCheck = std::move(check);
    // An empty function leaves FCheck null, so RunSteps skips the check instead of calling
    // nothing.
    FCheck = FInstructionCheck ? &CallInstructionCheck : nullptr;
    FCheckContext = nullptr;
    FCheckPublish = cpAll;
    FCheckFilters.clear();
}

void TMIXMachine::SetFastInstructionCheck(TFastCheck check, void* context, TCheckPublish publish)
{
    FInstructionCheck = nullptr;
    FCheck = check;
    FCheckContext = context;
    FCheckPublish = publish;
    FCheckFilters.clear();
}

bool TMIXMachine::CallInstructionCheck(void*, TMIXMachine& machine, int, std::int64_t)
{
    return machine.FInstructionCheck(machine);
}

void TMIXMachine::Reset()
{
    FCPU->Reset();
    FMemory->Reset();
    for (auto& device : FDevices)
        device->Init();
    FCycles = 0;
    FState = msEnded;
    FInstructions = 0;
    FCheckStopped = false;
    FElapsed = TClock::duration::zero();
}

void TMIXMachine::Load(const TMIXProgram& program)
{
    // Reset must come first: it clears memory and leaves msEnded, in which Step refuses to run.
    Reset();
    program.LoadInto(*FMemory, FCPU->LC());
    FState = msReady;
}

void TMIXMachine::ResetDevices()
{
    for (auto& device : FDevices)
        device->ResetData();
}

void TMIXMachine::AccountTime()
{
    // One reading both closes this interval and opens the next, so no time falls between them.
    TClock::time_point now = Now();
    FElapsed += now - FMark;
    FMark = now;
}
