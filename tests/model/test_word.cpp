/*
 * Checks the MIX word, a sign and five six-bit bytes, and the index built on it: field reads and
 * stores, integer and floating-point values, change reports and error texts. Tables of cases feed
 * parameterised tests, and each case type has a PrintTo that gives it readable text. SetBytes
 * packs six numbers into a word and BytesOf reads them back through GetField, so a test can state
 * a whole word at once. Several tests look at the word after an exception as well, because some
 * refused stores still change it.
 */
#include "model/MIXExceptions.h"
#include "model/MIXIndex.h"
#include "model/MIXWord.h"
#include "support/core/Words.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Bytes = std::array<int, 6>; // sign (+1 / -1), then bytes 1 to 5

// "- 1 2 3 4 5", as a case's name shows a word.
std::string WordText(const Bytes& b)
{
    std::string text = b[0] < 0 ? "-" : "+";
    for (size_t i = 1; i < b.size(); ++i)
        text += ' ' + std::to_string(b[i]);
    return text;
}

// Returns the word so that a read can be chained to the call. Each byte must be 0 to 63, or its
// bits would spill into the next one.
TMIXWord& SetBytes(TMIXWord& w, Bytes b)
{
    std::uint32_t bits = b[0] < 0 ? TMIXWord::SignBit : 0;
    // Byte 1 is shifted by 24 bits and byte 5 by none, so bytes 0 0 0 1 1 become 64 + 1 = 65.
    for (int i = 1; i <= 5; ++i)
        bits |= static_cast<std::uint32_t>(b[i]) << (6 * (5 - i));
    w.SetBits(bits);
    return w;
}

// Field 0:0 reads as +1 or -1 whatever the bytes hold, so the result tells -0 from +0, which Value
// cannot.
Bytes BytesOf(const TMIXWord& w)
{
    return {w.GetField(0, 0), w.GetField(1, 1), w.GetField(2, 2), w.GetField(3, 3), w.GetField(4, 4), w.GetField(5, 5)};
}

// Counts OnChange calls of a word.
struct Watched {
    explicit Watched(TMIXWord& w)
    {
        // The handler keeps this object's address and replaces any earlier handler, so the object
        // must stay in place and outlive the word's last change.
        w.OnChange = [this](TMIXWord&) { ++changes; };
    }
    int changes = 0;
};

} // namespace

TEST(Word, NewWordIsPlusZero)
{
    TMIXWord w;
    EXPECT_EQ(w.Bits(), 0u);
    EXPECT_EQ(w.GetField(0, 0), 1);
    EXPECT_FALSE(w.OnChange);
}

struct GetCase {
    Bytes word;
    int L, R, expected;
};

void PrintTo(const GetCase& c, std::ostream* os) { *os << c.L << ':' << c.R << " of " << WordText(c.word); }

class WordGetField : public testing::TestWithParam<GetCase> { };

TEST_P(WordGetField, ReadsTheField)
{
    TMIXWord w;
    SetBytes(w, GetParam().word);
    EXPECT_EQ(w.GetField(GetParam().L, GetParam().R), GetParam().expected);
}

// Bytes are digits in base 64: field 4:5 of 1 2 3 4 5 is 4 * 64 + 5 = 261, and field 0:2 under a
// minus sign is -(64 + 2) = -66. Five bytes of 63 give 64^5 - 1 = 1073741823, the largest
// magnitude.
INSTANTIATE_TEST_SUITE_P(Fields, WordGetField,
    testing::Values(GetCase{{+1, 0, 0, 0, 0, 0}, 0, 0, 1}, GetCase{{-1, 0, 0, 0, 0, 0}, 0, 0, -1},
        GetCase{{-1, 0, 0, 0, 0, 0}, 0, 5, 0}, // -0 reads as 0
        GetCase{{-1, 0, 0, 0, 0, 7}, 0, 4, 0}, // sign with zero bytes: 0
        GetCase{{-1, 1, 2, 3, 4, 5}, 0, 5, -(((1 * 64 + 2) * 64 + 3) * 64 + 4) * 64 - 5},
        GetCase{{-1, 1, 2, 3, 4, 5}, 1, 5, (((1 * 64 + 2) * 64 + 3) * 64 + 4) * 64 + 5},
        GetCase{{-1, 1, 2, 3, 4, 5}, 0, 2, -(1 * 64 + 2)}, GetCase{{-1, 1, 2, 3, 4, 5}, 3, 3, 3},
        GetCase{{+1, 1, 2, 3, 4, 5}, 4, 5, 4 * 64 + 5}, GetCase{{+1, 63, 63, 63, 63, 63}, 0, 5, 1073741823},
        GetCase{{-1, 63, 63, 63, 63, 63}, 0, 5, -1073741823}),
    TCaseName());

