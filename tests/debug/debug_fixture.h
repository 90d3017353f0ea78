#pragma once
// Sessions with the debugger for the debugger's tests: a program assembled
// from lines, scripted dialogs, and a trivial condition language.
#include "assembler/MIXAssembler.h"
#include "debug/MIXDebugger.h"
#include "model/MIXExceptions.h"
#include "session/MIXSession.h"
#include "tests/machine/machine_fixture.h"
#include <functional>
#include <string>
#include <vector>

// A condition from a C++ predicate.
class TPredicateCondition : public TMIXCondition {
public:
    explicit TPredicateCondition(std::function<bool(const TMIXMachine&)> predicate) : FPredicate(std::move(predicate))
    { }
    bool Holds(const TMIXMachine& machine) const override { return FPredicate(machine); }

private:
    std::function<bool(const TMIXMachine&)> FPredicate;
};

// Understands "NEVER", "ALWAYS", "A>n" (register A's value above n) and
// "CELL n=v"; anything else raises "Unknown symbol: {text}".
TMIXConditionCompiler TinyConditions();

// Counts 1..5 into cell 2003 (line 4), stores the same value again (line
// 7), and halts.
extern const std::vector<std::string> Counting;
// Halts three times in a loop (line 4), then once at the end (line 7).
extern const std::vector<std::string> HaltInLoop;

// A session over its own source and media, with scripted dialogs.
struct TDebugRig {
    TMIXSession Session;
    TScriptedDialogs Dialogs;
    // Assembles the lines with the cards in the card reader; fails the test
    // on an assembly error.
    explicit TDebugRig(const std::vector<std::string>& lines, const std::vector<std::string>& cards = {});
    TMIXDebugger& Debugger() { return Session.Debugger(); }
    TMIXMachine& Machine() { return Session.Machine(); }
    const TASMLexicon& Symbols() { return Session.Assembler().Lexicon(); }
    // Runs exactly count instructions (fewer when the program ends), past any stop.
    void RunExactly(std::int64_t count);
    // The machine's whole state without the word-change counts (they count on
    // through a restore), with each device's place in its medium.
    std::vector<std::string> State();
};
