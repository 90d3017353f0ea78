// vortik-run guards what it reads and writes: an output never overwrites an
// input, every output is checked before the run, a write that fails stops
// the run at once, and a file it reads is bounded and never blocks it.
#include "runner_fixture.h"
#include "tests/support/core/CaseName.h"

#include <map>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const char* const Halts = " ENTA 5\n HLT\n END 0\n";
const char* const Endless = " JMP *\n HLT\n END 0\n";
// Prints a line of 120 blanks for ever.
const char* const PrintsForEver = "L OUT 100(18)\n JMP L\n HLT\n END 0\n";

std::string Replaced(std::string text, const std::map<std::string, std::string>& names)
{
    for (const auto& [name, value] : names)
        for (size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), value);
    return text;
}

struct OverwriteCase {
    const char* name;
    std::vector<std::string> args; // {src}, {cards}, {expected}, {link}, {dir}; the source follows
    std::string err;
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class RunnerOverwrites : public RunnerFixture, public ::testing::WithParamInterface<OverwriteCase> { };

// Refused before anything runs or is written; the inputs stay as they were.
TEST_P(RunnerOverwrites, AreRefusedBeforeTheRun)
{
    const OverwriteCase& c = GetParam();
    const std::map<std::string, std::string> names = {{"{src}", Write("prog.mix", Halts)},
        {"{cards}", Write("cards.txt", "CARD\n")}, {"{expected}", Write("expected.txt", "LINE\n")},
        {"{link}", (Dir / "link").string()}, {"{dir}", Dir.string()}};
    std::filesystem::create_symlink(names.at("{cards}"), Dir / "link");
    std::filesystem::create_hard_link(names.at("{src}"), Dir / "hard.json");
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(Replaced(arg, names));
    args.insert(args.end(), {"--state", "{dir}/state.txt", names.at("{src}")});
    const TRunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, Replaced(c.err, names));
    EXPECT_EQ(Read(names.at("{src}")), Halts);
    EXPECT_EQ(Read(names.at("{cards}")), "CARD\n");
    EXPECT_EQ(Read(names.at("{expected}")), "LINE\n");
    EXPECT_FALSE(std::filesystem::exists(Dir / "state.txt"));
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerOverwrites,
    ::testing::Values(OverwriteCase{"PrinterIsTheSource", {"--printer", "{src}"},
                          "vortik-run: --printer '{src}' would overwrite the source '{src}'\n"},
        OverwriteCase{"PunchIsTheCardsThroughALink", {"--cards", "{cards}", "--punch", "{link}"},
            "vortik-run: --punch '{link}' would overwrite the card deck '{cards}'\n"},
        OverwriteCase{"ProfileIsTheExpectedOutput", {"--expect-printer", "{expected}", "--profile", "{expected}"},
            "vortik-run: --profile '{expected}' would overwrite the expected printer output '{expected}'\n"},
        OverwriteCase{"ReportIsTheSourceThroughAHardLink", {"--report", "{dir}/hard.json"},
            "vortik-run: --report '{dir}/hard.json' would overwrite the source '{src}'\n"},
        OverwriteCase{"TwoOutputsOneFile", {"--printer", "{dir}/out.txt", "--punch", "{dir}/./out.txt"},
            "vortik-run: --punch '{dir}/./out.txt' is the same file as --printer\n"},
        OverwriteCase{"OutputIsAFolder", {"--printer", "{dir}"},
            "vortik-run: cannot write '{dir}': It is a folder, not a file.\n"}),
    TCaseName());

class RunnerGuards : public RunnerFixture {
protected:
    void SetUp() override
    {
        RunnerFixture::SetUp();
        // A run that should have stopped but did not ends here, not in a hung test.
        ShellPrefix = "ulimit -t 20;";
        Launcher = "timeout 20 ";
    }

    static std::string StateValue(const std::string& state, const std::string& key)
    {
        const size_t at = ("\n" + state).find("\n" + key + "=");
        return at == std::string::npos ? ""
                                       : state.substr(at + key.size() + 1, state.find('\n', at) - at - key.size() - 1);
    }
};

// Devices such as /dev/null may take several outputs.
TEST_F(RunnerGuards, DevicesMayBeShared)
{
    const TRunResult result =
        Run({"--printer", "/dev/null", "--punch", "/dev/null", "--state", "/dev/null", Write("p.mix", Halts)});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
}

// The program would never end: that nothing ran shows in the exit code.
TEST_F(RunnerGuards, OutputsThatCannotBeCreatedAreFoundBeforeTheRun)
{
    const std::string source = Write("p.mix", Endless);
    for (const std::string option : {"--state", "--profile", "--punch", "--report"}) {
        const std::string path = (Dir / "missing" / "out.csv").string();
        const TRunResult result = Run({option, path, source});
        EXPECT_EQ(result.ExitCode, 64) << option;
        EXPECT_EQ(result.Err, "vortik-run: cannot write '" + path + "': No such file or directory\n");
    }
}

// The disk fills up under the printer: the run stops at that line, not
// after going on printing into nothing.
TEST_F(RunnerGuards, PrinterWriteFailureStopsTheRunAtOnce)
{
    const TRunResult result =
        Run({"--printer", "/dev/full", "--state", "{dir}/state.txt", Write("p.mix", PrintsForEver)});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: cannot write '/dev/full': No space left on device\n");
    const std::string state = Read((Dir / "state.txt").string());
    EXPECT_LT(std::stoll(StateValue(state, "INSTRUCTIONS")), 10000) << state;
}

