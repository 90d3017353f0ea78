// Compiles arbitrary bytes as a debugger condition against a small program's
// symbols and, when it compiles, checks it on machines in a few states. A
// condition that does not compile must say where (a column within the text
// or just past it); one that compiles must never throw from Holds, Value
// must raise only the program's run-time error, and the two must agree.
#include "assembler/MIXAssembler.h"
#include "debug/Expression.h"
#include "debug/ExpressionError.h"
#include "model/MIXExceptions.h"
#include "session/MIXSession.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// A program with symbols of every kind a condition meets, run to its end.
TMIXSession& Session()
{
    static TMIXSession session;
    static const bool ran = [] {
        session.OwnSource().Assign({"M        EQU  7", "BIG      EQU  1073741823", "         ORIG 2000",
            "BUF      CON  -5", "START    ENT1 3", "LOOP     DEC1 1", "         J1P  LOOP", "         ENNA 1",
            "         CMPA BUF", "         HLT", "         END  START"});
        session.Assemble();
        session.Run();
        return true;
    }();
    (void)ran;
    return session;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TMIXSession& session = Session();
    TMIXExpression expression;
    try {
        expression = TMIXExpression::Compile(text, &session.Assembler().Lexicon());
    } catch (const EMIXExpressionError& e) {
        if (e.Column() < 1 || static_cast<size_t>(e.Column()) > size + 1)
            Broken("an error's column lies outside the text");
        const std::string tail = " at column " + std::to_string(e.Column());
        const std::string message = e.what();
        if (message.size() <= tail.size() || message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
            Broken("an error's message does not end with its column");
        return 0;
    }
    TMIXMachine fresh;
    const TMIXMachine* const machines[] = {&session.Machine(), &fresh};
    for (const TMIXMachine* machine : machines) {
        const bool holds = expression.Holds(*machine);
        const std::string failure = expression.Failure();
        try {
            const std::int64_t value = expression.Value(*machine);
            if (!failure.empty() || holds != (value != 0))
                Broken("Holds and Value disagree");
        } catch (const EMIXRTError& e) {
            if (!holds || failure != e.what())
                Broken("a value that cannot be computed does not hold with its reason");
        }
    }
    return 0;
}
