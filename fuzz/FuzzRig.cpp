#include "fuzz/FuzzRig.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"

namespace {

// Input media with plain text, lower case, a tab, an over-long card and an
// empty line, so IN, rewinds and the character check all get work.
const std::vector<std::string> InputLines = {"HELLO, WORLD 0123456789 ()+-*/=$<>@;:'", "lower case\tand tab", "",
    std::string(130, 'Z'), "=$<>@;:'\"%&#\xA2!\xAC?"};

} // namespace

TFuzzRig::TFuzzRig() { FSession.SetDialogs(&FDialogs); }

TFuzzRig& TFuzzRig::Shared()
{
    static TFuzzRig rig;
    return rig;
}

bool TFuzzRig::Load(const TMIXProgram& program, bool confirm, TMIXHaltAnswer halt)
{
    FDialogs.Confirm = confirm;
    FDialogs.HaltAnswer = halt;
    FMachine.Memory().ClearBreakpoints();
    // Empties the undo buffers of the input units (a rewind) before the media are laid anew.
    FMachine.ResetDevices();
    for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit) {
        TMIXStringList& medium = FSession.OwnMedium(unit);
        if (FMachine.Device(unit).IsInput())
            medium.Assign(InputLines);
        else
            medium.Clear();
    }
    try {
        FMachine.Load(program);
        return true;
    } catch (const EMIXError&) {
        return false;
    }
}

void TFuzzRig::Run()
{
    // A run in slices, as the IDE runs; each slice stops at the first false.
    while (FMachine.State() != msEnded && FMachine.Instructions() < StepBudget) {
        const std::int64_t before = FMachine.Instructions();
        try {
            FMachine.RunSteps(StepBudget - before);
        } catch (const EMIXError&) {
            // The failed instruction stays under the location counter: a
            // person would reset here, and so does the run.
            return;
        }
        // A declined cell executes nothing: the run cannot go on.
        if (FMachine.Instructions() == before)
            return;
    }
}
