/*
 * Checks that a register number leads to the same object as the named accessor, that the small
 * registers keep their limit on that route, and that Reset brings back the state of a new CPU.
 */
#include "model/MIXCPU.h"
#include "model/MIXExceptions.h"
#include <gtest/gtest.h>

TEST(CPU, RegisterNumbersFollowTheInstructionCodes)
{
    TMIXCPU cpu;
    // Comparing addresses proves that Register returns the register itself, not a copy with an
    // equal value.
    EXPECT_EQ(&cpu.Register(0), &cpu.A());
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(&cpu.Register(n), &cpu.I(n));
    EXPECT_EQ(&cpu.Register(7), &cpu.X());
    EXPECT_EQ(&cpu.Register(8), &cpu.J());
    EXPECT_EQ(&cpu.Register(9), &cpu.LC());
    for (int n : {10, -1}) {
        try {
            cpu.Register(n);
            ADD_FAILURE() << n;
        } catch (const EMIXRTError& e) {
            EXPECT_EQ(
                std::string(e.what()), "Internal Error: " + std::to_string(n) + " is not a valid register number");
        }
    }
}

TEST(CPU, IndexRegistersRefuseBigValuesThroughRegister)
{
    TMIXCPU cpu;
    // 4096 is 64 * 64, one more than two 6-bit bytes can hold.
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9})
        EXPECT_THROW(cpu.Register(n).SetValue(4096), EMIXRTError) << n;
    cpu.Register(0).SetValue(4096);
    cpu.Register(7).SetValue(-4096);
    EXPECT_EQ(cpu.A().Value(), 4096);
    EXPECT_EQ(cpu.X().Value(), -4096);
}

TEST(CPU, ResetClearsEverythingToPlusZero)
{
    TMIXCPU cpu;
    EXPECT_EQ(cpu.Comparison(), 1);
    EXPECT_FALSE(cpu.Overflow());
    for (int n = 0; n <= 9; ++n)
        cpu.Register(n).SetField(0, 5, -(n + 1));
    cpu.A().SetField(0, 0, -1);
    // Only the sign is left in A, so the check of Bits() below fails if Reset clears the bytes but
    // not the sign.
    cpu.A().SetField(1, 5, 0); // -0
    cpu.SetOverflow(true);
    cpu.SetComparison(2);
    cpu.Reset();
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(cpu.Register(n).Bits(), 0u) << n;
    EXPECT_FALSE(cpu.Overflow());
    EXPECT_EQ(cpu.Comparison(), 1);
}
