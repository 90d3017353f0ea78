/*
 * Runs squares.mix and reverse.mix end to end and checks exit status, standard error and what the
 * devices produced. ExpectLines does the comparing: Data finds the expected file, Lines splits
 * both texts, and each position is checked in turn. The first test takes the printer's output from
 * standard output, the second reads both devices' files back from Dir.
 */
#include "runner_fixture.h"

#include <algorithm>

// Whole programs of tests/data, assembled and run through vortik-run, their
// device output compared line by line with what they must produce.
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Data(const std::string& name) { return std::string(VORTIK_TEST_DATA) + "/" + name; }

class RunnerPrograms : public RunnerFixture {
protected:
    void ExpectLines(const std::string& actual, const std::string& expectedFile)
    {
        const auto got = Lines(actual);
        const auto want = Lines(Read(Data(expectedFile)));
        // Without this an empty expected file would agree with a program that wrote nothing.
        ASSERT_FALSE(want.empty()) << expectedFile;
        // Running to the longer of the two shows missing and surplus lines one by one instead of
        // just a different count.
        for (size_t i = 0; i < std::max(got.size(), want.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>") << "line " << i + 1;
    }
};

} // namespace

TEST_F(RunnerPrograms, SquaresAndCubesPrintedAsATable)
{
    const TRunResult result = Run({"--state", "{dir}/state.txt", Data("squares.mix")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    ExpectLines(result.Out, "squares-printer.expected");
    // The newlines on both sides make this a whole line, so I1=+110 would not pass.
    EXPECT_NE(Read((Dir / "state.txt").string()).find("\nI1=+11\n"), std::string::npos);
}

TEST_F(RunnerPrograms, CardsPunchedInReverse)
{
    const TRunResult result = Run({"--cards", Data("reverse-cards.txt"), "--punch", "{dir}/punch.txt", "--printer",
        "{dir}/printer.txt", Data("reverse.mix")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "");
    ExpectLines(Read((Dir / "punch.txt").string()), "reverse-punch.expected");
    EXPECT_EQ(Read((Dir / "printer.txt").string()), "");
}
