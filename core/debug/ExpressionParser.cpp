/*
 * Turns a condition into stack code by recursive descent. The constructor reads all tokens first,
 * then Parse builds a node tree, going from OR, the loosest level, down to single operands, and
 * Emit walks the tree with operands first. Symbols become plain constants as they are read, and
 * Binary and Unary fold constant operands on the spot, so Emit can place a constant in the step
 * that uses it. The token position is not reset, so one parser serves one Parse.
 */
#include "debug/ExpressionParser.h"

#include "assembler/ASMLexicon.h"
#include "debug/ExpressionError.h"
#include "model/MIXLimits.h"

#include <algorithm>

// A parsed piece of a condition. Op eoConst with Value is a constant; the
// folding keeps every constant piece a single node.
struct TMIXExpressionParser::TNode {
    TMIXExpressionOp Op = eoConst;
    int Column = 1;
    std::int64_t Value = 0;
    // (0:5) is the whole word, sign included, and holds when a cell is written without a field.
    std::uint8_t L = 0, R = 5;
    TNodePtr Left, Right; // operands: Left alone for unary operations and cells
    bool IsConst() const { return Op == eoConst; }
};

namespace {

// Parentheses and brackets may nest this deep; deeper text would only
// exhaust the stack of the parser.
constexpr int MaxNesting = 48;

struct TName {
    const char* Text;
    int Register;
};
// Register numbers as the instructions use them.
constexpr TName Registers[] = {
    {"A", 0}, {"I1", 1}, {"I2", 2}, {"I3", 3}, {"I4", 4}, {"I5", 5}, {"I6", 6}, {"X", 7}, {"J", 8}};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FaultText(TMIXExpressionFault fault)
{
    return fault == efDivideByZero ? "Division by zero" : "Arithmetic overflow";
}

} // namespace

// A bad character anywhere in the text is reported before any grammar fault, even one to its left.
// The list ends with etEnd, and Take does not step past that token, so Current stays within the
// list.
TMIXExpressionParser::TMIXExpressionParser(const std::string& text, const TASMLexicon* symbols) : FSymbols(symbols)
{
    TMIXExpressionLexer lexer(text);
    do
        FTokens.push_back(lexer.Next());
    while (FTokens.back().Kind != etEnd);
}

TMIXExpressionParser::~TMIXExpressionParser() = default;

void TMIXExpressionParser::Fail(const std::string& what) const { throw EMIXExpressionError(what, Current().Column); }

// Each call is paired with a --FNesting once the inner part is parsed. The 49th level open at once
// throws, before the recursion goes deeper.
void TMIXExpressionParser::Enter(int column)
{
    if (++FNesting > MaxNesting)
        throw EMIXExpressionError("Condition is nested too deeply", column);
}

void TMIXExpressionParser::Expect(TMIXExpressionTokenKind kind, const char* shown)
{
    if (Current().Kind != kind)
        Fail(std::string("Expected ") + shown);
    Take();
}

TMIXExpressionCode TMIXExpressionParser::Parse()
{
    TNodePtr root = ParseOr();
    // Anything left over is an error: in 1 < A < 5 the second < is reported at column 7, since a
    // comparison takes one relation.
    if (Current().Kind != etEnd)
        Fail("Unexpected " + Quoted(Current().Text));
    TMIXExpressionCode code;
    int depth = 0;
    Emit(*root, code, depth);
    return code;
}

// or-condition: and-condition { OR and-condition }
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseOr()
{
    TNodePtr left = ParseAnd();
    while (IsWord("OR")) {
        const int column = Take().Column;
        left = Binary(eoOr, std::move(left), ParseAnd(), column);
    }
    return left;
}

// and-condition: not-condition { AND not-condition }
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseAnd()
{
    TNodePtr left = ParseNot();
    while (IsWord("AND")) {
        const int column = Take().Column;
        left = Binary(eoAnd, std::move(left), ParseNot(), column);
    }
    return left;
}

// not-condition: NOT not-condition | comparison
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseNot()
{
    if (!IsWord("NOT"))
        return ParseComparison();
    const int column = Take().Column;
    // NOT calls itself, so a long row of NOTs counts as nesting too. The operand takes in a whole
    // comparison: not A = 1 negates A = 1.
    Enter(column);
    TNodePtr operand = ParseNot();
    --FNesting;
    return Unary(eoNot, std::move(operand), column);
}

