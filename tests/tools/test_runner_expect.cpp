// vortik-run --expect-printer, --expect-punch and --expect-state: what a
// program produced against the expected text, line by line, ignoring
// trailing blanks and the line-end style.
#include "runner_fixture.h"

namespace {

// Writes ONE, TWO, THREE on the device of unit U (17: punch, 18: printer).
std::string Writes(int unit)
{
    // Each OUT but the last is followed by a wait for its unit. ORIG A+24 and its like give each
    // text a block of 24 words, enough for the printer, so a record holds one word of text and
    // blanks, never the start of the next text.
    const std::string u = std::to_string(unit);
    return " OUT A(" + u + ")\n JBUS *(" + u + ")\n OUT B(" + u + ")\n JBUS *(" + u + ")\n OUT C(" + u +
        ")\n ENTA 5\n HLT\nA ALF ONE  \n ORIG A+24\nB ALF TWO  \n ORIG B+24\nC ALF THREE\n ORIG C+24\n END 0\n";
}

// A row says nothing about the device, so the same rows serve for both printer and punch.
struct ExpectCase {
    const char* name;
    const char* expected; // the expected file's bytes
    // 0 when the output matches, 4 when it differs. The program halts normally in all the rows, so
    // the code depends on the comparison alone.
    int exitCode;
    std::string err; // for the printer; "{src}": the source, "{device}": printer or punch
};

void PrintTo(const ExpectCase& c, std::ostream* os) { *os << c.name; }

// The parameter pairs a row with a unit number. Seven rows and two units make 14 tests.
class RunnerExpectDevice : public RunnerFixture, public ::testing::WithParamInterface<std::tuple<ExpectCase, int>> { };

// The same comparison for the printer and the punch.
TEST_P(RunnerExpectDevice, ComparesLineByLine)
{
    const auto& [c, unit] = GetParam();
    // The word is used three times: in the output option, in the --expect- option and in the
    // message.
    const std::string device = unit == 18 ? "printer" : "punch";
    const std::string source = Write("prog.mix", Writes(unit));
    const std::string expected = Write("expected.txt", c.expected);
    // The real output is thrown away, so the comparison cannot depend on reading it back from the
    // output file.
    const TRunResult result = Run({"--" + device, "/dev/null", "--expect-" + device, expected, source});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    std::string err = c.err;
    for (size_t at; (at = err.find("{src}")) != std::string::npos;)
        err.replace(at, 5, source);
    for (size_t at; (at = err.find("{device}")) != std::string::npos;)
        err.replace(at, 8, device);
    EXPECT_EQ(result.Err, err);
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerExpectDevice,
    ::testing::Combine(::testing::Values(ExpectCase{"Same", "ONE\nTWO\nTHREE\n", 0, ""},
                           ExpectCase{"CrLfAndTrailingBlanks", "ONE   \r\nTWO\t\r\nTHREE", 0, ""},
                           ExpectCase{"SecondLineDiffers", "ONE\nTOO\nTHREE\n", 4,
                               "{src}: error: output differs at {device} line 2\n"
                               "  expected: \"TOO\"\n"
                               "  got:      \"TWO\"\n"},
                           ExpectCase{"ProgramWroteMore", "ONE\nTWO\n", 4,
                               "{src}: error: output differs at {device} line 3\n"
                               "  expected: (no such line)\n"
                               "  got:      \"THREE\"\n"},
                           ExpectCase{"ProgramWroteLess", "ONE\nTWO\nTHREE\n\nFOUR\n", 4,
                               "{src}: error: output differs at {device} line 4\n"
                               "  expected: \"\"\n"
                               "  got:      (no such line)\n"},
                           ExpectCase{"LeadingBlanksCount", " ONE\nTWO\nTHREE\n", 4,
                               "{src}: error: output differs at {device} line 1\n"
                               "  expected: \" ONE\"\n"
                               "  got:      \"ONE\"\n"},
                           ExpectCase{"ControlCharactersShownEscaped", "ONE\nTWO\x1b\nTHREE\n", 4,
                               "{src}: error: output differs at {device} line 2\n"
                               "  expected: \"TWO\\x1B\"\n"
                               "  got:      \"TWO\"\n"}),
        ::testing::Values(18, 17)),
    [](const auto& info) {
        // Without the device at the end, the two runs of a row would have the same test name,
        // which is not allowed.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 18 ? "Printer" : "Punch");
    });

class RunnerExpect : public RunnerFixture { };

// Only the keys the file names are compared, memory cells included without
// --dump; the line named is the expected file's.
TEST_F(RunnerExpect, StateComparesTheKeysTheFileNames)
{
    const std::string source = Write("prog.mix", " ENTA 5\n ENT2 -3\n STA 200\n HLT\n END 0\n");
    // The empty line and the blanks after I2=-3 must not matter. X and the other keys left out are
    // not checked.
    const std::string same = Write("same.txt", "A=+5\n\nI2=-3  \nM[200]=+5\nSTATE=ended\n");
    const TRunResult ok = Run({"--expect-state", same, source});
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err;
    EXPECT_EQ(ok.Err, "");

    const std::string other = Write("other.txt", "A=+5\nM[200]=+6\n");
    // Asks for the state as well, to show that a cell named in the expected file does not find its
    // way into the printed state.
    const TRunResult differs = Run({"--expect-state", other, "--state", "-", source});
    EXPECT_EQ(differs.ExitCode, 4);
    EXPECT_EQ(differs.Err,
        source +
            ": error: output differs at state line 2\n"
            "  expected: \"M[200]=+6\"\n"
            "  got:      \"M[200]=+5\"\n");
    EXPECT_EQ(differs.Out.find("M[200]"), std::string::npos) << "the state shows only what --dump asks for";
}

TEST_F(RunnerExpect, StateFileMustHoldStateLines)
{
    // This program would loop for ever, so exit 64 shows that the expected file is checked before
    // the run.
    const std::string source = Write("prog.mix", " JMP *\n END 0\n");
    for (const std::string line : {"A+5", "FOO=1", "M[4000]=+0", "M[x]=+0"}) {
        const std::string expected = Write("expected.txt", "A=+5\n" + line + "\n");
        const TRunResult result = Run({"--expect-state", expected, source});
        EXPECT_EQ(result.ExitCode, 64);
        EXPECT_EQ(
            result.Err, "vortik-run: " + expected + ":2: '" + line + "' is not a KEY=VALUE line of the final state\n");
    }
}

// A run that does not end at an HLT has its own verdict: nothing is compared.
TEST_F(RunnerExpect, RunThatFailsIsNotCompared)
{
    const std::string source = Write("prog.mix", " ENT1 4000\n LDA 0,1\n HLT\n END 0\n");
    // The expected text could not match, as the program prints nothing. Exit 2 and a lone run-time
    // error show that the failed run decides, not the comparison.
    const TRunResult result =
        Run({"--expect-printer", Write("expected.txt", "SOMETHING\n"), "--message-format=ide", source});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "Run-time error: 4000 is not a valid address\n");
}

