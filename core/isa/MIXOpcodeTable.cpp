/*
 * Expands a compact list of instruction families into one flat table, then indexes that table so
 * that a lookup by C and F needs no search. OpcodeTable hands out the flat table, and FindOpcode
 * answers with pointers into the same storage. Both structures are built on first use and left
 * unchanged afterwards, which keeps those pointers valid.
 */
#include "isa/MIXOpcodeTable.h"
#include <initializer_list>
#include <vector>

namespace {

// A family of instructions that share their time and flags and differ only by a regular step in C
// or F.
struct Group {
    std::initializer_list<const char*> names;
    int C, F;
    int cycles;
    bool fieldSelectsOp, fieldIsRange;
    // With stepC 1 the names from LDA on get C 8, 9, 10 and so on, all with F 5; with stepF 1 SLA,
    // SRA and SLAX keep C 6 and get F 0, 1 and 2.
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

// Each group's last name must still land within 0..63 in C and F, because BuildDecode uses both as
// array indexes unchecked. CMPX just fits: 57 plus six steps is 63.
std::vector<TMIXOpcode> BuildTable()
{
    std::vector<TMIXOpcode> table;
    for (const Group& g : Groups) {
        int C = g.C, F = g.F;
        for (const char* name : g.names) {
            table.push_back({name, C, F, g.cycles, g.fieldSelectsOp, g.fieldIsRange});
            C += g.stepC;
            F += g.stepF;
        }
    }
    return table;
}

// The answer of FindOpcode for every C and F, and for every C alone.
struct TDecode {
    const TMIXOpcode* Exact[64][64] = {};
    const TMIXOpcode* First[64] = {};
};

const std::vector<TMIXOpcode>& Table()
{
    static const std::vector<TMIXOpcode> table = BuildTable();
    return table;
}

TDecode BuildDecode()
{
    TDecode decode;
    for (const TMIXOpcode& op : Table()) {
        // The first entry of a C wins, so the order of the groups matters: ADD stands before FADD
        // and thus answers for C 1 with any F but 6.
        if (!decode.First[op.C])
            decode.First[op.C] = &op;
        if (!decode.Exact[op.C][op.F])
            decode.Exact[op.C][op.F] = &op;
    }
    // Filling the gaps has to wait until all entries are in. Done earlier, it would put ADD into
    // the slot for C 1, F 6, and FADD would then find it taken.
    for (int C = 0; C < 64; ++C)
        for (const TMIXOpcode*& entry : decode.Exact[C])
            if (!entry)
                entry = decode.First[C];
    return decode;
}

} // namespace

std::span<const TMIXOpcode> OpcodeTable() { return Table(); }

const TMIXOpcode* FindOpcode(int C, int F)
{
    static const TDecode decode = BuildDecode();
    if (C < 0 || C >= 64)
        return nullptr;
    // An F outside 0..63 is no error and gets the first entry of its C: C 5 with F -1 gives NUM.
    return F >= 0 && F < 64 ? decode.Exact[C][F] : decode.First[C];
}
