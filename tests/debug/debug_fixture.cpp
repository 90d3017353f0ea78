/*
 * Builds the debugger tests' ready-to-run sessions and supplies their sample programs. The
 * TDebugRig constructor wires dialogs and conditions, assembles the source and reports problems as
 * test failures; RunExactly then advances the machine, and State turns it into lines of text that
 * two runs can be compared by.
 */
#include "tests/debug/debug_fixture.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include <gtest/gtest.h>

TMIXConditionCompiler TinyConditions()
{
    // The numbers are parsed once and captured by value, because the predicate outlives text.
    // "CELL 2003=5" has its sign at index 9, giving cell 2003 and value 5.
    return [](const std::string& text, const TASMLexicon&) -> std::unique_ptr<TMIXCondition> {
        if (text == "NEVER")
            return std::make_unique<TPredicateCondition>([](const TMIXMachine&) { return false; });
        if (text == "ALWAYS")
            return std::make_unique<TPredicateCondition>([](const TMIXMachine&) { return true; });
        if (text.rfind("A>", 0) == 0) {
            const int limit = std::stoi(text.substr(2));
            return std::make_unique<TPredicateCondition>(
                [limit](const TMIXMachine& m) { return m.CPU().A().Value() > limit; });
        }
        if (text.rfind("CELL ", 0) == 0) {
            const size_t eq = text.find('=');
            const int cell = std::stoi(text.substr(5, eq - 5));
            const int value = std::stoi(text.substr(eq + 1));
            return std::make_unique<TPredicateCondition>(
                [cell, value](const TMIXMachine& m) { return m.Memory().Peek(cell).Value() == value; });
        }
        throw EMIXRTError("Unknown symbol: " + text);
    };
}

TDebugRig::TDebugRig(const std::vector<std::string>& lines, const std::vector<std::string>& cards)
{
    Session.SetDialogs(&Dialogs);
    Session.Debugger().SetConditionCompiler(TinyConditions());
    Session.OwnSource().Assign(lines);
    Session.OwnMedium(16).Assign(cards);
    EXPECT_TRUE(Session.Assemble(true));
    // Any diagnostic fails the test, even if Assemble returned true.
    for (const TMIXDiagnostic& diagnostic : Session.Diagnostics())
        ADD_FAILURE() << diagnostic.Line << ": " << diagnostic.Text;
}

void TDebugRig::RunExactly(std::int64_t count)
{
    // An absolute goal survives early stops: asked for 10 and stopped after 4, the next call asks
    // for 6.
    const std::int64_t target = Machine().Instructions() + count;
    while (Machine().Instructions() < target && Machine().State() != msEnded) {
        const std::int64_t before = Machine().Instructions();
        Debugger().RunSteps(target - before);
        // Without progress a single step is tried; the loop gives up only if that returns false
        // and executes nothing either.
        if (Machine().Instructions() == before && !Debugger().RunSteps(1) && Machine().Instructions() == before)
            break;
    }
}

std::vector<std::string> TDebugRig::State()
{
    std::vector<std::string> lines = MachineState(Machine(), false);
    for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit) {
        const TMIXDeviceState s = Machine().Device(unit).State();
        lines.push_back("place " + std::to_string(unit) + " blank " + std::to_string(s.BlankReads) + " read " +
            std::to_string(s.LinesRead) + " lines " + std::to_string(s.MediumLines));
    }
    return lines;
}

// JL repeats while A is below 5. Line n sits at address 98 + n, so LOOP is 101.
const std::vector<std::string> Counting = {
    " ORIG 100",    // 1
    "START ENTA 0", // 2
    "LOOP INCA 1",  // 3
    " STA 2003",    // 4
    " CMPA =5=",    // 5
    " JL LOOP",     // 6
    " STA 2003",    // 7
    " HLT",         // 8
    " END START",   // 9
};

// I1 goes 3, 2, 1, and I2 counts the passes.
const std::vector<std::string> HaltInLoop = {
    " ORIG 100",
    "START ENT1 3",
    "LOOP INC2 1",
    " HLT",
    " DEC1 1",
    " J1P LOOP",
    " HLT",
    " END START",
};