struct SetCase {
    Bytes before;
    int L, R;
    // Wider than a word, so that cases can pass values of more than 30 bits.
    long long v;
    Bytes after;
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.v << " into " << c.L << ':' << c.R << " of " << WordText(c.before);
}

class WordSetField : public testing::TestWithParam<SetCase> { };

TEST_P(WordSetField, StoresTheField)
{
    TMIXWord w;
    SetBytes(w, GetParam().before);
    w.SetField(GetParam().L, GetParam().R, GetParam().v);
    EXPECT_EQ(BytesOf(w), GetParam().after);
}

// The sign changes only if the field starts at 0. 4161 is 1 * 4096 + 1 * 64 + 1, so two bytes keep
// 1 1; -100 is -(1 * 64 + 36), which stores minus, 1, 36. The lowest long long has no positive
// counterpart in its type, yet its low 30 bits must come out as zero with a minus sign.
INSTANTIATE_TEST_SUITE_P(Fields, WordSetField,
    testing::Values(SetCase{{-1, 1, 2, 3, 4, 5}, 0, 0, 0, {+1, 1, 2, 3, 4, 5}},
        SetCase{{+1, 1, 2, 3, 4, 5}, 0, 0, -5, {-1, 1, 2, 3, 4, 5}},
        SetCase{{-1, 1, 2, 3, 4, 5}, 1, 5, -7, {-1, 0, 0, 0, 0, 7}},   // only |v|, sign kept
        SetCase{{-1, 1, 2, 3, 4, 5}, 4, 5, 4161, {-1, 1, 2, 3, 1, 1}}, // high bits dropped
        SetCase{{+1, 9, 9, 9, 9, 9}, 0, 2, -100, {-1, 1, 36, 9, 9, 9}},
        SetCase{{-1, 9, 9, 9, 9, 9}, 0, 5, 1073741824, {+1, 0, 0, 0, 0, 0}},
        SetCase{{+1, 9, 9, 9, 9, 9}, 0, 5, -0x7FFFFFFFFFFFFFFFLL - 1, {-1, 0, 0, 0, 0, 0}},
        SetCase{{+1, 0, 0, 0, 0, 0}, 3, 3, -64 - 2, {+1, 0, 0, 2, 0, 0}}),
    TCaseName());

TEST(Word, ValueRoundTripsAndMinusZeroReadsZero)
{
    TMIXWord w;
    w.SetValue(-1073741823);
    EXPECT_EQ(w.Value(), -1073741823);
    SetBytes(w, {-1, 0, 0, 0, 0, 0});
    EXPECT_EQ(w.Value(), 0);
    EXPECT_TRUE(w.IsNegative());
}