TEST_F(RunnerExpect, CheckRunsNothingToCompare)
{
    // An empty expected file would match a program that punches nothing, so the refusal comes from
    // combining the options, not from a difference.
    const TRunResult result =
        Run({"--check", "--expect-punch", Write("expected.txt", ""), Write("prog.mix", " HLT\n END 0\n")});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err,
        "vortik-run: --check runs nothing to compare with --expect-printer, --expect-punch or "
        "--expect-state (see --help)\n");
}

// The printer, then the punch, then the state: the first that differs is the verdict.
TEST_F(RunnerExpect, FirstDifferenceInDeviceOrder)
{
    const std::string source =
        Write("prog.mix", " OUT A(18)\n OUT B(17)\n HLT\nA ALF XXXXX\n ORIG A+24\nB ALF XXXXX\n ORIG B+16\n END 0\n");
    // The options are given in the reverse of the order compared, so the verdict cannot come from
    // their order. The printer matches; the punch differs, and so does the state, where A is still
    // +0. The second source makes this a run over several programs.
    const TRunResult result = Run({"--printer", "/dev/null", "--expect-state", Write("state.txt", "A=+1\n"),
        "--expect-punch", Write("punch.txt", "YYYYY\n"), "--expect-printer", Write("printer.txt", "XXXXX\n"), source,
        Write("other.mix", " HLT\n END 0\n")});
    EXPECT_EQ(result.ExitCode, 4);
    // The leading line end makes sure that the verdict starts a line of its own, after other text.
    EXPECT_NE(result.Err.find("\n" + source + ": output differs at punch line 1\n"), std::string::npos) << result.Err;
}

} // namespace
