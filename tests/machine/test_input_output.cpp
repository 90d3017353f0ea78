// IN, OUT and IOC: the wait for a busy device, the transfer, and the busy
// time during which the buffer stays locked.
#include "tests/machine/machine_fixture.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"

namespace {

using InputOutput = MachineTest;

TEST_F(InputOutput, ASecondOutToThePrinterWaitsForTheFirst)
{
    // OUT 1000(18); OUT 1000(18)
    machineWith({Op("OUT", 1000, 0, 18), Op("OUT", 1000, 0, 18)});
    poke(1000, "+ 8 5 13 13 16"); // HELLO
    step(2);
    EXPECT_EQ(machine.Memory().Cell(0).Cycles(), 1);
    EXPECT_EQ(machine.Memory().Cell(1).Cycles(), 24);
    EXPECT_EQ(machine.Cycles(), 25);
    ASSERT_EQ(medium(18).Count(), 2);
    EXPECT_EQ(medium(18).Line(1), "HELLO" + std::string(115, ' '));
    EXPECT_EQ(machine.Device(18).BusyCount(), 24);
    EXPECT_EQ(machine.Memory().Cell(1023).LockedBy(), 18);
}

TEST_F(InputOutput, InWaitsForTheCardReaderAndReadsTheNextCard)
{
    medium(16).Assign({"hello", "world"});
    // IN 1000(16); IN 1000(16)
    machineWith({Op("IN", 1000, 0, 16), Op("IN", 1000, 0, 16)});
    step(2);
    EXPECT_EQ(machine.Memory().Cell(1).Cycles(), 16);
    EXPECT_EQ(Text(machine.Memory().Peek(1000)), "+ 26 16 19 13 4"); // WORLD
    EXPECT_EQ(medium(16).Count(), 0);
}

TEST_F(InputOutput, IocFeedsThePrinterWithoutLocking)
{
    // IOC 0(18); OUT 1000(18)
    machineWith({Op("IOC", 0, 0, 18), Op("OUT", 1000, 0, 18)});
    machine.Step();
    EXPECT_EQ(medium(18).Line(0), TMIXDevice::FormFeedLine);
    EXPECT_EQ(machine.Memory().Cell(0).LockedBy(), -1);
    machine.Step();
    EXPECT_EQ(machine.Memory().Cell(1).Cycles(), 24);
}

TEST_F(InputOutput, APunchForeverRunEndsAtTheOutputLimitWithEveryCardKept)
{
    // LOOP OUT 1000(17); JMP LOOP, run by the fast loop and by Step.
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "RunSteps" : "Step");
        medium(17).Clear();
        machine.Device(17).SetLineLimit(1000);
        machineWith({Op("OUT", 1000, 0, 17), Op("JMP", 0)});
        poke(1000, "+ 8 5 13 13 16"); // HELLO
        const auto run = [&] {
            if (fast)
                machine.RunSteps(1'000'000);
            else
                while (machine.Step()) {
                }
        };
        EXPECT_EQ(ErrorOf(run), "Device 17 reached its output limit of 1000 lines");
        EXPECT_EQ(medium(17).Count(), 1000);
        EXPECT_EQ(medium(17).Line(999), "HELLO" + std::string(75, ' '));
        EXPECT_EQ(machine.CPU().LC().Value(), 0);
        EXPECT_EQ(machine.Memory().Cell(0).PassCount(), 1000);
    }
}

TEST_F(InputOutput, TheBufferUnlocksAfterTheBusyTime)
{
    // OUT 1000(18), then NOPs, then LDA 1000: every step ticks the printer
    // once, so the LDA of the 25th step is the first to find the buffer free.
    for (int nops : {22, 23}) {
        SCOPED_TRACE(nops);
        std::vector<std::uint32_t> program = {Op("OUT", 1000, 0, 18)};
        program.insert(program.end(), static_cast<size_t>(nops), Op("NOP"));
        program.push_back(Op("LDA", 1000));
        machineWith(program);
        step(nops + 1);
        if (nops == 22)
            EXPECT_THROW(machine.Step(), EMIXRTError);
        else
            EXPECT_TRUE(machine.Step());
    }
}

TEST_F(InputOutput, ResetLeavesEveryDeviceReadyAndResetDevicesRestoresMedia)
{
    medium(16).Assign({"ONE", "TWO"});
    medium(18).Assign({"OLD"});
    // IN 1000(16); OUT 2000(18)
    machineWith({Op("IN", 1000, 0, 16), Op("OUT", 2000, 0, 18)});
    step(2);
    machine.Reset();
    for (int unit = 16; unit <= 20; ++unit)
        EXPECT_EQ(machine.Device(unit).BusyCount(), 0);
    EXPECT_EQ(machine.Memory().Cell(1000).LockedBy(), -1);
    machine.ResetDevices();
    EXPECT_EQ(medium(16).Lines(), (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(medium(18).Count(), 0);
}

} // namespace
