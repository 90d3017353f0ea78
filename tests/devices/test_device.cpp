/*
 * Checks the block devices, units 16 to 20, against a memory and a list of text lines that stands
 * for the cards, tape or paper. An operation moves its data at once, then keeps the device busy
 * for as many ticks as its block has words; a transfer also locks its block of cells until the
 * last tick. Input takes lines from the front of the medium and keeps them in an undo buffer, from
 * which a rewind restores them, while output appends lines. The shared fixture builds the devices,
 * and the parameterized suites run the same rules over each unit. A test that starts a second
 * operation on a device must first tick it ready.
 */
#include "devices/MIXDevice.h"

#include <gtest/gtest.h>

#include "model/MIXExceptions.h"
#include "model/MIXMemory.h"
#include "model/MIXWord.h"
#include "support/core/Words.h"
#include "tests/support/core/CaseName.h"

namespace {

const std::string Blank80(80, ' ');

// A memory and one device of the given unit with a vector-backed medium.
class DeviceTest : public ::testing::Test {
protected:
    TMIXMemory memory;
    // One medium serves the whole fixture and the device keeps a pointer to it, so a test with two
    // devices at once needs a second list for the other.
    TMIXStringList medium;

    // Replaces whatever the medium held, so each call starts from exactly the given lines. The
    // device comes back ready, with its medium attached.
    std::unique_ptr<TMIXDevice> Make(int unit, std::vector<std::string> lines = {})
    {
        auto device = std::make_unique<TMIXDevice>(memory, unit);
        medium.Assign(lines);
        device->SetData(&medium);
        return device;
    }

    // IN on an input unit, OUT on an output unit.
    static void Transfer(TMIXDevice& device, int address)
    {
        if (device.IsInput())
            device.Input(address);
        else
            device.Output(address);
    }

    static void TickReady(TMIXDevice& device)
    {
        // An operation sets the busy count to the block size, so this many ticks finish one that
        // has just started. Extra ticks on a ready device do nothing.
        for (int i = 0; i < device.BlockSize(); ++i)
            device.Tick();
    }

    // The five bytes of a cell as characters codes, sign apart.
    std::vector<int> Bytes(int address)
    {
        // Peek ignores locks, so a block can be inspected while its device is still busy;
        // Cell().Word() would throw there.
        const TMIXWord& w = memory.Peek(address);
        std::vector<int> bytes;
        for (int b = 1; b <= 5; ++b)
            bytes.push_back(w.GetField(b, b));
        return bytes;
    }

    // Field 0:5 includes the sign, so a negative value is stored as minus. The cell must not be
    // locked.
    void Put(int address, int value) { memory.Cell(address).Word().SetField(0, 5, value); }

    int LockedCells()
    {
        int n = 0;
        // LockedBy gives the unit that holds the cell, or -1 for a free one. The scan covers all
        // 4000 cells, so a lock outside the expected block shows up too.
        for (int a = 0; a < 4000; ++a)
            n += memory.Cell(a).LockedBy() != -1 ? 1 : 0;
        return n;
    }
};

} // namespace

// ---- Behaviour every unit shares -------------------------------------------

struct UnitInfo {
    int unit;
    // Words in one block, and also the ticks that one operation takes.
    int blockSize;
    // Input units have an undo buffer and output units have none.
    bool input;
};

void PrintTo(const UnitInfo& c, std::ostream* os) { *os << "Unit" << c.unit; }

class EveryUnit : public DeviceTest, public ::testing::WithParamInterface<UnitInfo> { };

TEST_P(EveryUnit, StartsReadyWithItsBlockSizeAndNoMedium)
{
    const UnitInfo info = GetParam();
    // Built directly, not with Make, because the test needs a device without a medium.
    TMIXDevice device(memory, info.unit);
    EXPECT_EQ(device.UnitNumber(), info.unit);
    EXPECT_EQ(device.BlockSize(), info.blockSize);
    EXPECT_EQ(device.BusyCount(), 0);
    EXPECT_EQ(device.LockedAddress(), -1);
    EXPECT_EQ(device.UndoBuffer() != nullptr, info.input);
    EXPECT_EQ(device.Data(), nullptr);
    EXPECT_FALSE(device.HasUndo());
}

