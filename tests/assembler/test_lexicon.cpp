/*
 * The symbol table is tested through its two lookups, by name and by operation code, each compared
 * with a plain walk of the entries that serves as the reference. The built-in instructions are
 * checked against a list built by loops, and the separate opcode table against the lexicon. Other
 * tests change, add and reset entries, because a lookup must follow the list through each of
 * these. Built-in entries come first and symbols after them, and several checks rest on that
 * order.
 */
#include "assembler/ASMLexicon.h"
#include "isa/MIXOpcodeTable.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The first entry with that name, found the slow way.
TASMToken* WalkFind(const TASMLexicon& lexicon, const std::string& name)
{
    for (int i = 0; i < lexicon.Tokens().Count(); ++i)
        if (lexicon.Tokens().Items(i)->Name() == name)
            return lexicon.Tokens().Items(i);
    return nullptr;
}

// FindInstruction as a walk of the built-in entries.
const TASMToken* WalkFindInstruction(const TASMLexicon& lexicon, int C, int F)
{
    // The first entry with the right code is kept in case no entry matches F as well. For C 1 and
    // F 0 the walk passes ADD and FADD, stops at SUB, and returns ADD.
    const TASMToken* remembered = nullptr;
    // Symbols lie beyond this count and cannot be found by code.
    for (int i = 0; i < lexicon.BuiltInCount(); ++i) {
        const TASMToken* t = lexicon.Tokens().Items(i);
        // Passes over the pseudo-operations, and over a built-in entry that AddSymbol has turned
        // into a symbol.
        if (t->Kind() != tkInstruction)
            continue;
        // Relies on the instructions being sorted by C: once a larger code appears, no later entry
        // can match. A C of -1 ends at the first instruction with nothing.
        if (C < t->C())
            break;
        if (C == t->C()) {
            if (t->F() == F)
                return t;
            if (!remembered)
                remembered = t;
        }
    }
    return remembered;
}

std::string Numbered(std::string prefix, int n)
{
    prefix += std::to_string(n);
    return prefix;
}

struct Entry {
    std::string name;
    int C, F, cycles;
    bool selects, range;
};

// Order matters as much as content, because the test compares this list with the lexicon position
// by position. Within a code the first entry is also the one FindInstruction falls back to.
std::vector<Entry> ExpectedInstructions()
{
    std::vector<Entry> e = {{"NOP", 0, 0, 1, false, false}, {"ADD", 1, 5, 2, false, true},
        {"FADD", 1, 6, 4, true, false}, {"SUB", 2, 5, 2, false, true}, {"FSUB", 2, 6, 4, true, false},
        {"MUL", 3, 5, 10, false, true}, {"FMUL", 3, 6, 9, true, false}, {"DIV", 4, 5, 12, false, true},
        {"FDIV", 4, 6, 11, true, false}, {"NUM", 5, 0, 10, true, false}, {"CHAR", 5, 1, 10, true, false},
        {"HLT", 5, 2, -1, true, false}, {"FLOT", 5, 6, 3, true, false}, {"FIX", 5, 7, 3, true, false}};
    const char* shifts[] = {"SLA", "SRA", "SLAX", "SRAX", "SLC", "SRC", "SLB", "SRB"};
    // The shifts share code 6, and the place of a name in the array is its F, so SLC gets 4. The
    // jumps below are built the same way with code 39.
    for (int f = 0; f < 8; ++f)
        e.push_back({shifts[f], 6, f, 2, true, false});
    e.push_back({"MOVE", 7, 1, -1, false, false});
    const char* regs[] = {"A", "1", "2", "3", "4", "5", "6", "X"};
    for (int r = 0; r < 8; ++r)
        e.push_back({std::string("LD") + regs[r], 8 + r, 5, 2, false, true});
    // The negative loads are offset by 8 from the plain ones: LD1 has code 9 and LD1N has 17.
    for (int r = 0; r < 8; ++r)
        e.push_back({std::string("LD") + regs[r] + "N", 16 + r, 5, 2, false, true});
    for (int r = 0; r < 8; ++r)
        e.push_back({std::string("ST") + regs[r], 24 + r, 5, 2, false, true});
    e.push_back({"STJ", 32, 2, 2, false, true});
    e.push_back({"STZ", 33, 5, 2, false, true});
    e.push_back({"JBUS", 34, 0, 1, false, false});
    e.push_back({"IOC", 35, 0, -1, false, false});
    e.push_back({"IN", 36, 0, -1, false, false});
    e.push_back({"OUT", 37, 0, -1, false, false});
    e.push_back({"JRED", 38, 0, 1, false, false});
    const char* jumps[] = {"JMP", "JSJ", "JOV", "JNOV", "JL", "JE", "JG", "JGE", "JNE", "JLE"};
    for (int f = 0; f < 10; ++f)
        e.push_back({jumps[f], 39, f, 1, true, false});
    const char* conds[] = {"N", "Z", "P", "NN", "NZ", "NP", "E", "O"};
    // Registers A and X, at r 0 and 7, have eight conditions and the index registers six, because
    // E and O exist only for A and X. J3NP gets code 43 and F 5.
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < (r == 0 || r == 7 ? 8 : 6); ++f)
            e.push_back({std::string("J") + regs[r] + conds[f], 40 + r, f, 1, true, false});
    const char* ops[] = {"INC", "DEC", "ENT", "ENN"};
    // The register gives the code and the operation gives F, so ENT1 has code 49 and F 2.
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 4; ++f)
            e.push_back({std::string(ops[f]) + regs[r], 48 + r, f, 1, true, false});
    // CMPA stands outside the loop because FCMP shares code 56 and must come directly after it.
    e.push_back({"CMPA", 56, 5, 2, false, true});
    e.push_back({"FCMP", 56, 6, 4, true, false});
    for (int r = 1; r < 8; ++r)
        e.push_back({std::string("CMP") + regs[r], 56 + r, 5, 2, false, true});
    return e;
}

} // namespace

