#pragma once
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "model/MIXCPU.h"
#include "model/MIXMemory.h"
#include <cstdint>

// The whole state of a machine at one moment, for going back to it (the
// debugger's checkpoints): the memory's cells, the registers and toggles,
// the totals and run state, and each device's place. About 110 KB.
// Breakpoints, watched cells, options, dialogs and the elapsed time are not
// the machine's state and stay as they are on restore.
struct TMIXMachineSnapshot {
    TMIXMemoryImage Memory;
    std::uint32_t Registers[TMIXCPU::RegisterCount] = {};
    bool Overflow = false;
    int Comparison = 1;
    std::int64_t Cycles = 0;
    std::int64_t Instructions = 0;
    TMIXMachineState State = msEnded;
    TMIXDeviceState Devices[MIXUnitCount];
};