// comparison: arithmetic [ (= | != | <> | < | <= | > | >=) arithmetic ]
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseComparison()
{
    TNodePtr left = ParseArithmetic();
    static const std::pair<TMIXExpressionTokenKind, TMIXExpressionOp> relations[] = {{etEq, eoEqual},
        {etNe, eoNotEqual}, {etLt, eoLess}, {etLe, eoLessEqual}, {etGt, eoGreater}, {etGe, eoGreaterEqual}};
    for (const auto& [kind, op] : relations)
        if (Current().Kind == kind) {
            const int column = Take().Column;
            return Binary(op, std::move(left), ParseArithmetic(), column);
        }
    return left;
}

// arithmetic: [+ | -] operand { (+ | - | * | /) operand }, strictly from left
// to right as in MIXAL address fields (1+2*3 is 9).
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseArithmetic()
{
    TNodePtr left;
    // The sign belongs to the first operand alone: -1+2 is 1. After an operator no sign is
    // accepted, so 2*-3 fails with "Expected an operand".
    if (Current().Kind == etPlus || Current().Kind == etMinus) {
        const TMIXExpressionToken sign = Take();
        left = ParseOperand();
        if (sign.Kind == etMinus)
            left = Unary(eoNegate, std::move(left), sign.Column);
    } else
        left = ParseOperand();
    static const std::pair<TMIXExpressionTokenKind, TMIXExpressionOp> operators[] = {
        {etPlus, eoAdd}, {etMinus, eoSubtract}, {etStar, eoMultiply}, {etSlash, eoDivide}};
    for (;;) {
        const auto it = std::find_if(std::begin(operators), std::end(operators),
            [&](const auto& entry) { return entry.first == Current().Kind; });
        if (it == std::end(operators))
            return left;
        const int column = Take().Column;
        left = Binary(it->second, std::move(left), ParseOperand(), column);
    }
}

// operand: number | symbol | register | OV | CI (= | != | <>) (L | E | G)
//        | M[arithmetic] [(L:R)] | PASSES(arithmetic) | CYCLES(arithmetic) | (or-condition)
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseOperand()
{
    const TMIXExpressionToken token = Current();
    if (token.Kind == etNumber) {
        Take();
        auto node = std::make_unique<TNode>();
        node->Column = token.Column;
        node->Value = token.Number;
        return node;
    }
    if (token.Kind == etLParen) {
        Take();
        Enter(token.Column);
        // Going back to the loosest level lets a comparison serve as a number: with A = 5 and X =
        // 0, (A > 0) + (X > 0) is 1.
        TNodePtr inner = ParseOr();
        --FNesting;
        Expect(etRParen, "\")\"");
        return inner;
    }
    if (token.Kind != etName || token.Text == "AND" || token.Text == "OR" || token.Text == "NOT")
        Fail("Expected an operand");
    Take();
    return ParseName(token);
}

TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseName(const TMIXExpressionToken& name)
{
    auto node = std::make_unique<TNode>();
    node->Column = name.Column;
    // Registers, OV and CI are matched before the symbol table, so a program symbol called A or X
    // cannot be reached from a condition.
    for (const TName& reg : Registers)
        if (name.Text == reg.Text) {
            node->Op = eoRegister;
            node->Value = reg.Register;
            return node;
        }
    if (name.Text == "OV") {
        node->Op = eoOverflow;
        return node;
    }
    if (name.Text == "CI")
        return ParseComparisonIndicator(name.Column);
    // M, PASSES and CYCLES are only words before their bracket: a program
    // may name a symbol so.
    if (name.Text == "M" && Current().Kind == etLBracket)
        return ParseCell(name.Column);
    if (name.Text == "PASSES" && Current().Kind == etLParen)
        return ParseCount(eoPasses, name.Column);
    if (name.Text == "CYCLES" && Current().Kind == etLParen)
        return ParseCount(eoCycles, name.Column);
    const TASMToken* symbol = FSymbols ? FSymbols->Find(name.Text) : nullptr;
    if (symbol && symbol->Kind() != tkSymbol)
        throw EMIXExpressionError("Symbol " + Quoted(name.Text) + " is an operator or pseudo-operator", name.Column);
    if (!symbol || symbol->Pending())
        throw EMIXExpressionError("Unknown symbol " + Quoted(name.Text), name.Column);
    // The value goes into a constant node, so it folds with its neighbours: with BUF at 1000,
    // M[BUF+3] ends as the fixed address 1003.
    node->Value = symbol->Word().Value();
    return node;
}

