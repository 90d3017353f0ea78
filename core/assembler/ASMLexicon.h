#pragma once
#include "assembler/ASMToken.h"
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The ordered entries of a lexicon; owns them. Find answers from a name index
// kept in step with the list, with the result of a walk from position 0.
class TASMTokenList {
public:
    TASMTokenList() = default;
    TASMTokenList(const TASMTokenList&) = delete;
    TASMTokenList& operator=(const TASMTokenList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The entry at position i, 0 <= i < Count().
    TASMToken* Items(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
    // The first entry with exactly that name (byte comparison), or nullptr.
    TASMToken* Find(const std::string& name) const;
    // The position of that entry, or -1.
    int IndexOf(const std::string& name) const;

    // Appends the token; returns its position.
    int Add(std::unique_ptr<TASMToken> token);
    // Frees the entries from the end down to position count.
    void Truncate(int count);
    void Clear();

private:
    std::vector<std::unique_ptr<TASMToken>> FItems;
    std::unordered_map<std::string, int> FIndex; // name -> first position
};

// The opcode table: the five pseudo-operations and 157 instructions, and in
// the assembler's instance the user symbols after them.
class TASMLexicon {
public:
    TASMLexicon();
    TASMLexicon(const TASMLexicon&) = delete;
    TASMLexicon& operator=(const TASMLexicon&) = delete;

    TASMTokenList& Tokens() { return FTokens; }
    const TASMTokenList& Tokens() const { return FTokens; }
    // Number of built-in entries (162 after construction).
    int BuiltInCount() const { return FBuiltInCount; }

    // Full: rebuilds the built-in table; otherwise removes the user symbols.
    void Reset(bool full);

    TASMToken* AddPseudoOp(const std::string& name);
    TASMToken* AddInstruction(
        const std::string& name, int C, int F, bool fieldSelectsOp, int cycles, bool fieldIsRange);
    // nullptr for an empty name; leaves Pending as it was.
    TASMToken* AddSymbol(const std::string& name, std::int64_t value);
    TASMToken* Find(const std::string& name) const { return FTokens.Find(name); }
    TASMToken* FindOrAdd(const std::string& name);
    // Replaces the list's contents with the names of the pending user symbols, in table order.
    void GetPendingSymbols(std::vector<std::string>& list) const;

    // The instruction for an assembled word's C and F: the entry with exactly
    // that C and F, else the first entry of that C, else nullptr.
    const TASMToken* FindInstruction(int C, int F) const
    {
        if (C < 0 || C >= 64)
            return nullptr;
        if (!FDecodeValid) [[unlikely]]
            BuildDecodeTable();
        return (F >= 0 && F < 64) ? FDecode[C][F] : FFirstOfCode[C];
    }

private:
    void AddBuiltIns();
    // Built-in entries changed: the decode table follows on next use.
    void Touched(const TASMToken* token);
    void BuildDecodeTable() const;

    TASMTokenList FTokens;
    int FBuiltInCount = 0;
    mutable bool FDecodeValid = false;
    mutable const TASMToken* FDecode[64][64] = {};
    mutable const TASMToken* FFirstOfCode[64] = {};
};
