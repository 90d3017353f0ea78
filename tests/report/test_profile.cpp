// The execution profile: the counts of a program whose analysis is known,
// the ten most expensive lines, and each format read back by a strict
// reader of that format.
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "model/Globals.h"
#include "report/MIXProfile.h"
#include "session/MIXSession.h"
#include "model/MIXProgram.h"
#include "support/core/ProfileReaders.h"
#include "support/core/Words.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Sums 1..N into A by a loop whose three-line body runs N times after a
// set-up of three lines that run once. Line 1 is a remark, line 2 an EQU,
// line 11 data that never runs, line 13 the generated line of the literal.
std::vector<std::string> SumProgram(int n)
{
    return {"* SUM OF 1 TO N", "N        EQU  " + std::to_string(n), "         ORIG 100",
        "START    ENTA 0",      // 4: set-up
        "         ENT1 N",      // 5: set-up
        "         LDX  =7=",    // 6: set-up, two cycles
        "LOOP     INCA 0,1",    // 7: body
        "         DEC1 1",      // 8: body
        "         J1P  LOOP",   // 9: body
        "         HLT",         // 10
        "TEXT     ALF \"A,B\"", // 11: a quote and a comma for the formats
        "         END  START"};
}

class ProfileTest : public testing::Test {
protected:
    // Assembles the lines, loads them and runs them to the HLT (or for at
    // most limit instructions); the profile of what ran.
    TMIXProfile Run(const std::vector<std::string>& lines, std::int64_t limit = 1'000'000)
    {
        session.OwnSource().Assign(lines);
        EXPECT_TRUE(session.Assemble());
        if (limit > 0)
            machine.RunSteps(limit);
        return Profile();
    }
    TMIXProfile Profile() const
    {
        return TMIXProfile::Build(assembler.Program(), machine.Memory(), machine.Instructions(), machine.Cycles());
    }

    TMIXSession session;
    TMIXAssembler& assembler = session.Assembler();
    TMIXMachine& machine = session.Machine();
};

class LoopAnalysis : public ProfileTest, public testing::WithParamInterface<int> { };