// After CI: (= | != | <>) (L | E | G).
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseComparisonIndicator(int column)
{
    if (Current().Kind != etEq && Current().Kind != etNe)
        Fail("Expected \"=\" or \"!=\" after CI");
    const bool negated = Take().Kind == etNe;
    static const char* const names[] = {"L", "E", "G"};
    const auto it = std::find(std::begin(names), std::end(names), Current().Text);
    if (Current().Kind != etName || it == std::end(names))
        Fail("Expected L, E or G");
    Take();
    auto node = std::make_unique<TNode>();
    node->Op = eoComparison;
    node->Column = column;
    // The index in names is the number eoComparison tests for. CI != L becomes that test for 0
    // followed by eoNot, so it gives 1 for E and G.
    node->Value = it - std::begin(names);
    return negated ? Unary(eoNot, std::move(node), column) : std::move(node);
}

// After M: [address] [(L:R)].
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseCell(int column)
{
    Enter(Take().Column);
    TNodePtr address = ParseArithmetic();
    --FNesting;
    Expect(etRBracket, "\"]\"");
    auto node = std::make_unique<TNode>();
    node->Op = eoCell;
    node->Column = column;
    if (Current().Kind == etLParen) {
        const int fieldColumn = Take().Column;
        if (Current().Kind != etNumber)
            Fail("Expected a field number");
        const std::int64_t L = Take().Number;
        Expect(etColon, "\":\"");
        if (Current().Kind != etNumber)
            Fail("Expected a field number");
        const std::int64_t R = Take().Number;
        Expect(etRParen, "\")\"");
        // The lexer gives no negative numbers, so these two tests keep both parts within 0..5 and
        // the casts below lose nothing; (3:2) and (0:6) are refused.
        if (L > R || R > 5)
            throw EMIXExpressionError(
                "(" + std::to_string(L) + ":" + std::to_string(R) + ") is not a valid field", fieldColumn);
        node->L = static_cast<std::uint8_t>(L);
        node->R = static_cast<std::uint8_t>(R);
    }
    node->Left = std::move(address);
    // A constant address is refused while compiling; a computed one such as M[I1] is known only at
    // a check, where Run tests it.
    if (node->Left->IsConst() && (node->Left->Value < 0 || node->Left->Value >= MIXMemorySize))
        throw EMIXExpressionError(
            "Address " + std::to_string(node->Left->Value) + " is outside memory", node->Left->Column);
    return node;
}

// After PASSES or CYCLES: (address).
TMIXExpressionParser::TNodePtr TMIXExpressionParser::ParseCount(TMIXExpressionOp op, int column)
{
    Enter(Take().Column);
    TNodePtr address = ParseArithmetic();
    --FNesting;
    Expect(etRParen, "\")\"");
    if (address->IsConst() && (address->Value < 0 || address->Value >= MIXMemorySize))
        throw EMIXExpressionError("Address " + std::to_string(address->Value) + " is outside memory", address->Column);
    auto node = std::make_unique<TNode>();
    node->Op = op;
    node->Column = column;
    node->Left = std::move(address);
    return node;
}

TMIXExpressionParser::TNodePtr TMIXExpressionParser::Binary(
    TMIXExpressionOp op, TNodePtr left, TNodePtr right, int column)
{
    // Both sides are plain values here, so AND and OR need no jump, and the result reuses the left
    // node with its column. Grouping is from the left: 1+2+A folds to 3+A, while A+1+2 keeps both
    // additions.
    if (left->IsConst() && right->IsConst()) {
        std::int64_t value = 0;
        if (op == eoAnd)
            value = left->Value != 0 && right->Value != 0;
        else if (op == eoOr)
            value = left->Value != 0 || right->Value != 0;
        else if (const TMIXExpressionFault fault = MIXExpressionApply(op, left->Value, right->Value, value))
            throw EMIXExpressionError(FaultText(fault), column);
        left->Value = value;
        return left;
    }
    // Would fail at every check: refuse it now.
    if (op == eoDivide && right->IsConst() && right->Value == 0)
        throw EMIXExpressionError(FaultText(efDivideByZero), column);
    auto node = std::make_unique<TNode>();
    node->Op = op;
    node->Column = column;
    node->Left = std::move(left);
    node->Right = std::move(right);
    return node;
}

