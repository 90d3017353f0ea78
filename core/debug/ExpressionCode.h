#pragma once
#include <cstdint>
#include <vector>

// The operations of a compiled condition: a small stack machine over 64-bit
// values, run once per check.
enum TMIXExpressionOp : std::uint8_t {
    eoConst,      // push Value
    eoRegister,   // push the register of number Value (0 A, 1..6 I1..I6, 7 X, 8 J)
    eoOverflow,   // push 1 when the overflow toggle is on, else 0
    eoComparison, // push 1 when the comparison indicator is Value (0 L, 1 E, 2 G), else 0
    eoCell,       // the word of a cell, field (L:R)
    eoPasses,     // a cell's pass count
    eoCycles,     // a cell's cycles
    eoNegate,
    eoNot,
    eoBool, // the top becomes 1 when not 0
    eoAdd,
    eoSubtract,
    eoMultiply,
    eoDivide, // truncating toward zero
    eoEqual,
    eoNotEqual,
    eoLess,
    eoLessEqual,
    eoGreater,
    eoGreaterEqual,
    eoAnd, // the top is 0: jump to Target leaving it; else pop it
    eoOr,  // the top is not 0: make it 1 and jump to Target; else pop it
};

// One operation. Immediate: the right operand of a binary operation, or the
// address of a cell, is Value rather than the top of the stack.
struct TMIXExpressionStep {
    TMIXExpressionOp Op = eoConst;
    bool Immediate = false;
    std::uint8_t L = 0, R = 5; // eoCell
    std::int32_t Target = 0;   // eoAnd, eoOr
    std::int64_t Value = 0;
};

struct TMIXExpressionCode {
    std::vector<TMIXExpressionStep> Steps;
    int Depth = 0; // the most values on the stack at once
};

// Why a value could not be computed.
enum TMIXExpressionFault : std::uint8_t { efNone, efAddress, efDivideByZero, efOverflow };

// l op r for the arithmetic and comparison operations; comparisons give 0 or 1.
inline TMIXExpressionFault MIXExpressionApply(TMIXExpressionOp op, std::int64_t l, std::int64_t r, std::int64_t& out)
{
    switch (op) {
    case eoAdd: return __builtin_add_overflow(l, r, &out) ? efOverflow : efNone;
    case eoSubtract: return __builtin_sub_overflow(l, r, &out) ? efOverflow : efNone;
    case eoMultiply: return __builtin_mul_overflow(l, r, &out) ? efOverflow : efNone;
    case eoDivide:
        if (r == 0)
            return efDivideByZero;
        if (r == -1 && l == INT64_MIN)
            return efOverflow;
        out = l / r;
        return efNone;
    case eoEqual: out = l == r; return efNone;
    case eoNotEqual: out = l != r; return efNone;
    case eoLess: out = l < r; return efNone;
    case eoLessEqual: out = l <= r; return efNone;
    case eoGreater: out = l > r; return efNone;
    case eoGreaterEqual: out = l >= r; return efNone;
    default: out = 0; return efNone;
    }
}

// The deepest stack a condition may need; deeper ones are refused when compiled.
inline constexpr int MIXExpressionMaxDepth = 64;
