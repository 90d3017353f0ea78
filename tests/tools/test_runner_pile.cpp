// A pile of sources in one call of vortik-run: a verdict line per source, the
// summary, the exit code of the worst verdict, the order of the output under
// -j, per-source outputs through {}, and the report.
#include "runner_fixture.h"
#include "support/core/ProfileReaders.h"
#include "tests/support/core/CaseName.h"

namespace {

const char* const Clean = " ENTA 5\n HLT\n END 0\n";
// Three lines that fail, one that does not.
const char* const ThreeErrors = " FOO 1\n LDA =1234567890=\n HLT\nX EQU 1\nX EQU 2\n END 0\n";
const char* const FaultOnLine3 = " ENT1 10\n ENTA 1\n LDA 3990,1\n HLT\n END 0\n";
const char* const Endless = " JMP *\n HLT\n END 0\n";
// Jumps into a cell nobody assembled.
const char* const IntoNothing = " JMP 100\n HLT\n END 0\n";
// Puts a word with index 7 into a cell nobody assembled and jumps there.
const char* const FaultInNothing = " LDA BAD\n STA 100\n JMP 100\n HLT\nBAD CON 7(3:3)\n END 0\n";
const char* const OffTheEnd = " JMP 4000\n HLT\n END 0\n";
// Print A, B, C and A, X, C: the expected printer output says A, X, C.
const char* const PrintsABC = " OUT A(18)\n OUT B(18)\n OUT C(18)\n HLT\n"
                              "A ALF AAAAA\n ORIG A+24\nB ALF BBBBB\n ORIG B+24\nC ALF CCCCC\n ORIG C+24\n END 0\n";
const char* const PrintsAXC = " OUT A(18)\n OUT B(18)\n OUT C(18)\n HLT\n"
                              "A ALF AAAAA\n ORIG A+24\nB ALF XXXXX\n ORIG B+24\nC ALF CCCCC\n ORIG C+24\n END 0\n";

struct VerdictCase {
    const char* name;
    const char* source; // nullptr: the source is missing
    std::vector<std::string> args;
    std::string verdict; // the line after "{src}: "
    int exitCode;
    std::string report; // the verdict's name in the report
    int line;           // the report's line; 0: null
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class RunnerVerdicts : public RunnerFixture, public ::testing::WithParamInterface<VerdictCase> { };

// Each kind beside a source that runs cleanly: the kind's verdict line, and
// its exit code, which is the worse of the two.
TEST_P(RunnerVerdicts, LineExitCodeAndReport)
{
    const VerdictCase& c = GetParam();
    const std::string source = c.source ? Write("case.mix", c.source) : (Dir / "missing.mix").string();
    const std::string clean = Write("clean.mix", PrintsAXC);
    Write("expected.txt", "AAAAA\nXXXXX\nCCCCC\n");
    std::vector<std::string> args = {
        "--printer", "/dev/null", "--max-instructions", "1000", "--report", "{dir}/report.json", source, clean};
    args.insert(args.begin(), c.args.begin(), c.args.end());
    const TRunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, c.exitCode) << result.Err;
    EXPECT_NE(("\n" + result.Err).find("\n" + source + ": " + c.verdict + "\n" + clean + ": ok"), std::string::npos)
        << result.Err;