TMIXExpressionParser::TNodePtr TMIXExpressionParser::Unary(TMIXExpressionOp op, TNodePtr operand, int column)
{
    if (operand->IsConst()) {
        if (op == eoNot)
            operand->Value = operand->Value == 0;
        else if (__builtin_sub_overflow(std::int64_t{0}, operand->Value, &operand->Value))
            throw EMIXExpressionError(FaultText(efOverflow), column);
        // The column moves to the operator, so a message about the folded value points at its
        // sign: for M[-1], column 3 rather than 4.
        operand->Column = column;
        return operand;
    }
    auto node = std::make_unique<TNode>();
    node->Op = op;
    node->Column = column;
    node->Left = std::move(operand);
    return node;
}

void TMIXExpressionParser::Push(TMIXExpressionCode& code, int& depth, int by)
{
    // depth follows how many values Run will hold at this point, and by is -1 where a value is
    // popped. The test below is what lets Run use a fixed array without checking; no single token
    // is to blame, hence column 1.
    depth += by;
    code.Depth = std::max(code.Depth, depth);
    if (depth > MIXExpressionMaxDepth)
        throw EMIXExpressionError("Condition is nested too deeply", 1);
}

// Code that leaves the node's value on the stack; a constant right operand
// or cell address rides in the operation itself.
void TMIXExpressionParser::Emit(const TNode& node, TMIXExpressionCode& code, int& depth)
{
    // A + X > 100 becomes four steps: register 0, register 7, eoAdd, then eoGreater with Immediate
    // 100. The depth goes 1, 2, 1, for a Depth of 2.
    TMIXExpressionStep step;
    step.Op = node.Op;
    step.Value = node.Value;
    switch (node.Op) {
    case eoConst:
    case eoRegister:
    case eoOverflow:
    case eoComparison:
        Push(code, depth, 1);
        code.Steps.push_back(step);
        return;
    case eoCell:
    case eoPasses:
    case eoCycles:
        step.L = node.L;
        step.R = node.R;
        // A constant address needs a new slot for the result; a computed one already has its slot,
        // which the result replaces, so there is no second Push.
        if (node.Left->IsConst()) {
            step.Immediate = true;
            step.Value = node.Left->Value;
            Push(code, depth, 1);
        } else
            Emit(*node.Left, code, depth);
        code.Steps.push_back(step);
        return;
    case eoNegate:
    case eoNot:
    case eoBool:
        Emit(*node.Left, code, depth);
        code.Steps.push_back(step);
        return;
    case eoAnd:
    case eoOr: {
        Emit(*node.Left, code, depth);
        // Kept as an index, since later push_backs may move the steps.
        const size_t jump = code.Steps.size();
        code.Steps.push_back(step);
        // When no jump is taken the left value is popped, so the right side starts one lower.
        Push(code, depth, -1);
        Emit(*node.Right, code, depth);
        code.Steps.push_back(TMIXExpressionStep{eoBool});
        // Known only once the right side is out. For A or X the steps are register 0, eoOr,
        // register 7, eoBool, and Target becomes 4, just past the eoBool that turns the right
        // value into 0 or 1.
        code.Steps[jump].Target = static_cast<std::int32_t>(code.Steps.size());
        return;
    }
    default:
        Emit(*node.Left, code, depth);
        // Only a right operand can ride along: A - 5 is two steps but 5 - A three, because the 5
        // must lie under A on the stack.
        if (node.Right->IsConst()) {
            step.Immediate = true;
            step.Value = node.Right->Value;
        } else {
            Emit(*node.Right, code, depth);
            Push(code, depth, -1);
        }
        code.Steps.push_back(step);
        return;
    }
}
