/*
 * Builds the table that finds registers by number and puts registers, overflow and comparison in
 * their starting state.
 */
#include "model/MIXCPU.h"
#include "model/MIXExceptions.h"
#include <string>

// The order must match the FBits numbering: X is entry 7.
TMIXCPU::TMIXCPU() : FRegisters{&FA, &FI[0], &FI[1], &FI[2], &FI[3], &FI[4], &FI[5], &FX, &FJ, &FLC} { Reset(); }

void TMIXCPU::Reset()
{
    TMIXWord* order[] = {&FA, &FX, &FI[0], &FI[1], &FI[2], &FI[3], &FI[4], &FI[5], &FJ, &FLC};
    for (TMIXWord* r : order)
        r->SetValue(0);
    FOverflow = false;
    FComparison = 1;
}

void TMIXCPU::InvalidRegister(int n)
{
    throw EMIXRTError("Internal Error: " + std::to_string(n) + " is not a valid register number");
}