TEST_P(LoopAnalysis, BodyRunsNTimesSetUpOnceAndTotalsAreTheMachines)
{
    const int n = GetParam();
    const TMIXProfile profile = Run(SumProgram(n));
    ASSERT_EQ(machine.CPU().A().Value(), n * (n + 1) / 2);
    const auto& rows = profile.Rows();
    ASSERT_EQ(rows.size(), 13u); // twelve lines and the literal's

    // line, address (-1: none), passes, cycles (-1: not checked here)
    const struct {
        int line, address;
        std::int64_t passes, cycles;
    } expected[] = {{1, -1, 0, 0}, {2, -1, 0, 0}, {3, -1, 0, 0}, {4, 100, 1, 1}, {5, 101, 1, 1}, {6, 102, 1, 2},
        {7, 103, n, n}, {8, 104, n, n}, {9, 105, n, n}, {10, 106, 1, -1}, {11, 107, 0, 0}, {12, -1, 0, 0},
        {13, 108, 0, 0}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const TMIXProfileRow& row = rows[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(row.Line, expected[i].line);
        EXPECT_EQ(row.Address, expected[i].address);
        EXPECT_EQ(row.Passes, expected[i].passes);
        if (expected[i].cycles >= 0) {
            EXPECT_EQ(row.Cycles, expected[i].cycles);
        }
        EXPECT_EQ(row.Source, PrepareLine(assembler.Program().Lines().Line(static_cast<int>(i)), 12));
        if (row.HasWord()) {
            EXPECT_EQ(row.Assembly, InstructionText(machine.Memory().Peek(row.Address)));
        } else {
            EXPECT_EQ(row.Assembly, "");
        }
    }
    EXPECT_EQ(rows[3].Assembly, "0 00 02 48 "); // ENTA 0
    EXPECT_EQ(rows[12].Source, "LITCON0000  CON         7");

    EXPECT_EQ(profile.Instructions(), machine.Instructions());
    EXPECT_EQ(profile.Cycles(), machine.Cycles());
    std::int64_t passes = 0, cycles = 0;
    for (const TMIXProfileRow& row : rows) {
        passes += row.Passes;
        cycles += row.Cycles;
    }
    EXPECT_EQ(passes, 3 + 3 * n + 1);
    EXPECT_EQ(passes, machine.Instructions());
    EXPECT_EQ(cycles, machine.Cycles());
    // Seven lines cost anything, so all seven are among the ten: the HLT,
    // then by cycles, lines in program order among equals.
    const std::vector<int> top = n == 1 ? std::vector<int>{9, 5, 3, 4, 6, 7, 8} : std::vector<int>{9, 6, 7, 8, 5, 3, 4};
    EXPECT_EQ(profile.TopRows(), top);
    EXPECT_EQ(profile.TopCycles(), machine.Cycles());
}

INSTANTIATE_TEST_SUITE_P(Profile, LoopAnalysis, testing::Values(1, 5, 250), TCaseName());

TEST_F(ProfileTest, TopTenAreTheCostliestTenOfMore)
{
    // Twelve lines of 1 to 12 cycles: MOVE of k words costs 1 + 2k.
    std::vector<std::string> lines = {" ORIG 100"};
    for (int k = 0; k < 12; ++k)
        lines.push_back(" MOVE 2000(" + std::to_string(k) + ")");
    lines.push_back(" HLT");
    lines.push_back(" END 100");
    machine.SetHaltCycles(0);
    const TMIXProfile profile = Run(lines);
    // Rows 12, 11, ..., 3 hold MOVE 11 .. MOVE 2.
    EXPECT_EQ(profile.TopRows(), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    std::int64_t top = 0;
    for (int k = 2; k < 12; ++k)
        top += 1 + 2 * k;
    EXPECT_EQ(profile.TopCycles(), top);
    EXPECT_NEAR(TMIXProfile::Share(profile.TopCycles(), profile.Cycles()),
        100.0 * static_cast<double>(top) / static_cast<double>(machine.Cycles()), 1e-9);
}

TEST_F(ProfileTest, AProgramThatNeverRanShowsZeroAndNoTopLines)
{
    const TMIXProfile profile = Run(SumProgram(3), 0);
    for (const TMIXProfileRow& row : profile.Rows()) {
        EXPECT_EQ(row.Passes, 0);
        EXPECT_EQ(row.Cycles, 0);
    }
    EXPECT_TRUE(profile.Rows()[3].HasWord());
    EXPECT_TRUE(profile.TopRows().empty());
    EXPECT_EQ(TMIXProfile::Share(0, 0), 0.0);
    EXPECT_NE(profile.Text().find("Ten most expensive lines: 0.00% of all cycles\n"), std::string::npos);
}

TEST_F(ProfileTest, AnEmptyProgramHasNoRows)
{
    TMIXProgram program;
    const TMIXProfile profile = TMIXProfile::Build(program, machine.Memory(), 0, 0);
    EXPECT_TRUE(profile.Rows().empty());
    EXPECT_EQ(ReadCSV(profile.CSV()).size(), 8u); // header, blank, four of totals, blank, top header
    const TJSONValue json = ReadJSON(profile.JSON());
    EXPECT_TRUE(json["lines"].Items.empty());
    EXPECT_TRUE(json["totals"]["topLines"].Items.empty());
}

TEST_F(ProfileTest, AWordTheProgramChangedShowsAsItRan)
{
    // STA overwrites the word of line 3 before it runs.
    const TMIXProfile profile = Run({" LDA NEW", " STA OLD", "OLD NOP", " HLT", "NEW JMP 3", " END 0"});
    EXPECT_EQ(profile.Rows()[2].Assembly, "3 00 00 39 ");
    EXPECT_EQ(profile.Rows()[2].Passes, 1);
}

// The text table: columns as wide as their widest cell, numbers right-aligned,
// the source left-aligned, then the totals and the costliest lines.
TEST_F(ProfileTest, TextIsATableThenTheTotals)
{
    machine.SetHaltCycles(10);
    const TMIXProfile profile = Run({"* \xA2", " ENTA 5", " HLT", " END 0"});
    EXPECT_EQ(profile.Text(),
        "Line #  Address     Assembly  Source Code  Passes  Cycles\n"
        "     1                        * \xC2\xA2\n"
        "     2        0  5 00 02 48    ENTA 5           1       1\n"
        "     3        1  0 00 02 05    HLT              1      10\n"
        "     4                         END 0\n"
        "\n"
        "Instructions: 2\n"
        "Cycles: 11\n"
        "Ten most expensive lines: 100.00% of all cycles\n"
        "Line #  Address  Cycles   Share\n"
        "     3        1      10  90.91%\n"
        "     2        0       1   9.09%\n");
}

// Source lines with a quote and a comma (ALF), the cent and not signs, and
// text that failed the preparation (only in an image that did not
// assemble): a control character, a Latin-1 letter, a character beyond
// Latin-1 in its UTF-8 bytes, a backslash.
class ProfileFormats : public ProfileTest {
protected:
    void SetUp() override
    {
        std::vector<std::string> lines = SumProgram(4);
        lines[0] = "* \xA2 AND \xAC, \"QUOTED\"";
        profile = Run(lines);
        TMIXProgram& image = assembler.Program();
        std::vector<std::string> all = image.Lines().Lines();
        for (const char* raw : {"A\x01"
                                "B\tC",
                 "caf\xE9", "\xE2\x82\xAC 100", "X\\Y"})
            all.push_back(raw);
        image.Lines().Assign(all);
        profile = Profile();
    }

    // What each row's source reads as after the round trip.
    static std::string Expected(const TMIXProfileRow& row) { return TMIXProfile::Utf8(row.Source); }

    TMIXProfile profile;
};

TEST_F(ProfileFormats, TheSignsAndForeignTextAreUtf8)
{
    EXPECT_EQ(TMIXProfile::Utf8("\xA2\xAC"), "\xC2\xA2\xC2\xAC");
    EXPECT_EQ(TMIXProfile::Utf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(TMIXProfile::Utf8("\xE2\x82\xAC"), "\xE2\x82\xAC");             // the euro sign as the editor passed it
    EXPECT_EQ(TMIXProfile::Utf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80"); // no surrogate: three Latin-1 bytes
    for (TMIXProfileFormat format : {pfText, pfCSV, pfJSON})
        EXPECT_TRUE(IsValidUtf8(profile.Write(format))) << format;
}

TEST_F(ProfileFormats, CSVReadsBack)
{
    const TCSVRecords records = ReadCSV(profile.CSV());
    const auto& rows = profile.Rows();
    ASSERT_EQ(records.size(), 1 + rows.size() + 1 + 4 + 1 + 1 + profile.TopRows().size());
    EXPECT_EQ(
        records[0], (std::vector<std::string>{"Line #", "Address", "Assembly", "Source Code", "Passes", "Cycles"}));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TMIXProfileRow& row = rows[i];
        const std::vector<std::string> want = row.HasWord()
            ? std::vector<std::string>{std::to_string(row.Line), std::to_string(row.Address), row.Assembly,
                  Expected(row), std::to_string(row.Passes), std::to_string(row.Cycles)}
            : std::vector<std::string>{std::to_string(row.Line), "", "", Expected(row), "", ""};
        EXPECT_EQ(records[1 + i], want) << "line " << i + 1;
    }
    EXPECT_EQ(records[1].at(3), "* \xC2\xA2 AND \xC2\xAC, \"QUOTED\"");
    EXPECT_EQ(records[11].at(3), "TEXT     ALF \"A,B\"");
    EXPECT_EQ(records[14].at(3),
        "A\x01"
        "B\tC");

    size_t r = 1 + rows.size();
    EXPECT_TRUE(records[r++].empty());
    EXPECT_EQ(records[r++], (std::vector<std::string>{"Total", "Value"}));
    EXPECT_EQ(records[r++], (std::vector<std::string>{"Instructions", std::to_string(machine.Instructions())}));
    EXPECT_EQ(records[r++], (std::vector<std::string>{"Cycles", std::to_string(machine.Cycles())}));
    EXPECT_EQ(records[r++], (std::vector<std::string>{"Ten most expensive lines (% of cycles)", "100.00"}));
    EXPECT_TRUE(records[r++].empty());
    EXPECT_EQ(records[r++], (std::vector<std::string>{"Line #", "Address", "Cycles", "Share (% of cycles)"}));
    for (int i : profile.TopRows()) {
        const TMIXProfileRow& row = rows[static_cast<size_t>(i)];
        const std::vector<std::string>& record = records[r++];
        ASSERT_EQ(record.size(), 4u);
        EXPECT_EQ(record[0], std::to_string(row.Line));
        EXPECT_EQ(record[1], std::to_string(row.Address));
        EXPECT_EQ(record[2], std::to_string(row.Cycles));
        EXPECT_NEAR(std::stod(record[3]), TMIXProfile::Share(row.Cycles, profile.Cycles()), 0.005);
    }
}

TEST_F(ProfileFormats, JSONReadsBack)
{
    const TJSONValue json = ReadJSON(profile.JSON());
    const auto& lines = json["lines"].Items;
    const auto& rows = profile.Rows();
    ASSERT_EQ(lines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TMIXProfileRow& row = rows[i];
        const TJSONValue& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(line["line"].Int(), row.Line);
        EXPECT_EQ(line["source"].String, Expected(row));
        if (row.HasWord()) {
            EXPECT_EQ(line["address"].Int(), row.Address);
            EXPECT_EQ(line["assembly"].String, row.Assembly);
            EXPECT_EQ(line["passes"].Int(), row.Passes);
            EXPECT_EQ(line["cycles"].Int(), row.Cycles);
        } else {
            for (const char* key : {"address", "assembly", "passes", "cycles"})
                EXPECT_TRUE(line[key].IsNull()) << key;
        }
    }
    EXPECT_EQ(lines[0]["source"].String, "* \xC2\xA2 AND \xC2\xAC, \"QUOTED\"");
    EXPECT_EQ(lines[13]["source"].String,
        "A\x01"
        "B\tC");
    EXPECT_EQ(lines[14]["source"].String, "caf\xC3\xA9");
    EXPECT_EQ(lines[15]["source"].String, "\xE2\x82\xAC 100");
    EXPECT_EQ(lines[16]["source"].String, "X\\Y");

    const TJSONValue& totals = json["totals"];
    EXPECT_EQ(totals["instructions"].Int(), machine.Instructions());
    EXPECT_EQ(totals["cycles"].Int(), machine.Cycles());
    EXPECT_DOUBLE_EQ(totals["topLinesShare"].Real(), 100.0);
    const auto& top = totals["topLines"].Items;
    ASSERT_EQ(top.size(), profile.TopRows().size());
    for (size_t i = 0; i < top.size(); ++i) {
        const TMIXProfileRow& row = rows[static_cast<size_t>(profile.TopRows()[i])];
        EXPECT_EQ(top[i]["line"].Int(), row.Line);
        EXPECT_EQ(top[i]["address"].Int(), row.Address);
        EXPECT_EQ(top[i]["cycles"].Int(), row.Cycles);
        EXPECT_NEAR(top[i]["share"].Real(), TMIXProfile::Share(row.Cycles, profile.Cycles()), 0.005);
    }
}

TEST_F(ProfileFormats, TextKeepsEveryRowOnItsLine)
{
    const std::string text = profile.Text();
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    const auto& rows = profile.Rows();
    ASSERT_GT(lines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string source = Expected(rows[i]);
        for (char& c : source)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' '; // control characters cannot break the table
        EXPECT_NE(lines[1 + i].find(source), std::string::npos) << lines[1 + i];
    }
    EXPECT_EQ(lines[1 + rows.size()], "");
}

TEST(ProfileFormatNames, ByName)
{
    TMIXProfileFormat format = pfText;
    EXPECT_TRUE(TMIXProfile::FormatByName("json", format));
    EXPECT_EQ(format, pfJSON);
    EXPECT_TRUE(TMIXProfile::FormatByName("csv", format));
    EXPECT_EQ(format, pfCSV);
    EXPECT_TRUE(TMIXProfile::FormatByName("text", format));
    EXPECT_EQ(format, pfText);
    for (const char* name : {"", "JSON", "txt", "html"})
        EXPECT_FALSE(TMIXProfile::FormatByName(name, format)) << name;
}

} // namespace