    const TJSONValue report = ReadJSON(Read((Dir / "report.json").string()));
    ASSERT_EQ(report.Items.size(), 2u);
    EXPECT_EQ(report.Items[0]["file"].String, source);
    EXPECT_EQ(report.Items[0]["verdict"].String, c.report);
    EXPECT_EQ(report.Items[0]["line"].IsNull() ? 0 : report.Items[0]["line"].Int(), c.line);
    EXPECT_EQ(report.Items[1]["verdict"].String, "ok");
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerVerdicts,
    ::testing::Values(VerdictCase{"Ok", Clean, {}, "ok (2 instructions, 1001 cycles)", 0, "ok", 0},
        VerdictCase{"Assembled", Clean, {"--check"}, "ok (assembled)", 0, "ok", 0},
        VerdictCase{"AssemblyFailed", ThreeErrors, {}, "assembly failed (3 errors)", 1, "assembly-failed", 1},
        VerdictCase{"RuntimeError", FaultOnLine3, {}, "run-time error at line 3", 2, "run-time-error", 3},
        VerdictCase{"RuntimeErrorInAnUnassembledCell", FaultInNothing, {"--run-unassembled"},
            "run-time error at address 100", 2, "run-time-error", 0},
        VerdictCase{"InstructionLimit", Endless, {}, "instruction limit reached", 3, "instruction-limit", 1},
        VerdictCase{"Unassembled", IntoNothing, {}, "stopped at an unassembled cell", 3, "stopped", 0},
        VerdictCase{"LeftMemory", OffTheEnd, {}, "location counter left memory", 3, "stopped", 0},
        VerdictCase{"OutputDiffers", PrintsABC, {"--expect-printer", "{dir}/expected.txt"},
            "output differs at printer line 2", 4, "output-differs", 2},
        VerdictCase{"FileError", nullptr, {}, "file error", 64, "file-error", 0}),
    TCaseName());

class RunnerPile : public RunnerFixture {
protected:
    // A source that counts to n and then prints its name (at most five
    // characters).
    std::string Counter(const std::string& name, int n)
    {
        std::string alf = name;
        alf.resize(5, ' ');
        return Write(name + ".mix",
            " ENTA 0\nL INCA 1\n CMPA =" + std::to_string(n) + "=\n JL L\n OUT MSG(18)\n HLT\nMSG ALF " + alf +
                "\n ORIG MSG+24\n END 0\n");
    }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        return lines;
    }
};

// The first source takes longest: the others finish first, yet what each
// printed and each verdict comes out in the order of the files.
TEST_F(RunnerPile, OutputInFileOrderUnderJobs)
{
    std::vector<std::string> args = {"-j", "2"};
    std::vector<std::string> printed;
    std::string verdicts;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "P" + std::to_string(i);
        const std::string source = Counter(name, i == 0 ? 400000 : 10);
        args.push_back(source);
        printed.push_back(name);
        verdicts += source + ": ok (";
    }
    const TRunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Lines(result.Out), printed);
    std::string shown;
    for (const std::string& line : Lines(result.Err))
        shown += line.find('(') == std::string::npos ? line : line.substr(0, line.find('(') + 1);
    EXPECT_EQ(shown, verdicts + "8 sources: ok 8");
}

TEST_F(RunnerPile, SummaryCountsEachKindAndTheWorstDecidesTheExitCode)
{
    const TRunResult result = Run({"-j2", "--max-instructions=100", "--printer=/dev/null", Write("a.mix", Clean),
        Write("b.mix", FaultOnLine3), Write("c.mix", ThreeErrors), Write("d.mix", Endless), Write("e.mix", Clean)});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(
        Lines(result.Err).back(), "5 sources: ok 2, instruction limit reached 1, run-time error 1, assembly failed 1");
}

// {} is the source's name without folder and extension; each source writes
// its own files.
TEST_F(RunnerPile, PlaceholderNamesEachSourcesOutputs)
{
    std::filesystem::create_directories(Dir / "sub");
    std::filesystem::create_directories(Dir / "out");
    const std::string a = Counter("A1", 1);
    const std::string b = Write("sub/B2.mix", Read(Counter("B2", 2)));
    const TRunResult result = Run({"--printer", "{dir}/out/{}.txt", "--state", "{dir}/out/{}-state.txt", "--profile",
        "{dir}/out/{}.json", "--profile-format", "json", a, b});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(Lines(Read((Dir / "out" / "A1.txt").string())), std::vector<std::string>{"A1"});
    EXPECT_EQ(Lines(Read((Dir / "out" / "B2.txt").string())), std::vector<std::string>{"B2"});
    EXPECT_EQ(Read((Dir / "out" / "B2-state.txt").string()).rfind("A=+2\n", 0), 0u);
    EXPECT_EQ(ReadJSON(Read((Dir / "out" / "A1.json").string()))["totals"]["instructions"].Int(), 6);
}

