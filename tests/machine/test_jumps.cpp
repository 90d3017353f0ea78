// The conditional jumps over every condition they test.
#include "tests/machine/machine_fixture.h"

namespace {

using Jumps = MachineTest;

// A jump at 100 to 200: taken sets LC 200 and J 101, not taken LC 101 and J alone.
void ExpectJump(TMIXCPU& cpu, bool taken)
{
    EXPECT_EQ(cpu.LC().Value(), taken ? 200 : 101);
    EXPECT_EQ(cpu.J().Value(), taken ? 101 : 55);
}

TEST_F(Jumps, OnTheComparisonIndicator)
{
    // Taken for less, equal, greater.
    const struct {
        const char* Mnemonic;
        const char* Taken;
    } cases[] = {{"JL", "100"}, {"JE", "010"}, {"JG", "001"}, {"JGE", "011"}, {"JNE", "101"}, {"JLE", "110"}};
    for (const auto& c : cases)
        for (int indicator = 0; indicator < 3; ++indicator) {
            SCOPED_TRACE(std::string(c.Mnemonic) + " with indicator " + std::to_string(indicator));
            machineWith({Op(c.Mnemonic, 200)}, 100);
            cpu().J().SetValue(55);
            cpu().SetComparison(indicator);
            machine.Step();
            ExpectJump(cpu(), c.Taken[indicator] == '1');
            EXPECT_EQ(cpu().Comparison(), indicator);
            EXPECT_EQ(machine.Cycles(), 1);
        }
}

TEST_F(Jumps, OnEveryRegister)
{
    const char* const values[] = {"-5", "-0", "+0", "+4", "+5"};
    // Taken for each of the values above, by variant F.
    const char* const taken[] = {"10000", "01100", "00011", "01111", "10011", "11100", "01110", "10001"};
    // The first jump of each register; the index registers' E and O variants
    // have no mnemonic but execute all the same.
    const char* const registers[] = {"JAN", "J1N", "J2N", "J3N", "J4N", "J5N", "J6N", "JXN"};
    for (int r = 0; r < 8; ++r)
        for (int F = 0; F < 8; ++F)
            for (int v = 0; v < 5; ++v) {
                SCOPED_TRACE(std::string(registers[r]) + " variant " + std::to_string(F) + " of " + values[v]);
                machineWith({Op(registers[r], 200, 0, F)}, 100);
                cpu().J().SetValue(55);
                cpu().Register(r).SetBits(W(values[v]));
                machine.Step();
                ExpectJump(cpu(), taken[F][v] == '1');
            }
}

TEST_F(Jumps, JBusLoopsWhileTheDeviceIsBusy)
{
    // OUT 1000(18); JBUS *(18); NOP: the printer stays busy for 24 ticks, one
    // of which passes before JBUS first runs.
    machineWith({Op("OUT", 1000, 0, 18), Op("JBUS", 1, 0, 18), Op("NOP")});
    int steps = 0;
    while (cpu().LC().Value() != 2 && steps < 100) {
        machine.Step();
        ++steps;
    }
    EXPECT_EQ(machine.Memory().Cell(1).PassCount(), 24);
    EXPECT_EQ(machine.Memory().Cell(1).Cycles(), 24);
    EXPECT_EQ(cpu().J().Value(), 2);
}

TEST_F(Jumps, JRedWaitsForTheDevice)
{
    // OUT 1000(18); JRED 3(18); JMP 1; NOP
    machineWith({Op("OUT", 1000, 0, 18), Op("JRED", 3, 0, 18), Op("JMP", 1), Op("NOP")});
    int steps = 0;
    while (cpu().LC().Value() != 3 && steps < 100) {
        machine.Step();
        ++steps;
    }
    EXPECT_EQ(machine.Memory().Cell(1).PassCount(), 13);
    EXPECT_EQ(cpu().J().Value(), 2);
}

} // namespace
