#pragma once
#include "debug/Expression.h"
#include "debug/MIXCondition.h"

// The condition language as the debugger's conditions: a value that cannot
// be computed (a cell outside memory, a division by zero) raises
// EMIXRTError with the reason, which stops the run with that message.
class TMIXExpressionCondition : public TMIXCondition {
public:
    explicit TMIXExpressionCondition(TMIXExpression expression) : FExpression(std::move(expression)) { }
    bool Holds(const TMIXMachine& machine) const override;
    TMIXConditionReads Reads() const override
    {
        return FExpression.ReadsIndexRegisters() ? crIndexRegisters : crRegisters;
    }
    bool Filter(TMIXCheckFilter& filter) const override { return FExpression.AsFilter(filter); }

    // The debugger's default compiler: TMIXExpression::Compile, whose
    // EMIXExpressionError names the fault and its column.
    static std::unique_ptr<TMIXCondition> Compile(const std::string& text, const TASMLexicon& symbols);

private:
    TMIXExpression FExpression;
};
