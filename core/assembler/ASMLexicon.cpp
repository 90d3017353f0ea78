#include "assembler/ASMLexicon.h"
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
        FTokens.Truncate(FBuiltInCount);
    }
    FBuiltInCount = FTokens.Count();
}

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
        for (int F = 0; F < 64; ++F)
            FDecode[C][F] = exact[F] ? exact[F] : first;
    }
    FDecodeValid = true;
}

namespace {

struct Group {
    std::initializer_list<const char*> names;
    int C, F;
    int cycles;
    bool fieldSelectsOp, fieldIsRange;
    int stepC, stepF; // how C and F advance from one name to the next
};

// The instruction entries in table order (non-decreasing C).
const Group Groups[] = {
    {{"NOP"}, 0, 0, 1, false, false, 0, 0},
    {{"ADD"}, 1, 5, 2, false, true, 0, 0},
    {{"FADD"}, 1, 6, 4, true, false, 0, 0},
    {{"SUB"}, 2, 5, 2, false, true, 0, 0},
    {{"FSUB"}, 2, 6, 4, true, false, 0, 0},
    {{"MUL"}, 3, 5, 10, false, true, 0, 0},
    {{"FMUL"}, 3, 6, 9, true, false, 0, 0},
    {{"DIV"}, 4, 5, 12, false, true, 0, 0},
    {{"FDIV"}, 4, 6, 11, true, false, 0, 0},
    {{"NUM", "CHAR"}, 5, 0, 10, true, false, 0, 1},
    {{"HLT"}, 5, 2, -1, true, false, 0, 0},
    {{"FLOT", "FIX"}, 5, 6, 3, true, false, 0, 1},
    {{"SLA", "SRA", "SLAX", "SRAX", "SLC", "SRC", "SLB", "SRB"}, 6, 0, 2, true, false, 0, 1},
    {{"MOVE"}, 7, 1, -1, false, false, 0, 0},
    {{"LDA", "LD1", "LD2", "LD3", "LD4", "LD5", "LD6", "LDX"}, 8, 5, 2, false, true, 1, 0},
    {{"LDAN", "LD1N", "LD2N", "LD3N", "LD4N", "LD5N", "LD6N", "LDXN"}, 16, 5, 2, false, true, 1, 0},
    {{"STA", "ST1", "ST2", "ST3", "ST4", "ST5", "ST6", "STX"}, 24, 5, 2, false, true, 1, 0},
    {{"STJ"}, 32, 2, 2, false, true, 0, 0},
    {{"STZ"}, 33, 5, 2, false, true, 0, 0},
    {{"JBUS"}, 34, 0, 1, false, false, 0, 0},
    {{"IOC", "IN", "OUT"}, 35, 0, -1, false, false, 1, 0},
    {{"JRED"}, 38, 0, 1, false, false, 0, 0},
    {{"JMP", "JSJ", "JOV", "JNOV", "JL", "JE", "JG", "JGE", "JNE", "JLE"}, 39, 0, 1, true, false, 0, 1},
    {{"JAN", "JAZ", "JAP", "JANN", "JANZ", "JANP", "JAE", "JAO"}, 40, 0, 1, true, false, 0, 1},
    {{"J1N", "J1Z", "J1P", "J1NN", "J1NZ", "J1NP"}, 41, 0, 1, true, false, 0, 1},
    {{"J2N", "J2Z", "J2P", "J2NN", "J2NZ", "J2NP"}, 42, 0, 1, true, false, 0, 1},
    {{"J3N", "J3Z", "J3P", "J3NN", "J3NZ", "J3NP"}, 43, 0, 1, true, false, 0, 1},
    {{"J4N", "J4Z", "J4P", "J4NN", "J4NZ", "J4NP"}, 44, 0, 1, true, false, 0, 1},
    {{"J5N", "J5Z", "J5P", "J5NN", "J5NZ", "J5NP"}, 45, 0, 1, true, false, 0, 1},
    {{"J6N", "J6Z", "J6P", "J6NN", "J6NZ", "J6NP"}, 46, 0, 1, true, false, 0, 1},
    {{"JXN", "JXZ", "JXP", "JXNN", "JXNZ", "JXNP", "JXE", "JXO"}, 47, 0, 1, true, false, 0, 1},
    {{"INCA", "DECA", "ENTA", "ENNA"}, 48, 0, 1, true, false, 0, 1},
    {{"INC1", "DEC1", "ENT1", "ENN1"}, 49, 0, 1, true, false, 0, 1},
    {{"INC2", "DEC2", "ENT2", "ENN2"}, 50, 0, 1, true, false, 0, 1},
    {{"INC3", "DEC3", "ENT3", "ENN3"}, 51, 0, 1, true, false, 0, 1},
    {{"INC4", "DEC4", "ENT4", "ENN4"}, 52, 0, 1, true, false, 0, 1},
    {{"INC5", "DEC5", "ENT5", "ENN5"}, 53, 0, 1, true, false, 0, 1},
    {{"INC6", "DEC6", "ENT6", "ENN6"}, 54, 0, 1, true, false, 0, 1},
    {{"INCX", "DECX", "ENTX", "ENNX"}, 55, 0, 1, true, false, 0, 1},
    {{"CMPA"}, 56, 5, 2, false, true, 0, 0},
    {{"FCMP"}, 56, 6, 4, true, false, 0, 0},
    {{"CMP1", "CMP2", "CMP3", "CMP4", "CMP5", "CMP6", "CMPX"}, 57, 5, 2, false, true, 1, 0},
};

} // namespace

void TASMLexicon::AddBuiltIns()
{
    for (const char* name : {"EQU", "ORIG", "CON", "ALF", "END"})
        AddPseudoOp(name);
    for (const Group& g : Groups) {
        int C = g.C, F = g.F;
        for (const char* name : g.names) {
            AddInstruction(name, C, F, g.fieldSelectsOp, g.cycles, g.fieldIsRange);
            C += g.stepC;
            F += g.stepF;
        }
    }
}
