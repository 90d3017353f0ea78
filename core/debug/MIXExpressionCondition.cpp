/*
 * Adapts a compiled expression to the debugger's condition interface, turning an evaluation
 * failure into an exception.
 */
#include "debug/MIXExpressionCondition.h"
#include "model/MIXExceptions.h"

bool TMIXExpressionCondition::Holds(const TMIXMachine& machine) const
{
    if (!FExpression.Holds(machine))
        return false;
    // The failure text is looked at only after a true result; a false one returns before this
    // test.
    if (!FExpression.Failure().empty()) [[unlikely]]
        throw EMIXRTError(FExpression.Failure());
    return true;
}

std::unique_ptr<TMIXCondition> TMIXExpressionCondition::Compile(const std::string& text, const TASMLexicon& symbols)
{
    return std::make_unique<TMIXExpressionCondition>(TMIXExpression::Compile(text, &symbols));
}