TEST_P(EveryUnit, RefusesEveryOperationWithoutMedium)
{
    TMIXDevice device(memory, GetParam().unit);
    const std::string expected = "Data object not set for device " + std::to_string(GetParam().unit);
    // Even asking whether the device is ready needs a medium. ResetData below is the exception and
    // simply does nothing.
    EXPECT_EQ(ErrorOf([&] { device.IsReady(); }), expected);
    EXPECT_EQ(ErrorOf([&] { device.Input(0); }), expected);
    EXPECT_EQ(ErrorOf([&] { device.Output(0); }), expected);
    EXPECT_EQ(ErrorOf([&] { device.Control(0); }), expected);
    EXPECT_EQ(LockedCells(), 0);
    device.ResetData(); // nothing attached, nothing to reset
}

TEST_P(EveryUnit, TransferLocksItsBlockUntilTheLastTick)
{
    const UnitInfo info = GetParam();
    auto device = Make(info.unit, {"CARD"});
    // For unit 16 this is 3984, so the block covers 3984 to 3999.
    const int start = 4000 - info.blockSize; // a block ending at 3999 is valid
    Transfer(*device, start);

    EXPECT_FALSE(device->IsReady());
    EXPECT_EQ(device->LockedAddress(), start);
    EXPECT_EQ(LockedCells(), info.blockSize);
    EXPECT_EQ(memory.Cell(start).LockedBy(), info.unit);
    EXPECT_EQ(memory.Cell(3999).LockedBy(), info.unit);
    EXPECT_EQ(memory.Cell(start - 1).LockedBy(), -1);

    // Stops one tick short, at a busy count of 1, to show that the whole block is still locked
    // then. The locks go together at the last tick, not cell by cell.
    for (int t = 1; t < info.blockSize; ++t) {
        device->Tick();
        ASSERT_EQ(device->BusyCount(), info.blockSize - t);
    }
    EXPECT_EQ(ErrorOf([&] { memory.Cell(3999).Word(); }),
        "Unable to read from locked memory cell #3999.\r\n\r\nIt is locked by device " + std::to_string(info.unit) +
            ".");

    device->Tick();
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(device->LockedAddress(), -1);
    EXPECT_EQ(LockedCells(), 0);
    device->Tick(); // a ready device stays ready
    EXPECT_EQ(device->BusyCount(), 0);
}

TEST_P(EveryUnit, RefusesEveryOperationWhileBusy)
{
    const UnitInfo info = GetParam();
    auto device = Make(info.unit);
    Transfer(*device, 100);
    device->Tick();
    // The busy check comes before the checks of direction and command: an output unit also answers
    // Input this way, and the punch, which has no control command at all, answers Control this
    // way.
    EXPECT_EQ(ErrorOf([&] { device->Input(200); }), "Internal Error: Device Input called before device was ready");
    EXPECT_EQ(ErrorOf([&] { device->Output(200); }), "Internal Error: Device Output called before device was ready");
    EXPECT_EQ(ErrorOf([&] { device->Control(0); }), "Internal Error: Device IOC called before device was ready");
    // A refused call neither restarts the count nor adds to it: with one tick taken, unit 16 still
    // has 15 to go.
    EXPECT_EQ(device->BusyCount(), info.blockSize - 1);
    EXPECT_EQ(memory.Cell(200).LockedBy(), -1);
}

TEST_P(EveryUnit, RefusesTheWrongDirection)
{
    const UnitInfo info = GetParam();
    auto device = Make(info.unit, {"LINE"});
    const std::string n = std::to_string(info.unit);
    if (info.input) {
        EXPECT_EQ(ErrorOf([&] { device->Output(0); }), "Attempting to output to an input-only device: " + n);
    } else {
        EXPECT_EQ(ErrorOf([&] { device->Input(0); }), "Attempting to get input from an output-only device: " + n);
    }
    // The direction is checked before anything is locked or taken from the medium, so the refusal
    // leaves no trace.
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(LockedCells(), 0);
    EXPECT_EQ(medium.Lines(), std::vector<std::string>{"LINE"});
}

TEST_P(EveryUnit, BlockRunningPastMemoryFailsAndLeavesTheDeviceReady)
{
    const UnitInfo info = GetParam();
    auto device = Make(info.unit, {"ABCDE"});
    // One cell too far: for unit 16 the block would be 3985 to 4000. The failure comes at the last
    // word, after the words before it were handled.
    const int start = 4001 - info.blockSize;
    EXPECT_EQ(ErrorOf([&] { Transfer(*device, start); }), "4000 is not a valid address");
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(LockedCells(), 0);
    if (info.input) {
        EXPECT_EQ(Bytes(start), (std::vector<int>{1, 2, 3, 4, 5})); // cells before the failure keep theirs
    } else {
        EXPECT_EQ(medium.Lines(), std::vector<std::string>{"ABCDE"}); // nothing appended
    }
}

