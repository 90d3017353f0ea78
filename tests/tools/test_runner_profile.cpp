// vortik-run --profile: the options through the built program, the profile
// it writes after every kind of end, read back in each format.
#include "runner_fixture.h"
#include "support/core/ProfileReaders.h"
#include "tests/support/core/CaseName.h"

#include <map>

namespace {

// A loop of three lines run 6 times after two lines of set-up.
const char* const LoopProgram = "* COUNT DOWN\n"
                                " ENT1 6\n"
                                " ENTA 0\n"
                                "LOOP INCA 1\n"
                                " DEC1 1\n"
                                " J1P LOOP\n"
                                " HLT\n"
                                " END 0\n";
// ENT1 4000 is itself accepted; the run fails only when LDA 0,1 uses the index as an address. The
// OUT before it gives the program printer output ahead of the fault.
const char* const PrintThenFail = " OUT 100(18)\n ENT1 4000\n LDA 0,1\n HLT\n END 0\n";
// Jumps to itself, so nothing but an instruction limit ends it.
const char* const Loop = " JMP *\n HLT\n END 0\n";

// The KEY=VALUE lines of a state file.
std::map<std::string, std::string> StateOf(const std::string& text)
{
    // Keys and values stay text, so the tests turn their counts into strings to compare them. A
    // key that comes twice keeps its last value.
    std::map<std::string, std::string> state;
    std::istringstream in(text);
    // The split is at the first equals sign, so a value may contain more of them; a line without
    // one is skipped.
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            state[line.substr(0, eq)] = line.substr(eq + 1);
    return state;
}

// Passes per line (-1: the line placed no word) and the totals of a JSON profile.
struct TCounts {
    // Both lists run parallel, with source line n at index n-1. The -1 keeps a line without a word
    // apart from an instruction that was never reached, which has 0.
    std::vector<std::int64_t> Passes, Cycles;
    // Start at -1 so that totals not found in the text cannot pass for a count of zero.
    std::int64_t Instructions = -1, TotalCycles = -1;
};

// Brings the JSON form to the same TCounts as CountsOfCSV, so one set of expectations serves both
// formats. A null count turns into -1.
TCounts CountsOfJSON(const std::string& text)
{
    const TJSONValue json = ReadJSON(text);
    TCounts counts;
    for (const TJSONValue& line : json["lines"].Items) {
        counts.Passes.push_back(line["passes"].IsNull() ? -1 : line["passes"].Int());
        counts.Cycles.push_back(line["cycles"].IsNull() ? -1 : line["cycles"].Int());
    }
    counts.Instructions = json["totals"]["instructions"].Int();
    counts.TotalCycles = json["totals"]["cycles"].Int();
    return counts;
}

// Reads two sections in one pass: the source lines up to the first empty record, then the totals
// after it. An empty field turns into -1, as null does in CountsOfJSON.
TCounts CountsOfCSV(const std::string& text)
{
    const TCSVRecords records = ReadCSV(text);
    TCounts counts;
    // Starts at 1 to skip the header record, and is declared outside the loops because the second
    // goes on where the first stopped.
    size_t r = 1;
    for (; r < records.size() && !records[r].empty(); ++r) {
        // Columns 4 and 5, counted from 0, hold passes and cycles. at() throws on a record that is
        // too short, which fails the test instead of reading past the end.
        counts.Passes.push_back(records[r].at(4).empty() ? -1 : std::stoll(records[r].at(4)));
        counts.Cycles.push_back(records[r].at(5).empty() ? -1 : std::stoll(records[r].at(5)));
    }
    for (; r < records.size(); ++r) {
        // Totals are found by their label, not their position. The size check comes first, since
        // the empty record that ended the first loop also passes through here.
        if (records[r].size() == 2 && records[r][0] == "Instructions")
            counts.Instructions = std::stoll(records[r][1]);
        if (records[r].size() == 2 && records[r][0] == "Cycles")
            counts.TotalCycles = std::stoll(records[r][1]);
    }
    return counts;
}

class RunnerProfile : public RunnerFixture { };

TEST_F(RunnerProfile, EachFormatReadsBackWithTheLoopsCounts)
{
    const std::string source = Write("loop.mix", LoopProgram);
    for (const std::string format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        // The dash sends the profile to standard output, where it can be read back directly. The
        // state file gives a second account of the same run to check the totals against.
        const TRunResult result =
            Run({"--profile", "-", "--profile-format", format, "--state", "{dir}/state.txt", source});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        const TCounts counts = format == "json" ? CountsOfJSON(result.Out) : CountsOfCSV(result.Out);
        EXPECT_EQ(counts.Passes, (std::vector<std::int64_t>{-1, 1, 1, 6, 6, 6, 1, -1}));
        EXPECT_EQ(counts.Cycles[3], 6);
        const auto state = StateOf(Read((Dir / "state.txt").string()));
        EXPECT_EQ(std::to_string(counts.Instructions), state.at("INSTRUCTIONS"));
        EXPECT_EQ(std::to_string(counts.TotalCycles), state.at("CYCLES"));
    }
}

TEST_F(RunnerProfile, TextIsTheDefaultAndGoesToTheFile)
{
    const std::string source = Write("loop.mix", LoopProgram);
    const TRunResult result = Run({"--profile", "{dir}/profile.txt", source});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "");
    const std::string text = Read((Dir / "profile.txt").string());
    // Finding the header at position 0 shows that nothing precedes it. The line looked for below
    // begins with a line break, so it must match from its first column.
    EXPECT_EQ(text.rfind("Line #  Address     Assembly  Source Code   Passes  Cycles\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n     4        2  1 00 00 48   LOOP INCA 1        6       6\n"), std::string::npos) << text;
    // 21 is 2 for the set-up, 3*6 for the loop and 1 for HLT. The first 20 take one cycle apiece
    // and HLT adds 1000, which makes 1020.
    EXPECT_NE(text.find("\nInstructions: 21\nCycles: 1020\n"), std::string::npos) << text;
}