TEST(Word, InvalidFieldsAreRefusedByName)
{
    TMIXWord w;
    SetBytes(w, {-1, 1, 2, 3, 4, 5});
    // Attached after SetBytes, so the set-up is not counted.
    Watched watch(w);
    struct Case {
        int L, R;
        const char* message;
    };
    // One case for each way to be wrong: ends reversed, right end past 5, left end below 0, and
    // both ends past 5.
    for (Case c : {Case{2, 1, "(2:1) is not a valid field"}, Case{0, 6, "(0:6) is not a valid field"},
             Case{-1, 3, "(-1:3) is not a valid field"}, Case{6, 6, "(6:6) is not a valid field"}}) {
        EXPECT_EQ(ErrorOf([&] { w.GetField(c.L, c.R); }), c.message);
        EXPECT_EQ(ErrorOf([&] { w.SetField(c.L, c.R, 1); }), c.message);
    }
    EXPECT_EQ(BytesOf(w), (Bytes{-1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(watch.changes, 0);
}

TEST(Word, ReportsOnlyRealChanges)
{
    TMIXWord w;
    Watched watch(w);
    TMIXWord* sender = nullptr;
    // Takes the place of the Watched handler but keeps its counter, and also records which word
    // reported.
    w.OnChange = [&](TMIXWord& s) {
        sender = &s;
        ++watch.changes;
    };
    w.SetValue(5);
    w.SetValue(5);
    EXPECT_EQ(watch.changes, 1);
    EXPECT_EQ(sender, &w);
    w.SetField(0, 0, 1); // already plus
    w.SetValue(0);
    w.SetField(0, 0, -1); // +0 to -0 is a change
    // The three changes are 0 to 5, 5 to 0 and +0 to -0. Storing 5 again and setting plus on a
    // plus word count for nothing.
    EXPECT_EQ(watch.changes, 3);
    TMIXWord equal;
    SetBytes(equal, {-1, 0, 0, 0, 0, 0});
    w.Assign(equal);
    EXPECT_EQ(watch.changes, 3);
}

TEST(Word, AssignCopiesBitsButNotTheHandler)
{
    TMIXWord source, target;
    int sourceChanges = 0, targetChanges = 0;
    source.OnChange = [&](TMIXWord&) { ++sourceChanges; };
    target.OnChange = [&](TMIXWord&) { ++targetChanges; };
    SetBytes(source, {-1, 0, 0, 0, 0, 0});
    target.Assign(source);
    EXPECT_TRUE(target.IsNegative());
    EXPECT_EQ(targetChanges, 1);
    target.SetValue(9);
    // The single report came from SetBytes; a write to the target must not reach the source's
    // handler.
    EXPECT_EQ(sourceChanges, 1);
    TMIXWord copy(source);
    EXPECT_FALSE(copy.OnChange);
    EXPECT_EQ(copy.Bits(), source.Bits());
}

struct IndexCase {
    long long v;
    std::string message; // empty: fits
    // The word expected afterwards, also when the store is refused: bytes 4 and 5 and the sign
    // stay written.
    Bytes after;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.v; }

class IndexStore : public testing::TestWithParam<IndexCase> { };

TEST_P(IndexStore, KeepsBytesOneToThreeClear)
{
    TMIXIndex i;
    TMIXWord& asWord = i; // the check holds through a plain word too
    EXPECT_EQ(
        ErrorOf([&] { asWord.SetValue(GetParam().v); }), GetParam().message.empty() ? NoError : GetParam().message);
    EXPECT_EQ(BytesOf(i), GetParam().after);
}

// Two bytes hold at most 63 * 64 + 63 = 4095. 4096 is a 1 in byte 3, so clearing leaves zero;
// -262145 is -(64^3 + 1), a 1 in byte 2 and a 1 in byte 5, so -1 remains.
INSTANTIATE_TEST_SUITE_P(Values, IndexStore,
    testing::Values(IndexCase{4095, "", {+1, 0, 0, 0, 63, 63}}, IndexCase{-4095, "", {-1, 0, 0, 0, 63, 63}},
        IndexCase{4096, "4096 will not fit in a MIXIndex", {+1, 0, 0, 0, 0, 0}},
        IndexCase{-262145, "-262145 will not fit in a MIXIndex", {-1, 0, 0, 0, 0, 1}},
        IndexCase{1073741824, "", {+1, 0, 0, 0, 0, 0}}),
    TCaseName()); // beyond 30 bits: dropped before the check

TEST(Index, FieldAndAssignAreCheckedAndReported)
{
    TMIXIndex i;
    Watched watch(i);
    // The message quotes the value passed in, 1, not the 4096 that a 1 in byte 3 is worth.
    EXPECT_EQ(ErrorOf([&] { i.SetField(3, 3, 1); }), "1 will not fit in a MIXIndex");
    EXPECT_EQ(watch.changes, 2); // the store, then the clearing
    EXPECT_EQ(i.Bits(), 0u);
    TMIXWord big;
    SetBytes(big, {-1, 0, 0, 1, 2, 3});
    // Bytes 1 2 3 at the low end are 4096 + 2 * 64 + 3 = 4227; clearing byte 3 leaves -131.
    EXPECT_EQ(ErrorOf([&] { i.Assign(big); }), "-4227 will not fit in a MIXIndex");
    EXPECT_EQ(BytesOf(i), (Bytes{-1, 0, 0, 0, 2, 3}));
    TMIXIndex copy(i);
    EXPECT_EQ(copy.Value(), i.Value());
}

TEST(Index, HasNoFloatingPointForm)
{
    TMIXIndex i;
    i.SetValue(7);
    TMIXWord& asWord = i;
    EXPECT_EQ(ErrorOf([&] { (void)asWord.AsDouble(); }), "Can't get MIXIndex as double");
    EXPECT_EQ(ErrorOf([&] { asWord.SetAsDouble(1.0); }), "Can't set MIXIndex as double");
    EXPECT_EQ(i.Value(), 7);
}

struct DoubleCase {
    double x;
    Bytes word;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.x; }

class WordDouble : public testing::TestWithParam<DoubleCase> { };

TEST_P(WordDouble, WritesAndReadsBack)
{
    TMIXWord w;
    // Starts with a minus sign and no zero byte, so anything SetAsDouble failed to overwrite would
    // show.
    SetBytes(w, {-1, 5, 5, 5, 5, 5});
    w.SetAsDouble(GetParam().x);
    EXPECT_EQ(BytesOf(w), GetParam().word);
    EXPECT_EQ(w.AsDouble(), GetParam().x);
}

// Byte 1 is the power of 64 plus 32, and bytes 2 to 5 are a fraction in base 64. 1.0 is 1/64 *
// 64^1, giving 33 and 1; 0.5 is 32/64 * 64^0, giving 32 and 32. Zero is stored with 33 in byte 1
// and an empty fraction.
INSTANTIATE_TEST_SUITE_P(Worked, WordDouble,
    testing::Values(DoubleCase{1.0, {+1, 33, 1, 0, 0, 0}}, DoubleCase{0.5, {+1, 32, 32, 0, 0, 0}},
        DoubleCase{64.0, {+1, 34, 1, 0, 0, 0}}, DoubleCase{-3.0, {-1, 33, 3, 0, 0, 0}},
        DoubleCase{0.0, {+1, 33, 0, 0, 0, 0}}, DoubleCase{4096.0, {+1, 35, 1, 0, 0, 0}},
        DoubleCase{1.0 / 4096, {+1, 31, 1, 0, 0, 0}}, DoubleCase{63.0 / 64, {+1, 32, 63, 0, 0, 0}},
        DoubleCase{-1.0 / 16777216, {-1, 29, 1, 0, 0, 0}}),
    TCaseName());

TEST(WordDoubleRead, ReadsNonNormalisedWords)
{
    TMIXWord w;
    EXPECT_EQ(SetBytes(w, {+1, 33, 1, 0, 0, 0}).AsDouble(), 1.0);
    // A leading zero byte is allowed when reading: 2/4096 * 64^2 is 2.
    EXPECT_EQ(SetBytes(w, {-1, 34, 0, 2, 0, 0}).AsDouble(), -2.0);
    EXPECT_EQ(SetBytes(w, {+1, 0, 0, 0, 0, 0}).AsDouble(), 0.0);
}

TEST(WordDoubleWrite, RoundingUpToAWholeRenormalises)
{
    TMIXWord w;
    // Just below 64: the fraction rounds to 2^24 / 2^24.
    w.SetAsDouble(64.0 - 1.0 / (1 << 22));
    // A fraction of 1 does not fit in four bytes, so it becomes 1/64 and byte 1 goes from 33 to
    // 34.
    EXPECT_EQ(BytesOf(w), (Bytes{+1, 34, 1, 0, 0, 0}));
    // Halves round to even.
    w.SetAsDouble(1.0 + 0.5 * 64 / 16777216); // half a unit above 1
    // With 33 in byte 1, a unit of byte 5 is worth 64 / 2^24. Half a unit goes to the even 0, and
    // one and a half go to the even 2.
    EXPECT_EQ(BytesOf(w), (Bytes{+1, 33, 1, 0, 0, 0}));
    w.SetAsDouble(1.0 + 1.5 * 64 / 16777216);
    EXPECT_EQ(BytesOf(w), (Bytes{+1, 33, 1, 0, 0, 2}));
}

TEST(WordDoubleWrite, RenormalisingPastTheTopExponentIsOutOfBounds)
{
    TMIXWord w;
    // Just under 64^31, which needs 31 + 32 = 63, the most byte 1 can hold. The fraction rounds up
    // to 1, and the carry makes that 64.
    double justBelow = std::ldexp(1.0, 6 * 31) * (1 - std::ldexp(1.0, -30));
    EXPECT_EQ(
        ErrorOf([&] { w.SetAsDouble(justBelow); }), "Exponent out of bounds: 64 Value: " + [&] {
            char b[40];
            std::snprintf(b, sizeof b, "%.15g", justBelow);
            return std::string(b);
        }());
    // The word is written despite the exception, with the low six bits of 64, which are 0, in byte
    // 1.
    EXPECT_EQ(BytesOf(w), (Bytes{+1, 0, 1, 0, 0, 0}));
}

TEST(WordDoubleWrite, ExponentOutOfBoundsKeepsWhatWasStored)
{
    TMIXWord w;
    Watched watch(w);
    EXPECT_EQ(ErrorOf([&] { w.SetAsDouble(1e60); }), "Exponent out of bounds: 66 Value: 1e+60");
    // 66 keeps its low six bits, 66 - 64 = 2; in the same way the -1 below leaves 63.
    EXPECT_EQ(w.GetField(1, 1), 2);
    EXPECT_FALSE(w.IsNegative());
    EXPECT_GE(w.GetField(2, 2), 1);
    EXPECT_EQ(watch.changes, 1);
    EXPECT_EQ(ErrorOf([&] { w.SetAsDouble(-1e-60); }), "Exponent out of bounds: -1 Value: 1e-60");
    EXPECT_EQ(w.GetField(1, 1), 63);
    EXPECT_TRUE(w.IsNegative());
}

TEST(WordDoubleWrite, NonFiniteValuesAreRefusedAndChangeNothing)
{
    TMIXWord w;
    w.SetValue(77);
    EXPECT_EQ(ErrorOf([&] { w.SetAsDouble(std::numeric_limits<double>::infinity()); }),
        "Fraction out of bounds: inf Value: inf");
    EXPECT_EQ(ErrorOf([&] { w.SetAsDouble(-std::numeric_limits<double>::infinity()); }),
        "Fraction out of bounds: -inf Value: inf");
    // For a NaN only the presence of an error is checked, not its wording.
    EXPECT_NE(ErrorOf([&] { w.SetAsDouble(std::numeric_limits<double>::quiet_NaN()); }), NoError);
    EXPECT_EQ(w.Value(), 77);
}

TEST(WordDoubleWrite, ReportsOnceAndOnlyOnChange)
{
    TMIXWord w;
    Watched watch(w);
    w.SetAsDouble(0.0);
    w.SetAsDouble(0.0);
    w.SetAsDouble(2.5);
    w.SetAsDouble(2.5);
    // The first 0.0 counts as a change because it puts 33 in byte 1, where a new word has 0; the
    // first 2.5 is the second change.
    EXPECT_EQ(watch.changes, 2);
}