TEST_P(EveryUnit, InitMakesReadyAndKeepsTheMedium)
{
    const UnitInfo info = GetParam();
    auto device = Make(info.unit, {"X"});
    Transfer(*device, 0);
    // Taken after the transfer: an input unit has already used up its line and an output unit has
    // added one. Init must keep that state, not go back to the lines given to Make.
    const auto lines = medium.Lines();
    device->Init();
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(device->LockedAddress(), -1);
    EXPECT_EQ(medium.Lines(), lines);
}

INSTANTIATE_TEST_SUITE_P(Units, EveryUnit,
    ::testing::Values(UnitInfo{16, 16, true}, UnitInfo{17, 16, false}, UnitInfo{18, 24, false}, UnitInfo{19, 14, true},
        UnitInfo{20, 14, true}),
    [](const auto& info) { return "Unit" + std::to_string(info.param.unit); });

TEST_F(DeviceTest, RefusesUnitsOutsideTheFive)
{
    // 15 and 21 are the nearest numbers on either side of the valid range 16 to 20.
    for (int unit : {-1, 0, 15, 21})
        EXPECT_EQ(
            ErrorOf([&] { TMIXDevice device(memory, unit); }), std::to_string(unit) + " is not a valid MIX device");
}

// ---- Input units ------------------------------------------------------------

class InputUnit : public DeviceTest, public ::testing::WithParamInterface<int> { };

TEST_P(InputUnit, ReadsOneLineIntoAPlusWordsBlock)
{
    auto device = Make(GetParam(), {"hello", "NEXT"});
    // Filling with -1 shows that the read overwrites old values and signs. It also covers the cell
    // just past the largest block, number 16, which must keep its -1.
    for (int a = 0; a < 20; ++a)
        Put(a, -1);
    device->Input(0);

    // Lower case is read as upper case: H is 8, E is 5, L is 13 and O is 16. The undo buffer keeps
    // the line as it was typed.
    EXPECT_EQ(Bytes(0), (std::vector<int>{8, 5, 13, 13, 16}));
    for (int a = 0; a < device->BlockSize(); ++a) {
        EXPECT_EQ(memory.Peek(a).GetField(0, 0), 1) << "cell " << a;
        if (a > 0) {
            EXPECT_EQ(memory.Peek(a).Value(), 0) << "cell " << a;
        }
    }
    EXPECT_EQ(memory.Peek(device->BlockSize()).Value(), -1); // past the block
    EXPECT_EQ(medium.Lines(), std::vector<std::string>{"NEXT"});
    EXPECT_EQ(device->UndoBuffer()->Lines(), std::vector<std::string>{"hello"});
}

TEST_P(InputUnit, ExhaustedMediumReadsABlankRecord)
{
    auto device = Make(GetParam());
    // An old value inside the block, to show that a blank record is really written and the cells
    // are not just left alone.
    Put(3, 12345);
    device->Input(0);
    for (int a = 0; a < device->BlockSize(); ++a)
        EXPECT_EQ(memory.Peek(a).Value(), 0);
    // The blank record came from no line, so there is nothing for a rewind to give back.
    EXPECT_EQ(device->UndoBuffer()->Count(), 0);
    EXPECT_FALSE(device->HasUndo());
}

// Only reads from an exhausted medium count, a rewind gives the lines back
// without undoing the count, and Init starts it again.
TEST_P(InputUnit, CountsTheBlankRecordsReadPastTheEnd)
{
    auto device = Make(GetParam(), {"ONE"});
    const auto read = [&] {
        device->Input(0);
        TickReady(*device);
    };
    read();
    EXPECT_EQ(device->BlankReads(), 0);
    read();
    read();
    EXPECT_EQ(device->BlankReads(), 2);
    // Called directly, Rewind leaves the device ready, so the next read needs no ticks in between.
    // The same rewind through Control(0) keeps it busy for a block's time.
    device->Rewind();
    read();
    EXPECT_EQ(device->BlankReads(), 2);
    read();
    EXPECT_EQ(device->BlankReads(), 3);
    device->Init();
    EXPECT_EQ(device->BlankReads(), 0);
}