// The counts so far when the run ends otherwise than at an HLT.
TEST_F(RunnerProfile, WrittenAfterAnErrorAndAtTheLimit)
{
    {
        const std::string source = Write("fail.mix", PrintThenFail);
        // The printer goes to a file because the program prints before it fails; on standard
        // output that text would mix with the JSON and spoil the parse.
        const TRunResult result = Run({"--printer", "{dir}/printer.txt", "--profile", "-", "--profile-format", "json",
            "--state", "{dir}/state.txt", source});
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Err, source + ":3: run-time error: 4000 is not a valid address (at 0002: LDA 0,1)\n");
        const TCounts counts = CountsOfJSON(result.Out);
        // The LDA that fails has 0 passes, not 1: a pass counts once the instruction has
        // completed. The HLT after it was not reached, and END has no word.
        EXPECT_EQ(counts.Passes, (std::vector<std::int64_t>{1, 1, 0, 0, -1}));
        const auto state = StateOf(Read((Dir / "state.txt").string()));
        EXPECT_EQ(std::to_string(counts.Instructions), state.at("INSTRUCTIONS"));
        EXPECT_EQ(std::to_string(counts.TotalCycles), state.at("CYCLES"));
    }
    {
        // The format is joined with an equals sign here and given as a separate argument above, so
        // both spellings are used.
        const TRunResult result =
            Run({"--max-instructions", "5", "--profile", "-", "--profile-format=json", Write("loop.mix", Loop)});
        EXPECT_EQ(result.ExitCode, 3);
        const TCounts counts = CountsOfJSON(result.Out);
        // All five permitted instructions fall on the one jump; reaching the limit must not lose
        // them.
        EXPECT_EQ(counts.Passes, (std::vector<std::int64_t>{5, 0, -1}));
        EXPECT_EQ(counts.Instructions, 5);
    }
}

