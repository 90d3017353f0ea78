#pragma once
#include "debug/ExpressionCode.h"
#include "debug/ExpressionLexer.h"

#include <memory>
#include <string>
#include <vector>

class TASMLexicon;

// Parses a condition into code, folding what is constant (numbers, symbols)
// at once. Raises EMIXExpressionError naming the column of the fault.
class TMIXExpressionParser {
public:
    // symbols: the assembler's table (nullptr: no symbol is known).
    TMIXExpressionParser(const std::string& text, const TASMLexicon* symbols);
    ~TMIXExpressionParser();

    TMIXExpressionCode Parse();

private:
    struct TNode;
    using TNodePtr = std::unique_ptr<TNode>;

    const TMIXExpressionToken& Current() const { return FTokens[FPos]; }
    const TMIXExpressionToken& Ahead() const { return FTokens[std::min(FPos + 1, FTokens.size() - 1)]; }
    TMIXExpressionToken Take() { return FTokens[FPos < FTokens.size() - 1 ? FPos++ : FPos]; }
    bool IsWord(const char* word) const { return Current().Kind == etName && Current().Text == word; }
    void Expect(TMIXExpressionTokenKind kind, const char* shown);
    // One level deeper into brackets, at the column of the opening one.
    void Enter(int column);
    [[noreturn]] void Fail(const std::string& what) const;

    TNodePtr ParseOr();
    TNodePtr ParseAnd();
    TNodePtr ParseNot();
    TNodePtr ParseComparison();
    TNodePtr ParseArithmetic();
    TNodePtr ParseOperand();
    TNodePtr ParseCell(int column);
    TNodePtr ParseCount(TMIXExpressionOp op, int column);
    TNodePtr ParseComparisonIndicator(int column);
    TNodePtr ParseName(const TMIXExpressionToken& name);
    // A node of two operands, folded when both are constant.
    TNodePtr Binary(TMIXExpressionOp op, TNodePtr left, TNodePtr right, int column);
    TNodePtr Unary(TMIXExpressionOp op, TNodePtr operand, int column);

    void Emit(const TNode& node, TMIXExpressionCode& code, int& depth);
    void Push(TMIXExpressionCode& code, int& depth, int by);

    std::vector<TMIXExpressionToken> FTokens;
    size_t FPos = 0;
    const TASMLexicon* FSymbols;
    int FNesting = 0;
};