// Two sources of one name in different folders would share {}'s files:
// refused before anything runs.
TEST_F(RunnerPile, SourcesWhoseOutputsCollideAreRefused)
{
    std::filesystem::create_directories(Dir / "x");
    std::filesystem::create_directories(Dir / "y");
    const std::string x = Write("x/p.mix", Clean), y = Write("y/p.mix", Clean);
    const TRunResult result = Run({"--state", "{dir}/{}.txt", x, y});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err,
        "vortik-run: --state would write '" + (Dir / "p.txt").string() + "' for both " + x + " and " + y + "\n");
    EXPECT_FALSE(std::filesystem::exists(Dir / "p.txt"));
}

TEST_F(RunnerPile, ReportInBothFormats)
{
    const std::string a = Write("a.mix", Clean), b = Write("b.mix", FaultOnLine3), c = Write("c.mix", ThreeErrors);
    const TRunResult result = Run({"--report", "{dir}/report.json", a, b, c});
    ASSERT_EQ(result.ExitCode, 1) << result.Err;
    const TJSONValue json = ReadJSON(Read((Dir / "report.json").string()));
    ASSERT_EQ(json.Items.size(), 3u);
    const TJSONValue& fault = json.Items[1];
    EXPECT_EQ(fault["file"].String, b);
    EXPECT_EQ(fault["verdict"].String, "run-time-error");
    EXPECT_EQ(fault["line"].Int(), 3);
    EXPECT_EQ(fault["message"].String, "4000 is not a valid address");
    EXPECT_EQ(fault["instructions"].Int(), 2);
    EXPECT_EQ(fault["cycles"].Int(), 4); // the failing LDA's 2 included
    EXPECT_GE(fault["seconds"].Real(), 0.0);
    EXPECT_EQ(json.Items[2]["message"].String, "Symbol FOO is not an operator or pseudo-operator");
    EXPECT_TRUE(json.Items[2]["instructions"].IsNull());

    ASSERT_EQ(Run({"--report", "{dir}/REPORT.CSV", a, b, c}).ExitCode, 1);
    const TCSVRecords csv = ReadCSV(Read((Dir / "REPORT.CSV").string()));
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(
        csv[0], (std::vector<std::string>{"file", "verdict", "line", "message", "instructions", "cycles", "seconds"}));
    EXPECT_EQ(std::vector<std::string>(csv[1].begin(), csv[1].end() - 1),
        (std::vector<std::string>{a, "ok", "", "", "2", "1001"}));
    EXPECT_EQ(std::vector<std::string>(csv[3].begin(), csv[3].end() - 1),
        (std::vector<std::string>{
            c, "assembly-failed", "1", "Symbol FOO is not an operator or pseudo-operator", "", ""}));
}

TEST_F(RunnerPile, ReportNeedsAKnownExtension)
{
    const TRunResult result = Run({"--report", "{dir}/report.txt", Write("a.mix", Clean)});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err,
        "vortik-run: --report needs a file name ending in .json or .csv, not '" + (Dir / "report.txt").string() +
            "' (see --help)\n");
}

TEST_F(RunnerPile, JobsMustBeAPositiveCount)
{
    for (const std::string jobs : {"0", "x", "257"}) {
        const TRunResult result = Run({"-j", jobs, Write("a.mix", Clean)});
        EXPECT_EQ(result.ExitCode, 64);
        EXPECT_EQ(result.Err, "vortik-run: -j needs a whole number from 1 to 256, not '" + jobs + "' (see --help)\n");
    }
}

} // namespace