TEST_F(RunnerProfile, CheckWritesTheListingWithZeroCounts)
{
    const TRunResult result =
        Run({"--check", "--profile", "-", "--profile-format", "csv", Write("loop.mix", LoopProgram)});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    const TCounts counts = CountsOfCSV(result.Out);
    // The same eight lines as after a real run, with -1 in the same places, but 0 wherever a word
    // was placed: --check assembles and runs nothing.
    EXPECT_EQ(counts.Passes, (std::vector<std::int64_t>{-1, 0, 0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(counts.Instructions, 0);
}

// A failed assembly must leave no file behind, not even an empty one. This differs from a failed
// run, whose counts so far are written.
TEST_F(RunnerProfile, NoProfileWhenTheAssemblyFails)
{
    const TRunResult result = Run({"--profile", "{dir}/profile.txt", Write("bad.mix", " FOO 1\n HLT\n END 0\n")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(Dir / "profile.txt"));
}

// One set of profile options with the exit code, the exact message and whether the program got to
// run. The last is needed because exit code 64 occurs both with and without a run.
struct ProfileOptionCase {
    const char* name;
    std::vector<std::string> args; // the source follows
    int exitCode;
    std::string err; // "{dir}": the scratch folder
    // Judged by whether state.txt exists afterwards, so it must be false for a case that is
    // refused up front.
    bool runs;       // the program ran and wrote its state
};

// The case by its name in test output.
void PrintTo(const ProfileOptionCase& c, std::ostream* os) { *os << c.name; }

class RunnerProfileOptions : public RunnerFixture, public ::testing::WithParamInterface<ProfileOptionCase> { };

// A bad option, or a profile whose folder is missing, is refused before
// anything runs; a profile that cannot be written is reported as the other
// files are, after everything else was written.
TEST_P(RunnerProfileOptions, ExitCodeAndMessage)
{
    const ProfileOptionCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back(Write("loop.mix", LoopProgram));
    // The state file is the witness that the program ran, and it is asked for in front so that the
    // case's own options and the source keep their order.
    args.insert(args.begin(), {"--state", "{dir}/state.txt"});
    const TRunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    std::string err = c.err;
    // Puts the real folder into the expected message. The search restarts at the front each time,
    // so the folder's path must not contain {dir} itself.
    for (size_t at; (at = err.find("{dir}")) != std::string::npos;)
        err.replace(at, 5, Dir.string());
    EXPECT_EQ(result.Err, err);
    EXPECT_EQ(std::filesystem::exists(Dir / "state.txt"), c.runs);
}

// The two failing paths differ in when they fail. A missing folder is noticed before the run, so
// no state is written. /dev/full can be opened but refuses the data with "No space left on
// device", so the error comes after the run and the state file is there. An empty value, as in
// --profile=, counts as no file name.
INSTANTIATE_TEST_SUITE_P(Runner, RunnerProfileOptions,
    ::testing::Values(ProfileOptionCase{"UnknownFormat", {"--profile", "-", "--profile-format", "xml"}, 64,
                          "vortik-run: --profile-format needs text, csv or json, not 'xml' (see --help)\n", false},
        ProfileOptionCase{"FormatWithoutProfile", {"--profile-format", "csv"}, 64,
            "vortik-run: --profile-format needs --profile FILE (see --help)\n", false},
        ProfileOptionCase{
            "ProfileWithoutFile", {"--profile="}, 64, "vortik-run: --profile needs a file name (see --help)\n", false},
        ProfileOptionCase{"MissingFolder", {"--profile", "{dir}/no/such/profile.txt"}, 64,
            "vortik-run: cannot write '{dir}/no/such/profile.txt': No such file or directory\n", false},
        ProfileOptionCase{"FullDisk", {"--profile", "/dev/full"}, 64,
            "vortik-run: cannot write '/dev/full': No space left on device\n", true},
        ProfileOptionCase{"Written", {"--profile", "{dir}/profile.json", "--profile-format", "json"}, 0, "", true}),
    TCaseName());

// The two leading blanks and the one after the argument tie the match to an entry in the option
// list, so a mere mention of --profile elsewhere in the help is not enough.
TEST_F(RunnerProfile, HelpNamesTheOptions)
{
    const TRunResult result = Run({"--help"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Out.find("  --profile FILE "), std::string::npos);
    EXPECT_NE(result.Out.find("  --profile-format text|csv|json "), std::string::npos);
}

} // namespace