TEST(Lexicon, BuiltInTableInOrder)
{
    TASMLexicon lexicon;
    // Five pseudo-operations and 157 instructions. The counts are asserted first, since the loops
    // below index up to them.
    ASSERT_EQ(lexicon.BuiltInCount(), 162);
    ASSERT_EQ(lexicon.Tokens().Count(), 162);
    const char* pseudo[] = {"EQU", "ORIG", "CON", "ALF", "END"};
    for (int i = 0; i < 5; ++i) {
        const TASMToken* t = lexicon.Tokens().Items(i);
        EXPECT_EQ(t->Name(), pseudo[i]);
        EXPECT_EQ(t->Kind(), tkPseudoOp);
        EXPECT_EQ(t->Word().Bits(), 0u);
    }
    std::vector<Entry> expected = ExpectedInstructions();
    ASSERT_EQ(expected.size(), 157u);
    for (int i = 0; i < 157; ++i) {
        // The instructions start after the five pseudo-operations.
        const TASMToken* t = lexicon.Tokens().Items(5 + i);
        const Entry& e = expected[static_cast<size_t>(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(t->Name(), e.name);
        EXPECT_EQ(t->Kind(), tkInstruction);
        EXPECT_EQ(t->C(), e.C);
        EXPECT_EQ(t->F(), e.F);
        EXPECT_EQ(t->Word().GetField(0, 3), 0);
        // Checked apart from the field above, because a minus zero also has the value 0.
        EXPECT_FALSE(t->Word().IsNegative());
        EXPECT_EQ(t->Cycles(), e.cycles);
        EXPECT_EQ(t->FieldSelectsOp(), e.selects);
        EXPECT_EQ(t->FieldIsRange(), e.range);
        EXPECT_FALSE(t->Pending());
    }
}

TEST(Lexicon, FindIsExactAndCaseSensitive)
{
    TASMLexicon lexicon;
    const TASMToken* lda = lexicon.Find("LDA");
    ASSERT_NE(lda, nullptr);
    EXPECT_EQ(lda->C(), 8);
    EXPECT_EQ(lda->F(), 5);
    // Lookup does not fold case. ParseLine has already raised its fields to upper case by the time
    // a name is looked up.
    EXPECT_EQ(lexicon.Find("lda"), nullptr);
    EXPECT_EQ(lexicon.Find("LD"), nullptr);
    EXPECT_EQ(lexicon.Find(""), nullptr);
}

struct Decode {
    int C, F;
    const char* name; // nullptr: nothing
};

// GoogleTest finds PrintTo through the parameter's type and uses it to print a row. The null name
// needs its own word, as streaming a null char pointer is undefined.
void PrintTo(const Decode& c, std::ostream* os)
{
    *os << 'C' << c.C << " F" << c.F << ' ' << (c.name ? c.name : "nothing");
}

class LexiconFindInstruction : public testing::TestWithParam<Decode> { };

TEST_P(LexiconFindInstruction, MatchesExactlyOrFallsBackToTheFirstOfTheCode)
{
    TASMLexicon lexicon;
    // May be null. The check below then compares "(none)" with the expected name, so a miss fails
    // the test without crashing it.
    const TASMToken* t = lexicon.FindInstruction(GetParam().C, GetParam().F);
    if (!GetParam().name)
        EXPECT_EQ(t, nullptr);
    else
        EXPECT_EQ(t ? t->Name() : "(none)", GetParam().name);
}

// F 11 is the field (1:3), 8*1+3, which no entry has, so code 8 gives LDA. Code 56 with F 63 gives
// CMPA and not FCMP, as CMPA is first. An F of 64 or -1 still falls back, but a code outside 0 to
// 63 gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, LexiconFindInstruction,
    testing::Values(Decode{8, 11, "LDA"}, Decode{1, 6, "FADD"}, Decode{1, 5, "ADD"}, Decode{1, 0, "ADD"},
        Decode{5, 3, "NUM"}, Decode{5, 2, "HLT"}, Decode{56, 6, "FCMP"}, Decode{56, 63, "CMPA"}, Decode{41, 3, "J1NN"},
        Decode{42, 3, "J2NN"}, Decode{39, 12, "JMP"}, Decode{47, 7, "JXO"}, Decode{63, 5, "CMPX"}, Decode{6, 64, "SLA"},
        Decode{6, -1, "SLA"}, Decode{64, 0, nullptr}, Decode{-1, 0, nullptr}),
    TCaseName());

TEST(Lexicon, FindInstructionAgreesWithTheWalkEverywhere)
{
    TASMLexicon lexicon;
    // Both loops go two steps past each end of 0 to 63, so values no byte can hold are tried as
    // well.
    for (int C = -2; C < 66; ++C)
        for (int F = -2; F < 66; ++F)
            ASSERT_EQ(lexicon.FindInstruction(C, F), WalkFindInstruction(lexicon, C, F)) << C << " " << F;
    EXPECT_EQ(lexicon.FindInstruction(5, 2)->Cycles(), -1);
}

// The machine times instructions from the opcode table without a lexicon:
// the table must answer as a fresh lexicon's built-in entries do.
TEST(OpcodeTable, AnswersAsTheLexiconEverywhere)
{
    const TASMLexicon lexicon;
    // The table has no pseudo-operations, hence the difference of five.
    ASSERT_EQ(static_cast<int>(OpcodeTable().size()), lexicon.BuiltInCount() - 5);
    for (int C = -2; C < 66; ++C)
        for (int F = -2; F < 66; ++F) {
            const TASMToken* token = lexicon.FindInstruction(C, F);
            const TMIXOpcode* op = FindOpcode(C, F);
            // Both must find an entry or both must find none. Being an ASSERT, it also protects
            // the pointers read below.
            ASSERT_EQ(op == nullptr, token == nullptr) << C << " " << F;
            if (!op)
                continue;
            EXPECT_EQ(std::string(op->Name), token->Name()) << C << " " << F;
            EXPECT_EQ(op->Cycles, token->Cycles()) << op->Name;
            EXPECT_EQ(op->C, token->C());
            EXPECT_EQ(op->F, token->F());
            EXPECT_EQ(op->FieldSelectsOp, token->FieldSelectsOp());
            EXPECT_EQ(op->FieldIsRange, token->FieldIsRange());
        }
}

TEST(Lexicon, FindInstructionFollowsChangedBuiltIns)
{
    TASMLexicon lexicon;
    // F moves from 5 to 7, so the lookup below is now an exact match and shows the new 3 cycles.
    lexicon.AddInstruction("LDA", 8, 7, false, 3, true); // the existing entry changes
    EXPECT_EQ(lexicon.Tokens().Count(), 162);
    EXPECT_EQ(lexicon.FindInstruction(8, 7)->Cycles(), 3);
    // NOP is the only instruction with code 0, so once it is a symbol there is nothing to fall
    // back to.
    lexicon.AddSymbol("NOP", 9); // no longer an instruction
    EXPECT_EQ(lexicon.FindInstruction(0, 0), nullptr);
    lexicon.Reset(true);
    EXPECT_EQ(lexicon.FindInstruction(0, 0)->Name(), "NOP");
    // LDA has F 5 again, so F 7 reaches it only as the fallback, with its original 2 cycles.
    EXPECT_EQ(lexicon.FindInstruction(8, 7)->Cycles(), 2);
}

TEST(Lexicon, SymbolsFollowTheBuiltInsAndGoOnReset)
{
    TASMLexicon lexicon;
    // An empty name is refused: null comes back and the count stays as it was.
    EXPECT_EQ(lexicon.AddSymbol("", 5), nullptr);
    EXPECT_EQ(lexicon.Tokens().Count(), 162);

    TASMToken* start = lexicon.AddSymbol("START", -3000);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(lexicon.Tokens().Items(162), start);
    EXPECT_EQ(start->Kind(), tkSymbol);
    EXPECT_EQ(start->Word().Value(), -3000);
    // Adding a known name changes the entry in place, so pointers to it stay valid and the count
    // does not grow.
    EXPECT_EQ(lexicon.AddSymbol("START", 7), start); // same entry, new value
    EXPECT_EQ(start->Word().Value(), 7);
    EXPECT_EQ(lexicon.Tokens().Count(), 163);

    for (int round = 0; round < 3; ++round) {
        lexicon.AddSymbol(Numbered("X", round), round);
        // With false the built-in entries stay and the symbols go. START is added again at the end
        // of each round so that the next reset has it to remove.
        lexicon.Reset(false);
        EXPECT_EQ(lexicon.BuiltInCount(), 162);
        EXPECT_EQ(lexicon.Tokens().Count(), 162);
        EXPECT_EQ(lexicon.Find("START"), nullptr);
        EXPECT_EQ(lexicon.Find(Numbered("X", round)), nullptr);
        EXPECT_NE(lexicon.Find("LDA"), nullptr);
        lexicon.AddSymbol("START", 1);
    }
}

TEST(Lexicon, PendingSymbolsInOrderOfFirstEntry)
{
    TASMLexicon lexicon;
    lexicon.Find("LDA")->SetPending(true); // never listed: built in
    for (const char* name : {"ZED", "ALPHA", "MID", "BETA"})
        lexicon.AddSymbol(name, 0);
    // Marked in another order than they were added, which shows that the list follows the entries
    // and not the marking.
    lexicon.Find("BETA")->SetPending(true);
    lexicon.Find("ZED")->SetPending(true);
    TASMToken* alpha = lexicon.Find("ALPHA");
    alpha->SetPending(true);
    // A new value alone does not clear the pending mark.
    EXPECT_EQ(lexicon.AddSymbol("ALPHA", 42), alpha);
    EXPECT_TRUE(alpha->Pending());
    EXPECT_EQ(alpha->Word().Value(), 42);

    // The old content must vanish, so the call replaces the list and does not append to it.
    std::vector<std::string> list = {"stale"};
    lexicon.GetPendingSymbols(list);
    EXPECT_EQ(list, (std::vector<std::string>{"ZED", "ALPHA", "BETA"}));
}

TEST(Lexicon, FindAgreesWithTheWalkThroughAddsAndResets)
{
    TASMLexicon lexicon;
    // Built-in names, near misses, and symbols at both ends of the range: S499 is the last one
    // added and S500 never exists.
    std::vector<std::string> probes = {"LDA", "EQU", "CMPX", "JXO", "lda", "", "S0", "S1", "S499", "S500", "LDAN"};
    // An ASSERT inside a lambda leaves only the lambda, so later checks still run and name their
    // own stage.
    auto check = [&](const char* when) {
        for (const std::string& name : probes)
            ASSERT_EQ(lexicon.Find(name), WalkFind(lexicon, name)) << when << ": " << name;
    };
    check("new");
    for (int i = 0; i < 500; ++i)
        lexicon.AddSymbol(Numbered("S", i), i);
    check("after symbols");
    // S10 exists already, so nothing is added: 162 and 500 make 662.
    lexicon.FindOrAdd("S10");
    EXPECT_EQ(lexicon.Tokens().Count(), 662);
    lexicon.Reset(false);
    check("after reset");
    // S1 was at position 163 and now takes 162, the first place after the built-in entries. A name
    // index still holding the old position would go wrong here.
    lexicon.AddSymbol("S1", 1);
    check("after a new symbol");
    lexicon.Reset(true);
    check("after a full reset");
    EXPECT_EQ(lexicon.Tokens().Count(), 162);
}

TEST(TokenList, FindReturnsTheFirstOfEqualNamesUntilItGoes)
{
    TASMTokenList list;
    list.Add(std::make_unique<TASMToken>("A"));
    // Add takes ownership and returns the position. The raw pointers are good only until their
    // entries are cut off.
    TASMToken* b1 = list.Items(list.Add(std::make_unique<TASMToken>("B")));
    TASMToken* b2 = list.Items(list.Add(std::make_unique<TASMToken>("B")));
    EXPECT_EQ(list.Find("B"), b1);
    // Cuts off the second B, and the name must still lead to the first. The next cut leaves A
    // alone, so B must then be gone.
    list.Truncate(2);
    EXPECT_EQ(list.Find("B"), b1);
    list.Truncate(1);
    EXPECT_EQ(list.Find("B"), nullptr);
    EXPECT_NE(list.Find("A"), nullptr);
    (void)b2;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find("A"), nullptr);
}

TEST(Token, NewTokenDefaults)
{
    TASMToken t("NAME");
    EXPECT_EQ(t.Name(), "NAME");
    EXPECT_EQ(t.Kind(), tkSymbol);
    EXPECT_EQ(t.Word().Bits(), 0u);
    EXPECT_FALSE(t.Pending());
    EXPECT_EQ(t.Cycles(), 0);
    EXPECT_FALSE(t.FieldSelectsOp());
    EXPECT_TRUE(t.FieldIsRange());
}
