/*
 * Checks the memory cells through the changes they report. The fixture notes each report of its
 * memory as a pair of address and kind, and Taken hands over the list and empties it, so a test
 * calls it after its preparations to drop their reports. Locks run through most tests: a locked
 * cell refuses Word and Store, while Peek still reaches its word.
 */
#include "model/MIXExceptions.h"
#include "model/MIXMemory.h"
#include "support/core/Words.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Report = std::pair<int, TMIXChangeKind>;
using Reports = std::vector<Report>;

// The callback holds this and writes to reports, so it is set in the constructor body, when both
// members exist.
class MemoryTest : public testing::Test {
protected:
    MemoryTest()
    {
        memory.OnCellChange = [this](TMIXMemory& sender, int address, TMIXChangeKind kind) {
            EXPECT_EQ(&sender, &memory);
            reports.emplace_back(address, kind);
        };
    }

    // The reports since the last call.
    Reports Taken() { return std::exchange(reports, {}); }

    TMIXMemory memory;
    Reports reports;
};

} // namespace

// The first, a middle and the last of the 4000 cells; -1 stands for no lock and no source line.
TEST_F(MemoryTest, NewMemoryIsResetAndQuiet)
{
    for (int a : {0, 1999, 3999}) {
        TMIXMemoryCell& cell = memory.Cell(a);
        EXPECT_EQ(cell.Address(), a);
        EXPECT_EQ(cell.Word().Bits(), 0u);
        EXPECT_EQ(cell.LockedBy(), -1);
        EXPECT_EQ(cell.SourceLine(), -1);
        EXPECT_EQ(cell.PassCount(), 0);
        EXPECT_EQ(cell.Cycles(), 0);
        EXPECT_FALSE(cell.Breakpoint());
    }
    EXPECT_TRUE(Taken().empty());
}

TEST_F(MemoryTest, EveryKindIsReportedOnceAndOnlyOnChange)
{
    TMIXMemoryCell& cell = memory.Cell(17);
    // The second round sets the same values again, so only the lock, which goes to 16 and back to
    // -1, changes and reports.
    for (int round = 0; round < 2; ++round) {
        cell.Word().SetValue(5);
        cell.SetLockedBy(16);
        cell.SetLockedBy(-1);
        cell.SetSourceLine(3);
        cell.SetPassCount(1LL << 40); // counters are 64-bit
        cell.SetBreakpoint(true);
        cell.SetCycles(12);
        if (round == 0)
            EXPECT_EQ(Taken(),
                (Reports{{17, ckValue}, {17, ckLock}, {17, ckLock}, {17, ckSourceLine}, {17, ckPassCount},
                    {17, ckBreakpoint}, {17, ckCycles}}));
        else
            EXPECT_EQ(Taken(), (Reports{{17, ckLock}, {17, ckLock}})); // the lock went and came back
    }
    EXPECT_EQ(cell.PassCount(), 1LL << 40);
    TMIXWord same;
    same.SetValue(5);
    cell.Store(same);
    EXPECT_TRUE(Taken().empty());
}

// The reports show the order inside Reset. The lock goes first, and it has to come before the
// word, since changing the word of a locked cell raises.
TEST_F(MemoryTest, ResetReportsOnlyWhatChangedInOrderAndKeepsTheBreakpoint)
{
    TMIXMemoryCell& cell = memory.Cell(100);
    cell.SetBreakpoint(true);
    cell.SetLockedBy(18);
    cell.SetPassCount(2);
    cell.SetCycles(4);
    cell.SetSourceLine(7);
    // The call raises, but the word is -1 afterwards, which gives the coming Reset a value to
    // report.
    EXPECT_THROW(cell.Peek().SetValue(-1), EMIXRTError); // while locked the change stays
    (void)Taken();
    cell.Reset();
    EXPECT_EQ(
        Taken(), (Reports{{100, ckLock}, {100, ckPassCount}, {100, ckCycles}, {100, ckSourceLine}, {100, ckValue}}));
    EXPECT_TRUE(cell.Breakpoint());

    cell.SetCycles(1);
    // The value still compares as zero, yet the sign bit differs, so the reset below has to report
    // ckValue.
    cell.Word().SetField(0, 0, -1); // -0 is not +0
    (void)Taken();
    memory.Reset();
    EXPECT_EQ(Taken(), (Reports{{100, ckCycles}, {100, ckValue}}));
    EXPECT_TRUE(cell.Breakpoint());
    // Breakpoints outlive both kinds of Reset and go only by this separate call.
    memory.ClearBreakpoints();
    EXPECT_EQ(Taken(), (Reports{{100, ckBreakpoint}}));
}

// Cell itself works on a locked address; it is Word and Store that raise. The refused Store of 9
// leaves the word at 0 and reports nothing.
TEST_F(MemoryTest, LockedCellsRefuseReadsAndWrites)
{
    memory.SetLockedState(100, 1, 18);
    TMIXMemoryCell& cell = memory.Cell(100);
    EXPECT_EQ(ErrorOf([&] { cell.Word(); }),
        "Unable to read from locked memory cell #100.\r\n\r\nIt is locked by device 18.");
    TMIXWord w;
    w.SetValue(9);
    EXPECT_EQ(ErrorOf([&] { cell.Store(w); }),
        "Unable to write to locked memory cell #100.\r\n\r\nIt is locked by device 18.");
    (void)Taken();
    EXPECT_EQ(memory.Peek(100).Value(), 0);
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(cell.LockedBy(), 18);
}

