// Instructions that fail: the exact message, and what the failed step leaves:
// state msExecuting, the location counter on the instruction, no pass or
// cycle count for its cell, the cycles already charged kept.
#include "tests/machine/machine_fixture.h"
#include "model/MIXExceptions.h"
#include "tests/support/core/CaseName.h"
#include <ostream>

namespace {

// Runs programs whose last word must fail and checks both the thrown text and the state left
// behind. One parameterized test serves the three tables: it loads the program, applies the Before
// items, steps through the leading words and then expects the next step to throw. The leading
// words run straight to the last one, so its address equals the number of completed instructions.
struct ErrorCase {
    const char* What;
    std::vector<std::uint32_t> Program; // the last word fails
    const char* Before;
    const char* Message;
    int Cycles;             // counted in the failed step
    const char* After = ""; // state items left by the failure
};

// GoogleTest prints a failing parameter through this operator; without it the struct would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.What; }

class InstructionErrors : public MachineTest, public ::testing::WithParamInterface<ErrorCase> { };

TEST_P(InstructionErrors, EscapeTheStepWithTheirMessage)
{
    const ErrorCase& c = GetParam();
    machineWith(c.Program);
    set(c.Before);
    const int failing = static_cast<int>(c.Program.size()) - 1;
    step(failing);
    // The leading words cost cycles too: after OUT 1000(18) the total is no longer zero, so only
    // the difference belongs to the failing step.
    const std::int64_t cyclesBefore = machine.Cycles();
    try {
        machine.Step();
        // FAIL returns from the test at once, so the checks below run only after a caught error.
        FAIL() << "no error";
    } catch (const EMIXRTError& error) {
        EXPECT_EQ(std::string(error.what()), c.Message);
    }
    EXPECT_EQ(machine.State(), msExecuting);
    EXPECT_EQ(cpu().LC().Value(), failing);
    EXPECT_EQ(machine.Instructions(), failing);
    EXPECT_EQ(machine.Cycles() - cyclesBefore, c.Cycles);
    // The machine's total and the cell's own count part here: LDA 4000 adds 2 to the total but
    // leaves its cell at 0.
    EXPECT_EQ(machine.Memory().Cell(failing).PassCount(), 0);
    EXPECT_EQ(machine.Memory().Cell(failing).Cycles(), 0);
    EXPECT_TRUE(has(c.After));
}

// Index errors and indexed addresses out of range, such as 4000 + 100 = 4100, fail before any time
// is charged. A bad address, field or variant fails after the charge. F = 7 reads as (0:7), since
// 7 = 8 * 0 + 7. The compare row needs A=1, because comparing two zeros succeeds whatever the
// field.
const ErrorCase Decoding[] = {
    // The line as the listing numbers it: the word of source index 1 is line 2.
    {"index 7 names the source line", {Op("NOP"), Op("NOP", 0, 7)}, "", "Invalid index (7) from source line 2", 0},
    {"index 63", {Op("LDA", 0, 63)}, "", "Invalid index (63) from source line 1", 0},
    {"indexed address above 4095", {Op("LDA", 4000, 1)}, "I1=100",
        "Address M (after indexing) will not fit into two bytes: 4100", 0},
    {"indexed address below -4095", {Op("LDA", -4095, 6)}, "I6=-1",
        "Address M (after indexing) will not fit into two bytes: -4096", 0},
    {"address outside memory", {Op("LDA", 4000)}, "", "4000 is not a valid address", 2},
    {"negative address", {Op("STA", -1)}, "", "-1 is not a valid address", 2},
    {"invalid field of a load", {Op("LDA", 1000, 0, Fld(0, 6))}, "", "(0:6) is not a valid field", 2},
    {"invalid field of a store", {Op("ST2", 1000, 0, Fld(3, 2))}, "", "(3:2) is not a valid field", 2},
    {"invalid field of a compare", {Op("CMPA", 1000, 0, 7)}, "A=1", "(0:7) is not a valid field", 2},
    {"C 5 with F 3 takes NUM's time", {Op("NUM", 0, 0, 3)}, "", "Invalid field for instruction 5: 3", 10},
    {"C 5 with F 8", {Op("NUM", 0, 0, 8)}, "", "Invalid field for instruction 5: 8", 10},
    {"shift by a negative count", {Op("SLA", -1, 0, 9)}, "", "M must be non-negative for shift operations", 2},
    {"shift variant 8", {Op("SLA", 1, 0, 8)}, "", "Invalid field for instruction 6: 8", 2},
    {"C 39 with F 12 takes JMP's time", {Op("JMP", 0, 0, 12)}, "", "Invalid field for instruction 39: 12", 1},
    {"register jump variant 8", {Op("JAN", 0, 0, 8)}, "", "Invalid field for instruction 40: 8", 1},
    {"address transfer variant 4", {Op("INC1", 0, 0, 4)}, "", "Invalid field for instruction 49: 4", 1},
};
INSTANTIATE_TEST_SUITE_P(Decoding, InstructionErrors, ::testing::ValuesIn(Decoding), TCaseName());

// The register is changed before the error: 4095 + 1 = 4096 has nothing in its low two bytes, so
// I1 becomes +0. MOVE keeps the words already written to 3998 and 3999 but leaves I1 at its old
// value and charges nothing.
const ErrorCase Registers[] = {
    {"INC1 to 4096 clears bytes 1 to 3", {Op("INC1", 1)}, "I1=4095", "4096 will not fit in a MIXIndex", 1, "I1=+0"},
    {"DEC1 to -4096 keeps the sign", {Op("DEC1", 1)}, "I1=-4095", "-4096 will not fit in a MIXIndex", 1, "I1=-0"},
    {"LD2 of a word beyond two bytes", {Op("LD2", 1000)}, "M1000=- 1 2 3 4 5", "-17314053 will not fit in a MIXIndex",
        2, "I2=- 0 0 0 4 5"},
    {"MOVE stops at the end of memory", {Op("MOVE", 1000, 0, 3)}, "I1=3998; M1000=+1; M1001=+2; M1002=+3",
        "4000 is not a valid address", 0, "I1=3998; M3998=+1; M3999=+2"},
};
INSTANTIATE_TEST_SUITE_P(Registers, InstructionErrors, ::testing::ValuesIn(Registers), TCaseName());

// The printer's buffer is 24 words, so OUT 1000 locks 1000 to 1023 and OUT 3990 runs into 4000.
// MOVE writes 999 before it meets the locked 1000. In the last row IN locks cell 1, the very next
// instruction.
const ErrorCase Devices[] = {
    {"IN from unit 5", {Op("IN", 1000, 0, 5)}, "", "5 is not an implemented device", 0},
    {"JBUS on unit 21", {Op("JBUS", 1000, 0, 21)}, "", "21 is not an implemented device", 1},
    {"OUT to the card reader", {Op("OUT", 1000, 0, 16)}, "", "Attempting to output to an input-only device: 16", 1},
    {"IOC 1 on the printer", {Op("IOC", 1, 0, 18)}, "", "IOC command 1 not supported for device 18", 1},
    {"OUT reading past the end of memory", {Op("OUT", 3990, 0, 18)}, "", "4000 is not a valid address", 1},
    {"a locked buffer refuses a load", {Op("OUT", 1000, 0, 18), Op("LDA", 1023)}, "",
        "Unable to read from locked memory cell #1023.\r\n\r\nIt is locked by device 18.", 2},
    {"a locked buffer refuses a store with the read error", {Op("IN", 1000, 0, 16), Op("STZ", 1000)}, "",
        "Unable to read from locked memory cell #1000.\r\n\r\nIt is locked by device 16.", 2},
    {"a locked buffer refuses MOVE's writes", {Op("IN", 1000, 0, 16), Op("MOVE", 2000, 0, 2)}, "I1=999",
        "Unable to write to locked memory cell #1000.\r\n\r\nIt is locked by device 16.", 0, "I1=999; M999=+0"},
    {"a locked cell cannot be executed", {Op("IN", 1, 0, 16), Op("NOP")}, "",
        "Unable to read from locked memory cell #1.\r\n\r\nIt is locked by device 16.", 0},
};
INSTANTIATE_TEST_SUITE_P(Devices, InstructionErrors, ::testing::ValuesIn(Devices), TCaseName());

} // namespace
