// The fast loop against the reference step: one machine image (the layout
// of FuzzImage.h) runs in two machines, one stepping, one through RunSteps,
// in slices whose lengths and breakpoint toggles come from the input's last
// bytes. After every slice both must hold the same state and have met the
// same error; any difference aborts with what differed. An input of odd
// length runs the debugger's way instead: cells watched and unwatched
// between slices and an instruction check, the reference machine running
// RunSteps on Step's path (a listener wants every event). When the length's
// second bit is set too, the check is the debugger's plain comparisons:
// the running machine gets them as the loop's filters with only the
// registers published.
#include "devices/MIXDevice.h"
#include "fuzz/FuzzImage.h"
#include "fuzz/FuzzRig.h"
#include "model/MIXExceptions.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

void Expect(bool same, const char* what, long long index)
{
    if (same)
        return;
    std::fprintf(stderr, "the fast loop and Step differ: %s %lld\n", what, index);
    std::abort();
}

void Compare(const TMIXMachine& a, const TMIXMachine& b)
{
    for (int r = 0; r < TMIXCPU::RegisterCount; ++r)
        Expect(a.CPU().Register(r).Bits() == b.CPU().Register(r).Bits(), "register", r);
    Expect(a.CPU().Overflow() == b.CPU().Overflow(), "overflow", 0);
    Expect(a.CPU().Comparison() == b.CPU().Comparison(), "comparison", 0);
    Expect(a.State() == b.State(), "state", a.State());
    Expect(a.Cycles() == b.Cycles(), "cycles", a.Cycles());
    Expect(a.Instructions() == b.Instructions(), "instructions", a.Instructions());
    Expect(a.CheckStopped() == b.CheckStopped(), "stopped by the check", 0);
    Expect(a.Memory().WatchHits() == b.Memory().WatchHits(), "watched writes", 0);
    for (int address = 0; address < MIXMemorySize; ++address) {
        const TMIXMemoryCell& x = a.Memory().Cell(address);
        const TMIXMemoryCell& y = b.Memory().Cell(address);
        Expect(x.Peek().Bits() == y.Peek().Bits(), "word of cell", address);
        Expect(x.WordChanges() == y.WordChanges(), "word changes of cell", address);
        Expect(x.LockedBy() == y.LockedBy(), "lock of cell", address);
        Expect(x.PassCount() == y.PassCount(), "passes of cell", address);
        Expect(x.Cycles() == y.Cycles(), "cycles of cell", address);
    }
    for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit) {
        const TMIXDevice& x = a.Device(unit);
        const TMIXDevice& y = b.Device(unit);
        Expect(x.BusyCount() == y.BusyCount(), "busy count of unit", unit);
        Expect(x.LockedAddress() == y.LockedAddress(), "locked block of unit", unit);
        Expect(x.Data()->Count() == y.Data()->Count(), "medium length of unit", unit);
        for (int i = 0; i < x.Data()->Count(); ++i)
            Expect(x.Data()->Line(i) == y.Data()->Line(i), "medium line of unit", unit);
    }
}

// Up to count steps; the error's message, or "" when none.
// A condition as the debugger's: reads the machine, never changes it.
bool Condition(TMIXMachine& machine)
{
    return machine.CPU().A().Value() % 13 == 5 || machine.CPU().I(2).Value() == 7 || machine.Instructions() % 97 == 0;
}

// Comparisons as the condition language's: I2 = 7, M[3](4:5) > 30,
// PASSES(10) = 3, A < -5.
bool Comparisons(const TMIXMachine& machine)
{
    return machine.CPU().I(2).Value() == 7 || TMIXWord::FieldOf(machine.Memory().Bits(3), 4, 5) > 30 ||
        machine.Memory().PassCount(10) == 3 || machine.CPU().A().Value() < -5;
}

// The debugger's doors opened (or all closed) on a machine.
void OpenDoors(TMIXMachine& machine, bool open, bool listen, bool comparisons)
{
    TMIXMemory& memory = machine.Memory();
    for (int address = 0; address < MIXMemorySize && memory.WatchCount() > 0; ++address)
        memory.SetWatch(address, false);
    if (open && comparisons && listen) {
        machine.SetInstructionCheck(Comparisons);
    } else if (open && comparisons) {
        machine.SetFastInstructionCheck([](void*, TMIXMachine& m, int, std::int64_t) { return Comparisons(m); },
            nullptr, TMIXMachine::cpIndexRegisters);
        machine.SetInstructionCheckFilters({
            {TMIXCheckFilter::fsRegister, TMIXCheckFilter::frEqual, 0, 5, 2, 7},
            {TMIXCheckFilter::fsCell, TMIXCheckFilter::frGreater, 4, 5, 3, 30},
            {TMIXCheckFilter::fsPasses, TMIXCheckFilter::frEqual, 0, 5, 10, 3},
            {TMIXCheckFilter::fsRegister, TMIXCheckFilter::frLess, 0, 5, 0, -5},
        });
    } else {
        machine.SetInstructionCheck(open ? Condition : std::function<bool(TMIXMachine&)>());
    }
    if (listen)
        memory.OnCellChange = [](TMIXMemory&, int, TMIXChangeKind) {};
    else
        memory.OnCellChange = nullptr;
}

std::string Slice(TMIXMachine& machine, std::int64_t count, bool byStep)
{
    try {
        if (byStep) {
            for (std::int64_t i = 0; i < count; ++i)
                if (!machine.Step())
                    break;
        } else {
            machine.RunSteps(count);
        }
    } catch (const EMIXError& error) {
        // Past the failed instruction, as a person goes on after the error box.
        TMIXIndex& lc = machine.CPU().LC();
        lc.SetValue((lc.Value() + 1) % MIXMemorySize);
        return error.what();
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static TFuzzRig stepping, running;
    if (!FuzzImage::Apply(data, size, stepping) || !FuzzImage::Apply(data, size, running))
        return 0;
    const bool doors = (size & 1) != 0;
    const bool comparisons = (size & 2) != 0;
    OpenDoors(stepping.Machine(), doors, doors, comparisons);
    OpenDoors(running.Machine(), doors, false, comparisons);
    size_t k = size;
    const auto nextByte = [&]() -> unsigned { return k > FuzzImage::HeaderSize ? data[--k] : 0u; };
    for (int slice = 0; slice < 16 && stepping.Machine().State() != msEnded; ++slice) {
        if (stepping.Machine().Instructions() >= TFuzzRig::StepBudget)
            break;
        const std::int64_t count = 1 + std::int64_t(nextByte()) * (slice % 3 == 0 ? 17 : 1);
        const std::string expected = Slice(stepping.Machine(), count, !doors);
        const std::string actual = Slice(running.Machine(), count, false);
        Expect(expected == actual, "error of slice", slice);
        Compare(stepping.Machine(), running.Machine());
        const unsigned toggle = nextByte() << 8 | nextByte();
        if ((toggle & 0xFFF) < MIXMemorySize) {
            const bool on = (toggle & 0x8000) != 0;
            stepping.Machine().Memory().Cell(toggle & 0xFFF).SetBreakpoint(on);
            running.Machine().Memory().Cell(toggle & 0xFFF).SetBreakpoint(on);
        }
        if (doors) {
            const unsigned watch = nextByte() << 8 | nextByte();
            if ((watch & 0xFFF) < MIXMemorySize) {
                const bool on = (watch & 0x8000) == 0;
                stepping.Machine().Memory().SetWatch(watch & 0xFFF, on);
                running.Machine().Memory().SetWatch(watch & 0xFFF, on);
            }
        }
    }
    return 0;
}
