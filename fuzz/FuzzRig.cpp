#include "fuzz/FuzzRig.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"

TFuzzRig::TFuzzRig(bool confirm, TMIXHaltAnswer halt) : FDialogs(confirm, halt)
{
    // Input media with plain text, lower case, a tab, an over-long card and
    // an empty line, so IN, rewinds and the character check all get work.
    const std::vector<std::string> input = {"HELLO, WORLD 0123456789 ()+-*/=$<>@;:'", "lower case\tand tab", "",
        std::string(130, 'Z'), "=$<>@;:'\"%&#\xA2!\xAC?"};
    for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit) {
        TMIXStringList& medium = FMedia[unit - TMIXMachine::FirstUnit];
        if (unit != 17 && unit != 18)
            medium.Assign(input);
        FMachine.Device(unit).SetData(&medium);
    }
    FMachine.SetDialogs(&FDialogs);
}

bool TFuzzRig::Load(const TMIXProgram& program)
{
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
