// Every instruction group as a table: the program, the state before, the
// state after and the cycles the machine counted.
#include "tests/machine/machine_fixture.h"
#include "tests/support/core/CaseName.h"
#include <ostream>

namespace {

// Executes single instructions from a given state and compares registers, memory, indicators and
// time with the expected ones. Each table row becomes one run of the same parameterized test,
// which loads the program, applies the Before items, steps once per word and checks the After
// items. The items are strings of assignments that the fixture's set and has read, so an item left
// out of After is not checked.
struct InstructionCase {
    const char* What;
    std::vector<std::uint32_t> Program; // executed from Start, one step per word
    const char* Before;
    const char* After;
    int Cycles;
    // The jump rows use 100, so that the return address 101 differs from both the target 200 and
    // the old J of 55.
    int Start = 0;
};

std::ostream& operator<<(std::ostream& out, const InstructionCase& c) { return out << c.What; }

// The table row arrives through WithParamInterface, because the fixture base is MachineTest and
// not TestWithParam.
class Instructions : public MachineTest, public ::testing::WithParamInterface<InstructionCase> { };

TEST_P(Instructions, GiveTheirResultsAndTimes)
{
    const InstructionCase& c = GetParam();
    // The program goes in before the state items, so an item that names a program cell would
    // replace the instruction there.
    machineWith(c.Program, c.Start);
    set(c.Before);
    // The step count is the word count, so a program with a loop would stop too early. An error
    // thrown by a step fails the case.
    for (size_t i = 0; i < c.Program.size(); ++i)
        machine.Step();
    EXPECT_TRUE(has(c.After));
    // No starting value is subtracted: the case relies on counters that are zero once the program
    // is loaded.
    EXPECT_EQ(machine.Cycles(), c.Cycles);
    EXPECT_EQ(machine.Instructions(), static_cast<std::int64_t>(c.Program.size()));
}

// The largest magnitude is 2^30 - 1 = 1073741823. A sum beyond it keeps the remainder modulo 2^30
// and turns overflow on: 1073741823 twice is 2147483646, which leaves 1073741822. A zero result
// keeps the sign A had. A field without the sign counts as plus, so bytes 1 2 of a negative word
// add 1 * 64 + 2 = 66. The sign-only field of a negative word adds -1.
const InstructionCase AddSub[] = {
    {"ADD +5 to -5 gives -0", {Op("ADD", 1000)}, "A=-5; M1000=+5", "A=-0; OV=0", 2},
    {"ADD of a field without the sign reads bytes only", {Op("ADD", 1000, 0, Fld(1, 2))}, "A=+1; M1000=- 1 2 3 4 5",
        "A=+67", 2},
    {"ADD with the sign-only field adds -1", {Op("ADD", 1000, 0, 0)}, "A=+5; M1000=-0", "A=+4", 2},
    {"ADD of -0 to -0 keeps -0", {Op("ADD", 1000)}, "A=-0; M1000=-0", "A=-0; OV=0", 2},
    {"ADD reaching 2^30 overflows to zero with A's sign", {Op("ADD", 1000)}, "A=+1073741823; M1000=+1", "A=+0; OV=1",
        2},
    {"SUB reaching -2^30 overflows to -0", {Op("SUB", 1000)}, "A=-1073741823; M1000=+1", "A=-0; OV=1", 2},
    {"ADD overflow keeps the remainder", {Op("ADD", 1000)}, "A=+1073741823; M1000=+1073741823", "A=+1073741822; OV=1",
        2},
    {"ADD never clears an overflow", {Op("ADD", 1000)}, "A=+1; OV=1; M1000=+1", "A=+2; OV=1", 2},
    {"SUB crosses zero", {Op("SUB", 1000)}, "A=+3; M1000=+10", "A=-7; OV=0", 2},
    {"SUB of -0 from +0 keeps +0", {Op("SUB", 1000)}, "A=+0; M1000=-0", "A=+0", 2},
};
// A table is run only through its own instantiation, so a new array needs a line like this one.
INSTANTIATE_TEST_SUITE_P(AddSub, Instructions, ::testing::ValuesIn(AddSub), TCaseName());

// A and X form one number, A * 2^30 + X. The square of 2^30 - 1 is (2^30 - 2) * 2^30 + 1, hence
// A=1073741822 and X=1. DIV takes the dividend's sign from A and ignores that of X. It overflows
// when A's magnitude is not below the divisor's, which covers division by zero, and then fills
// both registers with 63s and a minus sign. In MUL an operand of -0 counts as plus, while A's own
// sign is used even when A is zero.
const InstructionCase MulDiv[] = {
    {"MUL -2 by +3 gives -0 and -6", {Op("MUL", 1000)}, "A=-2; X=+9; M1000=+3", "A=-0; X=-6; OV=0", 10},
    {"MUL of the largest magnitudes", {Op("MUL", 1000)}, "A=+1073741823; M1000=+1073741823", "A=+1073741822; X=+1", 10},
    {"MUL by -0 takes the operand's sign from its value", {Op("MUL", 1000)}, "A=+5; X=-3; M1000=-0", "A=+0; X=+0", 10},
    {"MUL of -0 A by -0 gives minus", {Op("MUL", 1000)}, "A=-0; M1000=-0", "A=-0; X=-0", 10},
    {"MUL of a field", {Op("MUL", 1000, 0, Fld(4, 5))}, "A=-2; M1000=- 0 0 0 0 7", "A=-0; X=-14", 10},
    {"DIV 17 by 5", {Op("DIV", 1000)}, "A=+0; X=+17; M1000=+5", "A=+3; X=+2; OV=0", 12},
    {"DIV 17 by -5", {Op("DIV", 1000)}, "A=+0; X=+17; M1000=-5", "A=-3; X=+2", 12},
    {"DIV -17 by 5: remainder takes A's sign", {Op("DIV", 1000)}, "A=-0; X=+17; M1000=+5", "A=-3; X=-2", 12},
    {"DIV -17 by -5", {Op("DIV", 1000)}, "A=-0; X=-17; M1000=-5", "A=+3; X=-2", 12},
    {"DIV 2^30 by 2", {Op("DIV", 1000)}, "A=+1; X=+0; M1000=+2", "A=+536870912; X=+0", 12},
    {"DIV of the largest dividend", {Op("DIV", 1000)}, "A=+1073741822; X=+1073741823; M1000=+1073741823",
        "A=+1073741823; X=+1073741822; OV=0", 12},
    {"DIV by zero", {Op("DIV", 1000)}, "A=+0; X=+17; M1000=-0", "A=- 63 63 63 63 63; X=- 63 63 63 63 63; OV=1", 12},
    {"DIV by a divisor not above A", {Op("DIV", 1000)}, "A=-5; X=+1; M1000=+5",
        "A=- 63 63 63 63 63; X=- 63 63 63 63 63; OV=1", 12},
};
INSTANTIATE_TEST_SUITE_P(MulDiv, Instructions, ::testing::ValuesIn(MulDiv), TCaseName());

// NUM takes each byte modulo 10, A's bytes first: 0 0 31 32 39 and 37 57 47 30 30 read as
// 0012977700. Ten nines exceed a word, so A keeps 9999999999 - 9 * 2^30 = 336323583. CHAR goes the
// other way and adds 30 to each digit, so 1 becomes 31. Both registers keep their signs.
const InstructionCase Conversions[] = {
    {"NUM reads ten digits", {Op("NUM")}, "A=+ 0 0 31 32 39; X=+ 37 57 47 30 30",
        "A=+ 0 49 32 24 36; X=+ 37 57 47 30 30; OV=0", 10},
    {"NUM keeps A's sign and uses each byte's last digit", {Op("NUM")}, "A=- 0 0 0 0 0; X=+ 0 0 0 63 12", "A=-32; OV=0",
        10},
    {"NUM above 2^30 - 1 overflows", {Op("NUM")}, "A=+ 39 39 39 39 39; X=+ 39 39 39 39 39", "A=+ 20 2 62 15 63; OV=1",
        10},
    {"CHAR of -12977699", {Op("CHAR")}, "A=-12977699; X=+0", "A=- 30 30 31 32 39; X=+ 37 37 36 39 39", 10},
    {"CHAR keeps X's sign", {Op("CHAR")}, "A=+0; X=-5", "A=+ 30 30 30 30 30; X=- 30 30 30 30 30", 10},
};
INSTANTIATE_TEST_SUITE_P(Conversions, Instructions, ::testing::ValuesIn(Conversions), TCaseName());

// A = - 1 2 3 4 5 and X = + 6 7 8 9 10 before every shift below but the bit shifts.
const char* const ShiftRegisters = "A=- 1 2 3 4 5; X=+ 6 7 8 9 10";
// Signs stay in place in every shift. The circular shifts work modulo 10 bytes, so 4095 acts as 5
// and swaps the halves. The bit shifts treat A and X as 60 bits: with SLB 1 the 32 in A's byte 5
// becomes 64, a 1 in byte 4, and the top bit of X drops into byte 5. SLB 7 turns 1 into 128 = 2 *
// 64.
const InstructionCase Shifts[] = {
    {"SLA 1", {Op("SLA", 1)}, ShiftRegisters, "A=- 2 3 4 5 0; X=+ 6 7 8 9 10", 2},
    {"SRA 2", {Op("SRA", 2)}, ShiftRegisters, "A=- 0 0 1 2 3; X=+ 6 7 8 9 10", 2},
    {"SLA 6 clears A and keeps its sign", {Op("SLA", 6)}, ShiftRegisters, "A=- 0 0 0 0 0", 2},
    {"SRA 7 clears A", {Op("SRA", 7)}, ShiftRegisters, "A=- 0 0 0 0 0", 2},
    {"SLA 0 changes nothing", {Op("SLA", 0)}, ShiftRegisters, "A=- 1 2 3 4 5", 2},
    {"SLAX 1", {Op("SLAX", 1)}, ShiftRegisters, "A=- 2 3 4 5 6; X=+ 7 8 9 10 0", 2},
    {"SRAX 1", {Op("SRAX", 1)}, ShiftRegisters, "A=- 0 1 2 3 4; X=+ 5 6 7 8 9", 2},
    {"SLAX 6", {Op("SLAX", 6)}, ShiftRegisters, "A=- 7 8 9 10 0; X=+ 0 0 0 0 0", 2},
    {"SRAX 10 clears both", {Op("SRAX", 10)}, ShiftRegisters, "A=- 0 0 0 0 0; X=+ 0 0 0 0 0", 2},
    {"SLC 1", {Op("SLC", 1)}, ShiftRegisters, "A=- 2 3 4 5 6; X=+ 7 8 9 10 1", 2},
    {"SRC 1 moves X's byte 5 into A's byte 1", {Op("SRC", 1)}, ShiftRegisters, "A=- 10 1 2 3 4; X=+ 5 6 7 8 9", 2},
    {"SLC 10 changes nothing", {Op("SLC", 10)}, ShiftRegisters, "A=- 1 2 3 4 5; X=+ 6 7 8 9 10", 2},
    {"SRC 4095 swaps A's and X's bytes", {Op("SRC", 4095)}, ShiftRegisters, "A=- 6 7 8 9 10; X=+ 1 2 3 4 5", 2},
    {"SLB 1 crosses from X into A", {Op("SLB", 1)}, "A=+ 0 0 0 0 32; X=+ 32 0 0 0 0", "A=+ 0 0 0 1 1; X=+ 0 0 0 0 0",
        2},
    {"SRB 1 crosses from A into X", {Op("SRB", 1)}, "A=- 0 0 0 0 1; X=+ 0 0 0 0 0", "A=- 0 0 0 0 0; X=+ 32 0 0 0 0", 2},
    {"SLB 7 shifts across byte boundaries", {Op("SLB", 7)}, "A=+0; X=+ 0 0 0 0 1", "A=+0; X=+ 0 0 0 2 0", 2},
    {"SRB 59 brings A's top bit to X's bottom", {Op("SRB", 59)}, "A=+ 32 0 0 0 0; X=+0", "A=+0; X=+1", 2},
    {"SLB 60 clears both", {Op("SLB", 60)}, "A=+ 63 63 63 63 63; X=- 63 63 63 63 63", "A=+0; X=-0", 2},
    {"shift count from an index register", {Op("SLA", 0, 1)}, "A=+ 1 2 3 4 5; I1=2", "A=+ 3 4 5 0 0", 2},
};
INSTANTIATE_TEST_SUITE_P(Shifts, Instructions, ::testing::ValuesIn(Shifts), TCaseName());

// The five bytes differ and the sign is minus, so a result shows which bytes moved and whether the
// sign came along.
const char* const Cell1000 = "M1000=- 1 2 3 4 5";
// Loads move the field to the right end, and stores take as many bytes from the right end of the
// register: STA (1:2) of 6 7 8 9 10 stores 9 10. A minus zero survives only in the field (0:0);
// LDA (0:5) and STA (0:5) turn it into +0. An index register of -100 stores as 1 36, since 100 =
// 64 + 36. MOVE costs 1 + 2n cycles and copies upward one word at a time, so a target one cell
// above the source spreads the first word.
const InstructionCase LoadsStores[] = {
    {"LDA (0:3)", {Op("LDA", 1000, 0, Fld(0, 3))}, Cell1000, "A=- 0 0 1 2 3", 2},
    {"LDAN (0:3)", {Op("LDAN", 1000, 0, Fld(0, 3))}, Cell1000, "A=+ 0 0 1 2 3", 2},
    {"LDX (4:5)", {Op("LDX", 1000, 0, Fld(4, 5))}, Cell1000, "X=+ 0 0 0 4 5", 2},
    {"LDXN (1:5) gives minus", {Op("LDXN", 1000, 0, Fld(1, 5))}, Cell1000, "X=- 1 2 3 4 5", 2},
    {"LD3 (4:5)", {Op("LD3", 1000, 0, Fld(4, 5))}, Cell1000, "I3=+ 0 0 0 4 5", 2},
    {"LD6N (0:2)", {Op("LD6N", 1000, 0, Fld(0, 2))}, Cell1000, "I6=+ 0 0 0 1 2", 2},
    {"LDA (0:5) of -0 gives +0", {Op("LDA", 1000)}, "A=-7; M1000=-0", "A=+0", 2},
    {"LDA (0:0) of -0 gives -0", {Op("LDA", 1000, 0, 0)}, "A=+7; M1000=-0", "A=-0", 2},
    {"LDAN (0:0) of -0 gives +0", {Op("LDAN", 1000, 0, 0)}, "A=-7; M1000=-0", "A=+0", 2},
    {"LDAN (0:0) of +5 gives -0", {Op("LDAN", 1000, 0, 0)}, "A=+7; M1000=+5", "A=-0", 2},
    {"LDAN (0:5) of +0 gives +0", {Op("LDAN", 1000)}, "A=-7; M1000=+0", "A=+0", 2},
    {"LD1 through an index register", {Op("LD1", 998, 2)}, "I2=2; M1000=-300", "I1=-300", 2},
    {"STA (0:5) of -0 stores +0", {Op("STA", 1000)}, "A=-0; M1000=- 1 2 3 4 5", "M1000=+0", 2},
    {"STA (0:0) of -0 stores the minus sign only", {Op("STA", 1000, 0, 0)}, "A=-0; M1000=+ 1 2 3 4 5",
        "M1000=- 1 2 3 4 5", 2},
    {"STA (0:0) of +7 stores plus", {Op("STA", 1000, 0, 0)}, "A=+7; M1000=- 1 2 3 4 5", "M1000=+ 1 2 3 4 5", 2},
    {"STA (1:2) stores the low bytes", {Op("STA", 1000, 0, Fld(1, 2))}, "A=+ 6 7 8 9 10; M1000=- 1 2 3 4 5",
        "M1000=- 9 10 3 4 5", 2},
    {"STA (0:2) stores sign and low bytes", {Op("STA", 1000, 0, Fld(0, 2))}, "A=+ 6 7 8 9 10; M1000=- 1 2 3 4 5",
        "M1000=+ 9 10 3 4 5", 2},
    {"ST1 (4:5) of -100", {Op("ST1", 1000, 0, Fld(4, 5))}, "I1=-100; M1000=- 1 2 3 4 5", "M1000=- 1 2 3 1 36", 2},
    {"STX (0:0) of -0", {Op("STX", 1000, 0, 0)}, "X=-0; M1000=+5", "M1000=-5", 2},
    {"STJ stores (0:2) by default", {Op("STJ", 1000)}, "J=+101; M1000=- 1 2 3 4 5", "M1000=+ 1 37 3 4 5", 2},
    {"STZ (0:5)", {Op("STZ", 1000)}, Cell1000, "M1000=+0", 2},
    {"STZ (0:0) makes the sign plus", {Op("STZ", 1000, 0, 0)}, Cell1000, "M1000=+ 1 2 3 4 5", 2},
    {"STZ (1:3)", {Op("STZ", 1000, 0, Fld(1, 3))}, Cell1000, "M1000=- 0 0 0 4 5", 2},
    {"MOVE 0 costs 1 cycle and moves nothing", {Op("MOVE", 1000, 0, 0)}, "I1=2000; M1000=+5", "I1=2000; M2000=+0", 1},
    {"MOVE 3", {Op("MOVE", 1000, 0, 3)}, "I1=2000; M1000=+1; M1001=-2; M1002=+3",
        "I1=2003; M2000=+1; M2001=-2; M2002=+3; M2003=+0", 7},
    {"MOVE onto the next cell repeats the first word", {Op("MOVE", 1000, 0, 3)},
        "I1=1001; M1000=-7; M1001=+1; M1002=+2", "I1=1004; M1001=-7; M1002=-7; M1003=-7", 7},
};
INSTANTIATE_TEST_SUITE_P(LoadsStores, Instructions, ::testing::ValuesIn(LoadsStores), TCaseName());

// A jump taken puts 101 into J, one not taken leaves the old 55. JOV and JNOV both turn overflow
// off, whichever way they go. The jump to -5 succeeds, as the target is not checked by the jump
// itself. A zero has no sign as an int, so the last argument of Op supplies the minus for ENTA -0.
// When indexing gives zero, as in 5 - 5, the instruction's own sign is used.
const InstructionCase JumpsAndTransfers[] = {
    {"JMP sets J to the next address", {Op("JMP", 200)}, "J=+55", "LC=200; J=+101", 1, 100},
    {"JSJ leaves J", {Op("JSJ", 200)}, "J=+55", "LC=200; J=+55", 1, 100},
    {"JOV with overflow jumps and clears it", {Op("JOV", 200)}, "OV=1", "LC=200; J=+101; OV=0", 1, 100},
    {"JOV without overflow falls through", {Op("JOV", 200)}, "OV=0; J=+55", "LC=101; J=+55", 1, 100},
    {"JNOV with overflow falls through and clears it", {Op("JNOV", 200)}, "OV=1; J=+55", "LC=101; J=+55; OV=0", 1, 100},
    {"JNOV without overflow jumps", {Op("JNOV", 200)}, "OV=0", "LC=200; J=+101", 1, 100},
    {"JMP to a negative address", {Op("JMP", -5)}, "", "LC=-5; J=+101", 1, 100},
    {"JBUS of a ready device falls through", {Op("JBUS", 200, 0, 18)}, "J=+55", "LC=101; J=+55", 1, 100},
    {"JRED of a ready device jumps", {Op("JRED", 200, 0, 18)}, "", "LC=200; J=+101", 1, 100},
    {"INCA to zero keeps the sign", {Op("INCA", 5)}, "A=-5", "A=-0; OV=0", 1},
    {"DECA to zero keeps the sign", {Op("DECA", 5)}, "A=+5", "A=+0", 1},
    {"INCA past 2^30 - 1 overflows", {Op("INCA", 1)}, "A=+1073741823", "A=+0; OV=1", 1},
    {"DECA past -(2^30 - 1) overflows", {Op("DECA", 2)}, "A=-1073741823", "A=-1; OV=1", 1},
    {"INCX of a negative address", {Op("INCX", -3)}, "X=+1", "X=-2", 1},
    {"INC2 from -1 by 2", {Op("INC2", 2)}, "I2=-1", "I2=+1", 1},
    {"DEC6 to -4095", {Op("DEC6", 4095)}, "I6=+0", "I6=-4095", 1},
    {"ENTA -0 gives -0", {Op("ENTA", 0, 0, -1, true)}, "A=+5", "A=-0", 1},
    {"ENTA +0 gives +0", {Op("ENTA", 0)}, "A=-5", "A=+0", 1},
    {"ENNA +0 gives -0", {Op("ENNA", 0)}, "A=+5", "A=-0", 1},
    {"ENNA -0 gives +0", {Op("ENNA", 0, 0, -1, true)}, "A=-5", "A=+0", 1},
    {"ENNX 7", {Op("ENNX", 7)}, "", "X=-7", 1},
    {"ENT1 indexed", {Op("ENT1", 5, 2)}, "I2=300", "I1=+305", 1},
    {"ENT3 indexed to zero takes the instruction's sign", {Op("ENT3", 5, 2)}, "I2=-5", "I3=+0", 1},
    {"ENN4 of -5", {Op("ENN4", -5)}, "", "I4=+5", 1},
    {"ENTX indexed by -0 takes the instruction's sign", {Op("ENTX", 0, 1)}, "I1=-0; X=-5", "X=+0", 1},
};
INSTANTIATE_TEST_SUITE_P(JumpsAndTransfers, Instructions, ::testing::ValuesIn(JumpsAndTransfers), TCaseName());

// Fields are compared as numbers, so +0 equals -0, and (0:1) sets -1 against +1. Several rows
// start with a different indicator to prove that the compare wrote it. Address -1 with F = 0 would
// fail if the cell were read. CMP2 (0:2) sees only the empty upper bytes of the index register, so
// its 66 in bytes 4 and 5 counts as 0.
const InstructionCase Compares[] = {
    {"CMPA +0 with -0 is equal", {Op("CMPA", 1000)}, "A=+0; CI=L; M1000=-0", "CI=E", 2},
    {"CMPA -0 with +0 in (1:5)", {Op("CMPA", 1000, 0, Fld(1, 5))}, "A=-0; CI=L; M1000=+0", "CI=E", 2},
    {"CMPA less", {Op("CMPA", 1000)}, "A=+5; M1000=+7", "CI=L", 2},
    {"CMPA greater with negatives", {Op("CMPA", 1000)}, "A=-5; M1000=-7", "CI=G", 2},
    {"CMPA of a field without the sign", {Op("CMPA", 1000, 0, Fld(1, 5))}, "A=-5; M1000=+3", "CI=G", 2},
    {"CMPA (0:1)", {Op("CMPA", 1000, 0, Fld(0, 1))}, "A=- 1 0 0 0 0; M1000=+ 1 0 0 0 0", "CI=L", 2},
    {"CMPA with F = 0 is equal without reading the cell", {Op("CMPA", -1, 0, 0)}, "CI=L", "CI=E", 2},
    {"CMPA of zeros is equal in any field", {Op("CMPA", 1000, 0, 7)}, "A=-0; CI=G; M1000=+0", "CI=E", 2},
    {"CMP1 (4:5)", {Op("CMP1", 1000, 0, Fld(4, 5))}, "I1=+66; M1000=- 9 9 9 1 2", "CI=E", 2},
    {"CMP2 (0:2) reads the index register's zero bytes", {Op("CMP2", 1000, 0, Fld(0, 2))}, "I2=+66; M1000=+ 0 1 9 9 9",
        "CI=L", 2},
    {"CMP3 less than zero", {Op("CMP3", 1000)}, "I3=-1; M1000=+0", "CI=L", 2},
    {"CMPX greater", {Op("CMPX", 1000)}, "X=+1; M1000=-0", "CI=G", 2},
};
INSTANTIATE_TEST_SUITE_P(Compares, Instructions, ::testing::ValuesIn(Compares), TCaseName());

// Byte 1 is the exponent plus 32 and the other four are the fraction: 33 1 32 is (1 + 32/64) =
// 1.5. An exponent out of range wraps by 64: multiplying 63 1 by itself needs 93, stored as 29
// with overflow on. 2^30 - 1 has five full bytes, so FLOT rounds it to 64^5, written 38 1. FIX
// rounds halves to even and can reach 2^30 - 64. FADD and FLOT turn an old overflow off, whereas
// FCMP and FIX leave it.
const InstructionCase Floats[] = {
    {"FADD 1.0 + 1.0", {Op("FADD", 1000)}, "A=+ 33 1 0 0 0; M1000=+ 33 1 0 0 0; OV=1", "A=+ 33 2 0 0 0; OV=0", 4},
    {"FSUB of equal values gives the zero form", {Op("FSUB", 1000)}, "A=+ 33 3 0 0 0; M1000=+ 33 3 0 0 0",
        "A=+ 33 0 0 0 0; OV=0", 4},
    {"FMUL 1.5 by -2.0", {Op("FMUL", 1000)}, "A=+ 33 1 32 0 0; M1000=- 33 2 0 0 0", "A=- 33 3 0 0 0", 9},
    {"FMUL beyond the largest exponent wraps it", {Op("FMUL", 1000)}, "A=+ 63 1 0 0 0; M1000=+ 63 1 0 0 0",
        "A=+ 29 1 0 0 0; OV=1", 9},
    {"FMUL below the smallest exponent", {Op("FMUL", 1000)}, "A=+ 1 1 0 0 0; M1000=- 1 1 0 0 0", "A=- 33 1 0 0 0; OV=1",
        9},
    {"FDIV 1.0 by 0.5", {Op("FDIV", 1000)}, "A=+ 33 1 0 0 0; M1000=+ 32 32 0 0 0", "A=+ 33 2 0 0 0; OV=0", 11},
    {"FDIV by +0", {Op("FDIV", 1000)}, "A=+ 33 1 0 0 0; M1000=+0", "A=- 63 63 63 63 63; OV=1", 11},
    {"FDIV by -0", {Op("FDIV", 1000)}, "A=+ 33 1 0 0 0; M1000=-0", "A=- 63 63 63 63 63; OV=1", 11},
    {"FDIV by the zero form", {Op("FDIV", 1000)}, "A=+ 33 1 0 0 0; M1000=+ 33 0 0 0 0", "A=- 63 63 63 63 63; OV=1", 11},
    // Cell 0 holds the tolerance, so these run from cell 1.
    {"FCMP exact: 1.0 below 1.25", {Op("FCMP", 1000)}, "A=+ 33 1 0 0 0; M1000=+ 33 1 16 0 0; M0=+0; OV=1", "CI=L; OV=1",
        4, 1},
    {"FCMP within the tolerance in cell 0", {Op("FCMP", 1000)},
        "A=+ 33 1 0 0 0; M1000=+ 33 1 16 0 0; M0=+ 32 32 0 0 0; CI=L", "CI=E", 4, 1},
    {"FCMP greater", {Op("FCMP", 1000)}, "A=+ 33 2 0 0 0; M1000=+ 33 1 16 0 0; M0=+0", "CI=G", 4, 1},
    {"FLOT of -1", {Op("FLOT")}, "A=-1; OV=1", "A=- 33 1 0 0 0; OV=0", 3},
    {"FLOT of -0", {Op("FLOT")}, "A=-0", "A=+ 33 0 0 0 0", 3},
    {"FLOT rounds a 30-bit integer to the next power of 64", {Op("FLOT")}, "A=+1073741823", "A=+ 38 1 0 0 0; OV=0", 3},
    {"FIX of 2.5 rounds to even", {Op("FIX")}, "A=+ 33 2 32 0 0", "A=+2; OV=0", 3},
    {"FIX of 3.5 rounds to even", {Op("FIX")}, "A=+ 33 3 32 0 0", "A=+4", 3},
    {"FIX of -0.5 gives +0", {Op("FIX")}, "A=- 32 32 0 0 0", "A=+0", 3},
    {"FIX leaves an overflow on", {Op("FIX")}, "A=+ 33 2 32 0 0; OV=1", "A=+2; OV=1", 3},
    {"FIX of the largest that fits", {Op("FIX")}, "A=- 37 63 63 63 63", "A=-1073741760; OV=0", 3},
    {"FIX of 2^30 overflows", {Op("FIX")}, "A=+ 38 1 0 0 0", "A=- 63 63 63 63 63; OV=1", 3},
};
INSTANTIATE_TEST_SUITE_P(Floats, Instructions, ::testing::ValuesIn(Floats), TCaseName());

} // namespace
