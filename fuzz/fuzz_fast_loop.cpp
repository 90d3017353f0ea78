// The fast loop against the reference step: one machine image (the layout
// of FuzzImage.h) runs in two machines, one stepping, one through RunSteps,
// in slices whose lengths and breakpoint toggles come from the input's last
// bytes. After every slice both must hold the same state and have met the
// same error; any difference aborts with what differed.
#include "devices/MIXDevice.h"
#include "fuzz/FuzzImage.h"
#include "fuzz/FuzzRig.h"
#include "model/MIXExceptions.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    size_t k = size;
    const auto nextByte = [&]() -> unsigned { return k > FuzzImage::HeaderSize ? data[--k] : 0u; };
    for (int slice = 0; slice < 16 && stepping.Machine().State() != msEnded; ++slice) {
        if (stepping.Machine().Instructions() >= TFuzzRig::StepBudget)
            break;
        const std::int64_t count = 1 + std::int64_t(nextByte()) * (slice % 3 == 0 ? 17 : 1);
        const std::string expected = Slice(stepping.Machine(), count, true);
        const std::string actual = Slice(running.Machine(), count, false);
        Expect(expected == actual, "error of slice", slice);
        Compare(stepping.Machine(), running.Machine());
        const unsigned toggle = nextByte() << 8 | nextByte();
        if ((toggle & 0xFFF) < MIXMemorySize) {
            const bool on = (toggle & 0x8000) != 0;
            stepping.Machine().Memory().Cell(toggle & 0xFFF).SetBreakpoint(on);
            running.Machine().Memory().Cell(toggle & 0xFFF).SetBreakpoint(on);
        }
    }
    return 0;
}