// A file that may grow no further: what was written stays, and the run ends.
TEST_F(RunnerGuards, FileSizeLimitStopsTheRun)
{
    ShellPrefix += "trap '' XFSZ; ulimit -f 64;"; // 32 KB
    const std::string printer = (Dir / "printer.txt").string();
    const TRunResult result = Run({"--printer", printer, Write("p.mix", PrintsForEver)});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: cannot write '" + printer + "': File too large\n");
    EXPECT_EQ(std::filesystem::file_size(printer), 32768u);
}

// The profile is written after the run: one that does not fit leaves the
// file it would have replaced as it was.
TEST_F(RunnerGuards, ProfileThatCannotBeWrittenLeavesTheOldFile)
{
    ShellPrefix += "trap '' XFSZ; ulimit -f 1;"; // 512 bytes
    const std::string profile = Write("profile.txt", "THE LAST PROFILE\n");
    std::string longer;
    for (int i = 0; i < 100; ++i)
        longer += " NOP\n";
    const TRunResult result = Run({"--profile", profile, Write("p.mix", longer + " HLT\n END 0\n")});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: cannot write '" + profile + "': File too large\n");
    EXPECT_EQ(Read(profile), "THE LAST PROFILE\n");
}

TEST_F(RunnerGuards, StandardOutputFailureIsReportedOnce)
{
    StdoutTo = "/dev/full";
    const std::string prints = Write("p.mix", " ENT1 100\nL OUT 100(18)\n DEC1 1\n J1P L\n HLT\n END 0\n");
    const std::string message = "vortik-run: cannot write standard output: No space left on device\n";
    const TRunResult one = Run({"--state", "-", prints});
    EXPECT_EQ(one.ExitCode, 64);
    EXPECT_EQ(one.Err, message);
    const TRunResult pile =
        Run({"-j", "2", "--state", "-", prints, Write("q.mix", Halts), Write("r.mix", Read(prints))});
    EXPECT_EQ(pile.ExitCode, 64);
    EXPECT_EQ(pile.Err.find(message), pile.Err.rfind(message)) << pile.Err;
    EXPECT_NE(pile.Err.find(message), std::string::npos) << pile.Err;
}

struct ReadCase {
    const char* name;
    const char* option; // nullptr: the file is the source
    const char* file;   // "{dir}" for the scratch folder; made by MakeFile
    std::string err;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class RunnerBoundedReads : public RunnerGuards, public ::testing::WithParamInterface<ReadCase> {
protected:
    // The special files the cases name.
    void MakeFiles()
    {
        ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
        std::ofstream(Dir / "big.txt").close();
        std::filesystem::resize_file(Dir / "big.txt", std::uintmax_t{3} << 30); // sparse: takes no room
        std::filesystem::create_symlink("loop.mix", Dir / "loop.mix");
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (Dir / "socket").c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
};

// Refused at once with a message and exit 64: no wait on a FIFO, no memory
// taken by an endless or enormous file.
TEST_P(RunnerBoundedReads, AreRefusedWithAMessage)
{
    const ReadCase& c = GetParam();
    MakeFiles();
    const std::string file = Replaced(c.file, {{"{dir}", Dir.string()}});
    std::vector<std::string> args = {Write("p.mix", Halts)};
    if (c.option)
        args.insert(args.begin(), {c.option, file});
    else
        args = {file};
    const TRunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: " + Replaced(c.err, {{"{file}", file}}) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerBoundedReads,
    ::testing::Values(
        ReadCase{"ZeroDeviceSource", nullptr, "/dev/zero", "cannot read '{file}': It is a device, not a file."},
        ReadCase{"ZeroDeviceCards", "--cards", "/dev/zero", "cannot read '{file}': It is a device, not a file."},
        ReadCase{"FifoSource", nullptr, "{dir}/fifo", "cannot read '{file}': It is a pipe (FIFO), not a file."},
        ReadCase{"FifoTape", "--tape", "{dir}/fifo", "cannot read '{file}': It is a pipe (FIFO), not a file."},
        ReadCase{
            "SocketTypewriter", "--typewriter", "{dir}/socket", "cannot read '{file}': It is a socket, not a file."},
        ReadCase{"HugeSource", nullptr, "{dir}/big.txt",
            "{file} is too large for a MIX source (3,221,225,472 bytes; at most 16 MB)"},
        ReadCase{"HugeCards", "--cards", "{dir}/big.txt",
            "{file} is too large for a device file (3,221,225,472 bytes; at most 64 MB)"},
        ReadCase{"HugeExpectedOutput", "--expect-printer", "{dir}/big.txt",
            "{file} is too large for a device file (3,221,225,472 bytes; at most 64 MB)"},
        ReadCase{"SymlinkLoop", nullptr, "{dir}/loop.mix", "cannot read '{file}': Too many levels of symbolic links"},
        ReadCase{"Folder", "--cards", "{dir}", "cannot read '{file}': It is a folder, not a file."}),
    TCaseName());

} // namespace
