// Every operation code with every field, on extreme registers and operands:
// each either executes or fails with a run-time error, and the machine stays
// consistent (the sanitizer build checks for undefined behaviour).
#include "tests/machine/machine_fixture.h"
#include "model/MIXExceptions.h"
#include <random>

namespace {

// Answers Continue to every HLT and Yes to every question.
class TAgreeingDialogs : public TMIXMachineDialogs {
public:
    bool ConfirmNonASM(int, const std::string&) override { return true; }
    void InvalidLocation(int, const std::string&) override { }
    TMIXHaltAnswer Halt(int) override { return haContinue; }
};

using AnyWord = MachineTest;

TEST_F(AnyWord, ExecutesOrFailsWithARunTimeError)
{
    TAgreeingDialogs agreeing;
    machine.SetDialogs(&agreeing);
    machine.SetConfirmNonASM(false);
    medium(16).Assign({"CARD", "lower", "TAB\t", "\xE9"});
    std::mt19937 rng(7);
    const char* const extremes[] = {"+1073741823", "-1073741823", "-0", "+0", "+1", "-1"};
    const char* const indexes[] = {"+4095", "-4095", "-0", "+0", "+1", "-2000"};
    const int addresses[] = {0, 1000, 3999, 4095, -1, -4095};
    int executed = 0;
    for (int C = 0; C < 64; ++C)
        for (int F = 0; F < 64; ++F)
            for (int variant = 0; variant < 6; ++variant) {
                if (machine.State() == msEnded)
                    machineWith({});
                const int I = static_cast<int>(rng() % 8);
                const std::uint32_t word =
                    Op("NOP", addresses[variant]) | static_cast<std::uint32_t>(I << 12 | F << 6 | C);
                // Cells a device still locks keep their contents.
                auto poke = [this](int address, std::uint32_t bits) {
                    if (machine.Memory().Cell(address).LockedBy() == -1)
                        machine.Memory().Cell(address).Word().SetBits(bits);
                };
                poke(500, word);
                cpu().LC().SetValue(500);
                cpu().A().SetBits(W(extremes[variant]));
                cpu().X().SetBits(W(extremes[5 - variant]));
                for (int i = 1; i <= 6; ++i)
                    cpu().I(i).SetBits(W(indexes[(variant + i) % 6]));
                poke(0, static_cast<std::uint32_t>(rng()) & 0x7FFFFFFFu);
                poke(1000, static_cast<std::uint32_t>(rng()) & 0x7FFFFFFFu);
                poke(3999, W(extremes[variant]));
                const std::int64_t instructions = machine.Instructions();
                try {
                    machine.Step();
                    ++executed;
                    EXPECT_EQ(machine.Instructions(), instructions + 1);
                    EXPECT_NE(machine.State(), msExecuting);
                } catch (const EMIXRTError&) {
                    EXPECT_EQ(machine.State(), msExecuting);
                    EXPECT_EQ(cpu().LC().Value(), 500);
                    EXPECT_EQ(machine.Instructions(), instructions);
                }
                const int comparison = cpu().Comparison();
                EXPECT_TRUE(comparison >= 0 && comparison <= 2);
            }
    // The sweep must reach the operations, not only their checks.
    EXPECT_GT(executed, 2000);
}

} // namespace