TEST_P(InputUnit, RewindAndResetDataPutTheReadLinesBackInOrder)
{
    for (bool byControl : {true, false}) {
        auto device = Make(GetParam(), {"ONE", "TWO", "THREE", "FOUR"});
        // Three of the four lines are read, so the undo buffer must go back in front of FOUR,
        // oldest line first.
        for (int i = 0; i < 3; ++i) {
            device->Input(0);
            TickReady(*device);
        }
        EXPECT_TRUE(device->HasUndo());
        if (byControl) {
            device->Control(0);
            // The rewind takes time like a transfer, but moves no words and so locks no cells.
            EXPECT_EQ(device->BusyCount(), device->BlockSize());
            EXPECT_EQ(LockedCells(), 0);
        } else {
            device->ResetData();
            EXPECT_TRUE(device->IsReady());
        }
        EXPECT_EQ(medium.Lines(), (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR"}));
        EXPECT_EQ(device->UndoBuffer()->Count(), 0);
    }
}

TEST_P(InputUnit, ResetDataLeavesAnUntouchedMediumAlone)
{
    auto device = Make(GetParam(), {"A", "B"});
    // On an input unit this only returns lines that were read. On an output unit the same call
    // empties the medium.
    device->ResetData();
    EXPECT_EQ(medium.Lines(), (std::vector<std::string>{"A", "B"}));
}

TEST_P(InputUnit, RefusesControlOtherThanRewind)
{
    auto device = Make(GetParam());
    for (int m : {1, -1, 100})
        EXPECT_EQ(ErrorOf([&] { device->Control(m); }),
            "IOC command " + std::to_string(m) + " not supported for device " + std::to_string(GetParam()));
    EXPECT_TRUE(device->IsReady());
}

INSTANTIATE_TEST_SUITE_P(Units, InputUnit, ::testing::Values(16, 19, 20), TCaseName());

struct CardCase {
    const char* name;
    std::string line;
    // Only the cells listed here are checked; the rest of the block is not.
    std::vector<std::vector<int>> words; // bytes of the first cells
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardText : public DeviceTest, public ::testing::WithParamInterface<CardCase> { };

TEST_P(CardText, IsPreparedAndCodedAsTheMachineSeesIt)
{
    auto device = Make(16, {GetParam().line});
    device->Input(0);
    for (size_t i = 0; i < GetParam().words.size(); ++i)
        EXPECT_EQ(Bytes(static_cast<int>(i)), GetParam().words[i]) << "cell " << i;
}

// Digits have codes 30 to 39, so the 2 in "lda 2" is 32. The tab moves B to position 12 counted
// from zero, and 12 = 2 * 5 + 2 makes it the third byte of cell 2. The escapes \xA2 and \xAC are
// one byte each and give one code each, 60 and 62.
INSTANTIATE_TEST_SUITE_P(Cards, CardText,
    ::testing::Values(CardCase{"LowerCaseUp", "lda 2", {{13, 4, 1, 0, 32}}},
        CardCase{"TabToColumn12", "a\tb", {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 0, 0}}},
        CardCase{"Punctuation", ".,()+-*/=$", {{40, 41, 42, 43, 44}, {45, 46, 47, 48, 49}}},
        CardCase{"HighCodes", std::string("'\"%&#") + "\xA2!\xAC?~", {{55, 56, 57, 58, 59}, {60, 61, 62, 63, 10}}},
        CardCase{"Stroke", "|_", {{20, 21, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, OverlongCardKeepsItsFirst80Characters)
{
    std::string card;
    for (int i = 0; i < 100; ++i)
        card += static_cast<char>('A' + i % 9); // codes 1 to 9
    auto device = Make(16, {card});
    // The first cell after the 16 of the block: the 20 surplus characters must not spill into it.
    Put(16, 777);
    device->Input(0);
    EXPECT_EQ(Bytes(0), (std::vector<int>{1, 2, 3, 4, 5}));
    // Character i has code i % 9 + 1, so positions 75 to 79, counted from zero, give 4 to 8.
    EXPECT_EQ(Bytes(15), (std::vector<int>{4, 5, 6, 7, 8})); // characters 76 to 80
    EXPECT_EQ(memory.Peek(16).Value(), 777);
}

TEST_F(DeviceTest, ForeignCharacterBeyondTheRecordStillFailsTheRead)
{
    std::string card(100, 'A');
    // Position 89 lies beyond the 80 characters that are stored, yet the whole line is checked
    // first. The read therefore fails before it writes a cell, and cell 0 keeps its 5.
    card[89] = '[';
    auto device = Make(16, {card, "NEXT"});
    Put(0, 5);
    EXPECT_EQ(ErrorOf([&] { device->Input(0); }), "[ is not in the MIX character set");
    EXPECT_EQ(memory.Peek(0).Value(), 5);
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(LockedCells(), 0);
    // The card has left the medium but a rewind brings it back.
    EXPECT_EQ(medium.Lines(), std::vector<std::string>{"NEXT"});
    device->Control(0);
    EXPECT_EQ(medium.Lines(), (std::vector<std::string>{card, "NEXT"}));
}

TEST_F(DeviceTest, ReadIntoACellLockedByAnotherDeviceFailsPartWay)
{
    auto printer = std::make_unique<TMIXDevice>(memory, 18);
    // The printer gets its own list because Make fills the shared medium for the reader.
    TMIXStringList paper;
    printer->SetData(&paper);
    printer->Output(5); // locks 5 to 28
    auto reader = Make(16, {"ABCDEFGHIJKLMNOPQRSTUVWXY"});
    EXPECT_EQ(ErrorOf([&] { reader->Input(0); }),
        "Unable to write to locked memory cell #5.\r\n\r\nIt is locked by device 18.");
    // Cells 0 to 4 were written before cell 5 refused, and they keep their new contents.
    EXPECT_EQ(Bytes(4), (std::vector<int>{24, 25, 26, 27, 28})); // U V W X Y
    EXPECT_TRUE(reader->IsReady());
    // These are the printer's locks alone; the failed read added none.
    EXPECT_EQ(LockedCells(), 24);
}

TEST_F(DeviceTest, ReaderBlockAtTheTopOfMemoryLocksAgainstReads)
{
    auto device = Make(16, {"CARD"});
    device->Input(3984);
    EXPECT_EQ(Bytes(3984), (std::vector<int>{3, 1, 19, 4, 0}));
    // The cell is tried before each of the 16 ticks, so it must stay locked until the last one has
    // passed.
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(ErrorOf([&] { memory.Cell(3990).Word(); }),
            "Unable to read from locked memory cell #3990.\r\n\r\nIt is locked by device 16.")
            << "tick " << t;
        device->Tick();
    }
    EXPECT_NO_THROW(memory.Cell(3990).Word());
}

// ---- Output units -----------------------------------------------------------

TEST_F(DeviceTest, PrinterWritesA120CharacterLineOfZeroWords)
{
    auto device = Make(18, {"EARLIER"});
    device->Output(0);
    ASSERT_EQ(medium.Count(), 2);
    // 24 words of 5 bytes make 120 characters, and code 0 prints as a space. The new line goes
    // after those already there.
    EXPECT_EQ(medium.Line(1), std::string(120, ' '));
}

TEST_F(DeviceTest, PunchWritesCharactersIgnoringSigns)
{
    auto device = Make(17);
    // H E L L O, then minus 0 0 0 0 "9" (code 39), then "~" (code 10) at the end.
    Put(0, (((8 * 64 + 5) * 64 + 13) * 64 + 13) * 64 + 16);
    Put(1, -39);
    Put(15, 10);
    device->Output(0);
    ASSERT_EQ(medium.Count(), 1);
    // Word 1 prints as four spaces and a 9, its minus sign lost. Words 2 to 14 are zero and give
    // 13 * 5 = 65 spaces, and word 15 ends the 80 columns with "~".
    EXPECT_EQ(medium.Line(0), "HELLO    9" + std::string(65, ' ') + "    ~");
}

TEST_F(DeviceTest, OutputRoundTripsEveryCharacterCode)
{
    auto punch = Make(17);
    for (int i = 0; i < 16; ++i) {
        int value = 0;
        for (int k = 0; k < 5; ++k)
            value = value * 64 + (5 * i + k) % 64;
        Put(i, value);
    }
    punch->Output(0);
    TMIXStringList cards({medium.Line(0)});
    TMIXDevice reader(memory, 16);
    reader.SetData(&cards);
    // Reads to 100 because the punch still holds cells 0 to 15. The comparison uses Peek for the
    // same reason.
    reader.Input(100);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(memory.Peek(100 + i).Value(), memory.Peek(i).Value()) << "word " << i;
}

TEST_F(DeviceTest, PrinterFormFeedAppendsItsLineAndLocksNothing)
{
    auto device = Make(18, {"PAGE ONE"});
    device->Control(0);
    EXPECT_EQ(medium.Lines(), (std::vector<std::string>{"PAGE ONE", "{{{{{{{{{{ <Form Feed> }}}}}}}}}}"}));
    // Busy for a block's time although no memory is involved, hence no locked address.
    EXPECT_EQ(device->BusyCount(), 24);
    EXPECT_EQ(device->LockedAddress(), -1);
    EXPECT_EQ(LockedCells(), 0);
    TickReady(*device);
    EXPECT_TRUE(device->IsReady());
}

TEST_F(DeviceTest, UnsupportedControlOfOutputUnits)
{
    struct {
        int unit, m;
    } cases[] = {{18, 1}, {18, -3}, {17, 0}, {17, 1}};
    for (auto c : cases) {
        auto device = Make(c.unit, {"KEEP"});
        EXPECT_EQ(ErrorOf([&] { device->Control(c.m); }),
            "IOC command " + std::to_string(c.m) + " not supported for device " + std::to_string(c.unit));
        EXPECT_TRUE(device->IsReady());
        EXPECT_EQ(medium.Lines(), std::vector<std::string>{"KEEP"});
    }
}

TEST_F(DeviceTest, ResetDataEmptiesOutputMediaWithoutTouchingTheBusyState)
{
    for (int unit : {17, 18}) {
        auto device = Make(unit, {"OLD", "LINES"});
        device->Output(10);
        device->ResetData();
        EXPECT_EQ(medium.Count(), 0) << unit;
        // The reset clears the paper or cards, not the transfer under way: the device is still
        // busy and its cells are still locked.
        EXPECT_EQ(device->BusyCount(), device->BlockSize());
        EXPECT_EQ(memory.Cell(10).LockedBy(), unit);
        device->Init();
        // The next unit writes from the same cells of the same memory, so the locks must be gone
        // before the loop goes round.
        memory.SetLockedState(10, device->BlockSize(), -1);
    }
}

TEST_F(DeviceTest, RewindOfAnOutputUnitIsRefused)
{
    auto device = Make(18, {"LINE"});
    // Rewind works by returning lines from the undo buffer, which an output unit lacks.
    EXPECT_EQ(ErrorOf([&] { device->Rewind(); }), "Internal Error: Attempt to undo device input with no undo buffer");
    EXPECT_EQ(medium.Lines(), std::vector<std::string>{"LINE"});
}

TEST_F(DeviceTest, OutputStopsAtTheLineLimitKeepingEveryLineWritten)
{
    // OUT on the punch and the printer, and the printer's form feed: the line
    // that would pass the limit is refused, the device stays ready and unlocked.
    struct {
        int unit;
        bool formFeed;
    } cases[] = {{17, false}, {18, false}, {18, true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << (c.formFeed ? " form feed" : " OUT"));
        auto device = Make(c.unit, {"TYPED BEFORE"});
        // The limit counts the lines on the medium, including the one already there, so only two
        // writes fit.
        device->SetLineLimit(3);
        const auto write = [&] {
            if (c.formFeed)
                device->Control(0);
            else
                device->Output(0);
            TickReady(*device);
        };
        write();
        write();
        const std::vector<std::string> kept = medium.Lines();
        ASSERT_EQ(kept.size(), 3u);
        // The refusal is thrown before the ticks in the lambda, so the device is ready below
        // because it never became busy.
        EXPECT_EQ(ErrorOf(write), "Device " + std::to_string(c.unit) + " reached its output limit of 3 lines");
        EXPECT_EQ(medium.Lines(), kept);
        EXPECT_TRUE(device->IsReady());
        EXPECT_EQ(LockedCells(), 0);
        // Room made on the medium (the person cleared some lines): the OUT goes on.
        medium.RemoveFirst();
        // The limit is compared with the present number of lines, not with a total of lines
        // written: 2 remain, so one more fits.
        write();
        EXPECT_EQ(medium.Count(), 3);
    }
}

TEST_F(DeviceTest, LineLimitOfZeroOrLessSetsNone)
{
    auto device = Make(17, std::vector<std::string>(5, "CARD"));
    EXPECT_EQ(device->LineLimit(), 0);
    device->SetLineLimit(-7);
    // A negative limit is stored as 0, the same value as the default.
    EXPECT_EQ(device->LineLimit(), 0);
    device->Output(0);
    EXPECT_EQ(medium.Count(), 6);
}
