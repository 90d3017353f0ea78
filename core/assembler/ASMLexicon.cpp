/*
 * Keeps the assembler's operations and symbols in one name-indexed list, built-ins first, and
 * derives from the built-ins a table that maps an opcode and field to a token. FBuiltInCount marks
 * the border between the two groups: a partial Reset cuts the list back to it, and only tokens
 * before it enter the table. The adding methods reuse a token of the same name, and Touched marks
 * the table stale when that token is a built-in.
 */
#include "assembler/ASMLexicon.h"
#include "isa/MIXOpcodeTable.h"
#include <initializer_list>

TASMToken* TASMTokenList::Find(const std::string& name) const
{
    auto it = FIndex.find(name);
    return it == FIndex.end() ? nullptr : FItems[static_cast<size_t>(it->second)].get();
}

int TASMTokenList::IndexOf(const std::string& name) const
{
    auto it = FIndex.find(name);
    return it == FIndex.end() ? -1 : it->second;
}

int TASMTokenList::Add(std::unique_ptr<TASMToken> token)
{
    int position = Count();
    FIndex.emplace(token->Name(), position); // an earlier equal name keeps winning
    FItems.push_back(std::move(token));
    return position;
}

void TASMTokenList::Truncate(int count)
{
    if (count < 0)
        count = 0;
    while (Count() > count) {
        // The index entry goes only if it points at the item being removed. With equal names at 2
        // and 7, dropping 7 must leave the entry for 2.
        auto it = FIndex.find(FItems.back()->Name());
        if (it != FIndex.end() && it->second == Count() - 1)
            FIndex.erase(it);
        FItems.pop_back();
    }
}

void TASMTokenList::Clear()
{
    FIndex.clear();
    FItems.clear();
}

TASMLexicon::TASMLexicon() { Reset(true); }

void TASMLexicon::Reset(bool full)
{
    if (full) {
        FTokens.Clear();
        FBuiltInCount = 0;
        FDecodeValid = false;
        AddBuiltIns();
    } else {
        // Removes later tokens only; a built-in changed by one of the adding methods keeps that
        // change until a full reset.
        FTokens.Truncate(FBuiltInCount);
    }
    FBuiltInCount = FTokens.Count();
}

// The list holds its tokens by unique_ptr, so the returned pointer survives growth of the list but
// not the token's removal by Truncate or Clear.
TASMToken* TASMLexicon::FindOrAdd(const std::string& name)
{
    if (TASMToken* token = FTokens.Find(name))
        return token;
    auto token = std::make_unique<TASMToken>(name);
    TASMToken* result = token.get();
    FTokens.Add(std::move(token));
    return result;
}

void TASMLexicon::Touched(const TASMToken* token)
{
    int position = FTokens.IndexOf(token->Name());
    if (position >= 0 && position < FBuiltInCount)
        FDecodeValid = false;
}

TASMToken* TASMLexicon::AddPseudoOp(const std::string& name)
{
    TASMToken* token = FindOrAdd(name);
    token->SetKind(tkPseudoOp);
    token->Word().SetValue(0);
    Touched(token);
    return token;
}

TASMToken* TASMLexicon::AddInstruction(
    const std::string& name, int C, int F, bool fieldSelectsOp, int cycles, bool fieldIsRange)
{
    TASMToken* token = FindOrAdd(name);
    token->SetKind(tkInstruction);
    token->Word().SetField(5, 5, C);
    token->Word().SetField(4, 4, F);
    token->SetFieldSelectsOp(fieldSelectsOp);
    token->SetCycles(cycles);
    token->SetFieldIsRange(fieldIsRange);
    Touched(token);
    return token;
}

// Returns null for an empty name, so callers must check.
TASMToken* TASMLexicon::AddSymbol(const std::string& name, std::int64_t value)
{
    if (name.empty())
        return nullptr;
    TASMToken* token = FindOrAdd(name);
    token->SetKind(tkSymbol);
    token->Word().SetValue(value);
    Touched(token);
    return token;
}

void TASMLexicon::GetPendingSymbols(std::vector<std::string>& list) const
{
    list.clear();
    for (int i = FBuiltInCount; i < FTokens.Count(); ++i)
        if (FTokens.Items(i)->Pending())
            list.push_back(FTokens.Items(i)->Name());
}

void TASMLexicon::BuildDecodeTable() const
{
    for (int C = 0; C < 64; ++C) {
        const TASMToken* first = nullptr;
        const TASMToken* exact[64] = {};
        // The table is in non-decreasing order of C: a greater C ends the search.
        for (int i = 0; i < FBuiltInCount; ++i) {
            const TASMToken* token = FTokens.Items(i);
            if (token->Kind() != tkInstruction)
                continue;
            int c = token->C();
            // Relies on OpcodeTable() being in order of C: an entry out of order would hide later
            // matches from lower codes.
            if (C < c)
                break;
            if (c != C)
                continue;
            if (!first)
                first = token;
            if (!exact[token->F()])
                exact[token->F()] = token;
        }
        FFirstOfCode[C] = first;
        // A field without its own instruction falls back to the first one of that code. If a code
        // has entries for F 0 and 1 only, F 7 decodes as the first; a code with no instruction
        // gives null throughout.
        for (int F = 0; F < 64; ++F)
            FDecode[C][F] = exact[F] ? exact[F] : first;
    }
    FDecodeValid = true;
}

void TASMLexicon::AddBuiltIns()
{
    for (const char* name : {"EQU", "ORIG", "CON", "ALF", "END"})
        AddPseudoOp(name);
    for (const TMIXOpcode& op : OpcodeTable())
        AddInstruction(op.Name, op.C, op.F, op.FieldSelectsOp, op.Cycles, op.FieldIsRange);
}
