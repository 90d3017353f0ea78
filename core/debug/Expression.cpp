/*
 * Evaluates conditions over a machine by two routes. Compile takes the parser's steps and works
 * out once whether they amount to a plain filter and whether they read an index register. Holds,
 * in the header, answers a filter directly and sends other shapes to Run, which interprets the
 * steps on a local stack and returns a fault code. Value turns that code into an exception, while
 * Holds keeps its text in FFailure, mutable because checks are const.
 */
#include "debug/Expression.h"

#include "debug/ExpressionParser.h"
#include "machine/MIXMachine.h"
#include "model/MIXExceptions.h"

TMIXExpression::TMIXExpression() : FText("1")
{
    FCode.Steps.push_back(TMIXExpressionStep{eoConst, false, 0, 5, 0, 1});
    FCode.Depth = 1;
}

TMIXExpression TMIXExpression::Compile(const std::string& text, const TASMLexicon* symbols)
{
    TMIXExpression expression;
    expression.FCode = TMIXExpressionParser(text, symbols).Parse();
    expression.FText = text;
    expression.FSimple = IsSimple(expression.FCode);
    if (expression.FSimple)
        expression.FFilter = FilterOf(expression.FCode);
    for (const TMIXExpressionStep& step : expression.FCode.Steps)
        expression.FReadsIndex =
            expression.FReadsIndex || (step.Op == eoRegister && step.Value >= 1 && step.Value <= 6);
    return expression;
}

bool TMIXExpression::IsSimple(const TMIXExpressionCode& code)
{
    // A > 100 compiles to two steps, the register and eoGreater with Immediate 100. 100 < A takes
    // three, since a constant on the left is pushed, so it is left to Run.
    if (code.Steps.size() != 2)
        return false;
    const TMIXExpressionStep& leaf = code.Steps[0];
    const TMIXExpressionStep& relation = code.Steps[1];
    // SimpleHolds reads memory without checking the number, so the address has to be proven in
    // range here.
    const bool fixedLeaf = leaf.Op == eoRegister ||
        ((leaf.Op == eoCell || leaf.Op == eoPasses || leaf.Op == eoCycles) && leaf.Immediate && leaf.Value >= 0 &&
            leaf.Value < MIXMemorySize);
    return fixedLeaf && relation.Immediate && relation.Op >= eoEqual && relation.Op <= eoGreaterEqual;
}

TMIXCheckFilter TMIXExpression::FilterOf(const TMIXExpressionCode& code)
{
    const TMIXExpressionStep& leaf = code.Steps[0];
    TMIXCheckFilter filter;
    filter.Source = leaf.Op == eoRegister ? TMIXCheckFilter::fsRegister
        : leaf.Op == eoCell               ? TMIXCheckFilter::fsCell
        : leaf.Op == eoPasses             ? TMIXCheckFilter::fsPasses
                                          : TMIXCheckFilter::fsCycles;
    filter.Number = static_cast<int>(leaf.Value);
    filter.L = leaf.L;
    filter.R = leaf.R;
    // The relations lie in the same order in both.
    filter.Relation = static_cast<TMIXCheckFilter::TRelation>(code.Steps[1].Op - eoEqual);
    filter.Value = code.Steps[1].Value;
    return filter;
}

bool TMIXExpression::AsFilter(TMIXCheckFilter& filter) const
{
    if (FSimple)
        filter = FFilter;
    return FSimple;
}

std::int64_t TMIXExpression::Value(const TMIXMachine& machine) const
{
    std::int64_t value;
    std::int64_t detail;
    if (const TMIXExpressionFault fault = Run(machine, value, detail))
        throw EMIXRTError(FaultText(fault, detail));
    return value;
}

void TMIXExpression::NoteFailure(TMIXExpressionFault fault, std::int64_t detail) const
{
    FFailure = FaultText(fault, detail);
}

std::string TMIXExpression::FaultText(TMIXExpressionFault fault, std::int64_t detail)
{
    switch (fault) {
    case efAddress: return "Address " + std::to_string(detail) + " is outside memory";
    case efDivideByZero: return "Division by zero";
    default: return "Arithmetic overflow";
    }
}

TMIXExpressionFault TMIXExpression::Run(const TMIXMachine& machine, std::int64_t& value, std::int64_t& detail) const
{
    // Drops the reason left by an earlier failed check; Value comes through here and clears it
    // too.
    if (!FFailure.empty()) [[unlikely]]
        FFailure.clear();
    // No push below tests the bound: the parser refuses code that would need more than
    // MIXExpressionMaxDepth slots.
    std::int64_t stack[MIXExpressionMaxDepth];
    int top = -1;
    const TMIXExpressionStep* const steps = FCode.Steps.data();
    const int count = static_cast<int>(FCode.Steps.size());
    const TMIXCPU& cpu = machine.CPU();
    const TMIXMemory& memory = machine.Memory();
    for (int pc = 0; pc < count; ++pc) {
        const TMIXExpressionStep& step = steps[pc];
        switch (step.Op) {
        case eoConst: stack[++top] = step.Value; break;
        case eoRegister: stack[++top] = cpu.Register(static_cast<int>(step.Value)).Value(); break;
        case eoOverflow: stack[++top] = cpu.Overflow() ? 1 : 0; break;
        case eoComparison: stack[++top] = cpu.Comparison() == step.Value ? 1 : 0; break;
        case eoCell:
        case eoPasses:
        case eoCycles: {
            // A computed address is popped and its slot reused for the result, while an immediate
            // one takes a new slot.
            const std::int64_t address = step.Immediate ? step.Value : stack[top--];
            if (address < 0 || address >= MIXMemorySize) [[unlikely]] {
                detail = address;
                return efAddress;
            }
            const int a = static_cast<int>(address);
            stack[++top] = step.Op == eoCell ? TMIXWord::FieldOf(memory.Bits(a), step.L, step.R)
                : step.Op == eoPasses        ? memory.PassCount(a)
                                             : memory.Cycles(a);
            break;
        }
        case eoNegate:
            if (__builtin_sub_overflow(std::int64_t{0}, stack[top], &stack[top])) [[unlikely]]
                return efOverflow;
            break;
        case eoNot: stack[top] = stack[top] == 0; break;
        case eoBool: stack[top] = stack[top] != 0; break;
        // Target - 1 because the loop adds 1 before the next step. For A and X with A = 0, step 1
        // has Target 4, so pc becomes 3, then 4, and the run ends with the 0 on top. The right
        // side is skipped, so X != 0 and 10 / X > 1 gives no fault at X = 0.
        case eoAnd:
            if (stack[top] == 0)
                pc = step.Target - 1;
            else
                --top;
            break;
        case eoOr:
            // The jump passes over the eoBool that follows the right side, so a true left value
            // such as 7 has to become 1 here.
            if (stack[top] != 0) {
                stack[top] = 1;
                pc = step.Target - 1;
            } else
                --top;
            break;
        default: {
            // The right operand was pushed last, so it is popped first; that leaves the left one
            // on top, where the result overwrites it.
            const std::int64_t right = step.Immediate ? step.Value : stack[top--];
            if (const TMIXExpressionFault fault = MIXExpressionApply(step.Op, stack[top], right, stack[top]))
                [[unlikely]]
                return fault;
            break;
        }
        }
    }
    value = stack[top];
    return efNone;
}
