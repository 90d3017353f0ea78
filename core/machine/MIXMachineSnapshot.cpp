/*
 * Copies the machine's state into a snapshot and writes it back: memory and devices through their
 * own image and state calls, registers, toggles and totals directly. Restore must cover each field
 * that Snapshot fills.
 */
#include "machine/MIXMachineSnapshot.h"

TMIXMachineSnapshot TMIXMachine::Snapshot() const
{
    TMIXMachineSnapshot snapshot;
    snapshot.Memory = FMemory->Image();
    // Raw bits are copied instead of values, so a register holding -0 comes back as -0.
    for (int r = 0; r < TMIXCPU::RegisterCount; ++r)
        snapshot.Registers[r] = FCPU->Register(r).Bits();
    snapshot.Overflow = FCPU->Overflow();
    snapshot.Comparison = FCPU->Comparison();
    snapshot.Cycles = FCycles;
    snapshot.Instructions = FInstructions;
    snapshot.State = FState;
    for (int i = 0; i < MIXUnitCount; ++i)
        snapshot.Devices[i] = FDevices[i]->State();
    return snapshot;
}

void TMIXMachine::Restore(const TMIXMachineSnapshot& snapshot)
{
    FMemory->Restore(snapshot.Memory);
    for (int r = 0; r < TMIXCPU::RegisterCount; ++r)
        FCPU->Register(r).SetBits(snapshot.Registers[r]);
    FCPU->SetOverflow(snapshot.Overflow);
    FCPU->SetComparison(snapshot.Comparison);
    FCycles = snapshot.Cycles;
    FInstructions = snapshot.Instructions;
    FState = snapshot.State;
    for (int i = 0; i < MIXUnitCount; ++i)
        FDevices[i]->Restore(snapshot.Devices[i]);
}
