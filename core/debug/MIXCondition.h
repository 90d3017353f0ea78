#pragma once
#include "machine/MIXCheckFilter.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TASMLexicon;
class TMIXMachine;

// What a condition reads of the CPU besides the memory's cells and their
// counts: the run loop then brings no more than that up to date before it
// checks the condition after an instruction.
enum TMIXConditionReads : std::uint8_t {
    crAnything,       // anything of the machine
    crRegisters,      // A, X, J, the overflow toggle and the comparison indicator
    crIndexRegisters, // those and I1..I6
};

// A condition over the machine (registers, cells with fields, counts),
// compiled once from its text and checked many times.
class TMIXCondition {
public:
    virtual ~TMIXCondition() = default;
    // Must not change the machine; may raise EMIXError (an address out of
    // memory), which the debugger reports as a stop with the message.
    virtual bool Holds(const TMIXMachine& machine) const = 0;
    // What Holds reads; a condition that may read more than the registers
    // and the memory (the location counter, the totals, the devices) keeps
    // crAnything.
    virtual TMIXConditionReads Reads() const { return crAnything; }
    // A comparison that holds exactly when Holds does, for the run loop to
    // make itself; false when there is none.
    virtual bool Filter(TMIXCheckFilter& /*filter*/) const { return false; }
};

// Compiles a condition's text against the assembled symbols. A text that
// does not compile raises an error (a std::runtime_error) whose message
// names the unknown symbol or the position.
using TMIXConditionCompiler =
    std::function<std::unique_ptr<TMIXCondition>(const std::string& text, const TASMLexicon& symbols)>;