// Unlike Store, a change through Peek is noticed only after it has happened: the word goes from 1
// to 2, the error is raised, and no report reaches the callback.
TEST_F(MemoryTest, ChangingALockedCellInPlaceKeepsTheChangeAndRaises)
{
    memory.Cell(5).Word().SetValue(1);
    memory.SetLockedState(5, 1, 20);
    (void)Taken();
    EXPECT_EQ(ErrorOf([&] { memory.Peek(5).SetValue(2); }), "Locked memory cell #5 changed");
    EXPECT_EQ(memory.Peek(5).Value(), 2);
    EXPECT_TRUE(Taken().empty());
}

// The count of word changes tells a reader that noted it whether the word
// changed meanwhile, also when it changed back, a locked cell's change
// included; no other change and no reset moves it back.
TEST_F(MemoryTest, WordChangesCountEveryRealChangeAndNeverGoBack)
{
    TMIXMemoryCell& cell = memory.Cell(40);
    // The later checks count from this value, so the test does not depend on where the counter
    // starts.
    const std::uint64_t noted = cell.WordChanges();
    cell.Word().SetValue(9);
    cell.Word().SetValue(0);
    cell.Word().SetValue(0); // no change
    cell.SetPassCount(3);
    cell.SetBreakpoint(true);
    // The two are 0 to 9 and 9 to 0; pass count and breakpoint are not changes of the word.
    EXPECT_EQ(cell.WordChanges(), noted + 2);
    memory.SetLockedState(40, 1, 18);
    (void)ErrorOf([&] { memory.Peek(40).SetValue(4); });
    EXPECT_EQ(cell.WordChanges(), noted + 3);
    memory.Reset(); // unlocks, and the word goes back to 0
    EXPECT_EQ(cell.WordChanges(), noted + 4);
}

// The block from 3984 with 16 cells ends exactly at 3999. Units 16 to 20 lock, -1 unlocks, and 15
// and 21 lie just outside.
TEST_F(MemoryTest, LockBlocksMustLieInMemoryWithAValidUnit)
{
    memory.SetLockedState(3984, 16, 16);
    EXPECT_EQ(memory.Cell(3983).LockedBy(), -1);
    for (int a = 3984; a < 4000; ++a)
        EXPECT_EQ(memory.Cell(a).LockedBy(), 16) << a;
    memory.SetLockedState(3984, 16, -1);
    EXPECT_EQ(memory.Cell(3999).LockedBy(), -1);
    (void)Taken();

    struct Case {
        int start, count, unit;
    };
    // Each case breaks one rule: 3985 + 16 runs one cell too far, -1 with 2 cells only starts
    // badly, and the last shows that unlocking checks its count too. 1 + 2147483647 overflows an
    // int, so the range cannot be checked by simply adding start and count.
    for (Case c : {Case{3985, 16, 16}, Case{0, 0, 16}, Case{0, 1, 15}, Case{0, 1, 21}, Case{-1, 2, 16},
             Case{4000, 1, 16}, Case{1, 2147483647, 16}, Case{0, -5, -1}}) {
        EXPECT_EQ(ErrorOf([&] { memory.SetLockedState(c.start, c.count, c.unit); }),
            "Internal Error: SetLockedState called with invalid parameters: " + std::to_string(c.start) + " " +
                std::to_string(c.count) + " " + std::to_string(c.unit));
    }
    // A refused call changes no cell, not even those of its block that do lie in memory.
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(memory.Cell(3999).LockedBy(), -1);
    EXPECT_EQ(memory.Cell(0).LockedBy(), -1);
}

// Looking up a bad address and constructing a cell with one raise different messages; only the
// second is marked as an internal error.
TEST_F(MemoryTest, AddressesOutsideMemoryAreRefused)
{
    for (int a : {-1, 4000}) {
        std::string expected = std::to_string(a) + " is not a valid address";
        EXPECT_EQ(ErrorOf([&] { memory.Cell(a); }), expected);
        EXPECT_EQ(ErrorOf([&] { memory.Peek(a); }), expected);
        EXPECT_EQ(
            ErrorOf([&] { TMIXMemoryCell cell(a); }), "Internal Error: Invalid cell number: " + std::to_string(a));
    }
}

// A cell works without a TMIXMemory and reports through its own OnReport; the second Store of -3
// changes nothing and stays silent.
TEST(MemoryCell, StandaloneCellReportsToItsOwnCallback)
{
    TMIXMemoryCell cell(3999);
    std::vector<TMIXChangeKind> kinds;
    cell.OnReport = [&](TMIXMemoryCell& sender, int address, TMIXChangeKind kind) {
        EXPECT_EQ(&sender, &cell);
        EXPECT_EQ(address, 3999);
        kinds.push_back(kind);
    };
    TMIXWord w;
    w.SetValue(-3);
    cell.Store(w);
    cell.Store(w);
    EXPECT_EQ(kinds, std::vector<TMIXChangeKind>{ckValue});
}
