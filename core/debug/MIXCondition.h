#pragma once
#include <functional>
#include <memory>
#include <string>

class TASMLexicon;
class TMIXMachine;

// A condition over the machine (registers, cells with fields, counts),
// compiled once from its text and checked many times.
class TMIXCondition {
public:
    virtual ~TMIXCondition() = default;
    // Must not change the machine; may raise EMIXError (an address out of
    // memory), which the debugger reports as a stop with the message.
    virtual bool Holds(const TMIXMachine& machine) const = 0;
};

// Compiles a condition's text against the assembled symbols. A text that
// does not compile raises an error (a std::runtime_error) whose message
// names the unknown symbol or the position.
using TMIXConditionCompiler =
    std::function<std::unique_ptr<TMIXCondition>(const std::string& text, const TASMLexicon& symbols)>;
