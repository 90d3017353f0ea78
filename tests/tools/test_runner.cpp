/*
 * Runs the vortik-run command on small MIX programs and checks the exit code, standard output and
 * standard error it leaves. The first half is a table: a row gives a program, its arguments and
 * the results expected, and one parameterized test writes the program to the scratch folder, runs
 * it and compares. Expected final states come from a helper that starts from defaults and changes
 * the values a row names. The second half holds tests that need more than a row can say, such as
 * several input files, two runs compared with each other or a memory measurement.
 */
#include "runner_fixture.h"

#include <algorithm>

namespace {

// Leaves A = +5, X = -0, I3 = -7, halts at 3; two constants at 10 and 11.
const char* const HaltProgram = " ENTA 5\n"
                                " ENNX 0\n"
                                " ENT3 -7\n"
                                " HLT\n"
                                " ORIG 10\n"
                                " CON -42\n"
                                " CON 1000000\n"
                                " END 0\n";

// The jump goes to its own address, so the HLT is never reached. It is there because a source
// without one draws a warning, and the limit case expects the stop message alone on standard
// error.
const char* const Loop = " JMP *\n HLT\n END 0\n";
const char* const NoHalt = " ENTA 1\n END 0\n";
// Only a run that answers HLT with continue gets past address 0. It then loads 9 and jumps from
// address 2, which leaves J at 3 and the location counter at 4000, after 1000 + 1 + 1 = 1002
// cycles.
const char* const HaltThenJumpOut = " HLT\n ENTA 9\n JMP 4000\n END 0\n";
// The error comes after the output has started: OUT sends the block at 100 to the printer, then
// index register 1 takes 4000, which LDA cannot use as an address. A test can so check both the
// message and what was printed before it.
const char* const PrintThenFail = " OUT 100(18)\n ENT1 4000\n LDA 0,1\n HLT\n END 0\n";
const char* const BadOperation = " FOO 1\n HLT\n END 0\n";
// Jumps to a word on line 4 whose index byte is 7.
const char* const BadIndexOnLine4 = " JMP BAD\n HLT\n* THE WORD BELOW\nBAD CON 7(3:3)\n END 0\n";
// Reads a card into 100 and touches the block while the reader still holds it.
const char* const TouchLockedBlock = " IN 100(16)\n LDA 100\n HLT\n END 0\n";
// A word in the last cell, which assembles and runs.
const char* const HaltInLastCell = " ORIG 3999\n HLT\n END 3999\n";
// Messages name the source ("{src}" in the cases below).
const char* const NoHltWarning = "{src}: warning: HLT never occured so program may not terminate\n";
// 4000 is one past the last cell, 3999. A jump there and a run that walks off the end of memory
// give the same text, so two cases share it.
const char* const LeftMemory =
    "{src}: stopped: The instruction pointer references an invalid memory cell: 4000 is not a valid address\n";

// The state lines vortik-run writes: every key in its order, +0 registers,
// OV 0, CI E and zero counts unless the case names them.
std::string State(std::initializer_list<std::pair<std::string, std::string>> values)
{
    // A list of pairs and not a map: the result is compared as one text, so the keys must stay in
    // this order.
    std::vector<std::pair<std::string, std::string>> lines = {{"A", "+0"}, {"X", "+0"}, {"I1", "+0"}, {"I2", "+0"},
        {"I3", "+0"}, {"I4", "+0"}, {"I5", "+0"}, {"I6", "+0"}, {"J", "+0"}, {"LC", "+0"}, {"OV", "0"}, {"CI", "E"},
        {"STATE", "ready"}, {"INSTRUCTIONS", "0"}, {"CYCLES", "0"}};
    // The order of the given values does not matter. A key that is not in the list changes
    // nothing, so a misspelt one leaves the default in the expected text.
    for (const auto& [key, value] : values)
        for (auto& line : lines)
            if (line.first == key)
                line.second = value;
    std::string text;
    for (const auto& [key, value] : lines)
        text += key + "=" + value + "\n";
    // The last line ends with a line end too, so a case can append memory lines directly, as
    // Halted + "M[10]=-42\n" does.
    return text;
}

// HaltProgram after its HLT answered Stop.
const std::string Halted = State({{"A", "+5"}, {"X", "-0"}, {"I3", "-7"}, {"LC", "+3"}, {"STATE", "ended"},
    {"INSTRUCTIONS", "4"}, {"CYCLES", "1003"}});

// The test compares this marker by content, so it must be a text that no case expects; a case
// holding it leaves that stream out of the comparison.
const char* const Unchecked = "\x01"; // any text

// Filled by position in braces, so the order of the fields matters to every row of the table. The
// two output fields have defaults and may be left off.
struct RunCase {
    const char* name;
    const char* source;
    // The test replaces "{src}" only where it is the whole argument. A "{dir}" inside an argument
    // is handed to Run as it stands.
    std::vector<std::string> args; // "{src}": the source file
    // The rows use 0 for a halt, a clean check or help, 1 for a failed assembly, 2 for a run-time
    // error, 3 for a run stopped before its halt, and 64 for bad usage or a file that cannot be
    // read or written.
    int exitCode;
    // "{dir}": the scratch folder, "{src}": the source file
    std::string out = Unchecked;
    std::string err = Unchecked;
};

// The case by its name in test output.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunnerCases : public RunnerFixture, public ::testing::WithParamInterface<RunCase> { };

TEST_P(RunnerCases, ExitCodeAndOutput)
{
    const RunCase& c = GetParam();
    const std::string source = Write("program.mix", c.source);
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(arg == "{src}" ? source : arg);
    const TRunResult result = Run(args);
    // Standard error is added to the failure message because it usually says why the code differs,
    // also in cases that do not compare it.
    EXPECT_EQ(result.ExitCode, c.exitCode) << result.Err;
    if (c.out != Unchecked) {
        EXPECT_EQ(result.Out, c.out);
    }
    if (c.err != Unchecked) {
        std::string err = c.err;
        // Each search starts again at the front and ends when no placeholder is left, which needs
        // a replacement that does not contain the placeholder itself. The 5 is the length of
        // "{dir}", and of "{src}" below.
        for (size_t at; (at = err.find("{dir}")) != std::string::npos;)
            err.replace(at, 5, Dir.string());
        for (size_t at; (at = err.find("{src}")) != std::string::npos;)
            err.replace(at, 5, source);
        EXPECT_EQ(result.Err, err);
    }
}

// Keeps the placeholder because the scratch folder is known only once a fixture exists. The test
// creates no file of this name, so opening it must fail.
const std::string Missing = "{dir}/missing.txt";

// HaltProgram takes 1 + 1 + 1 + 1000 = 1003 cycles, or 3 + 7 = 10 with --halt-cycles 7. Answering
// stop leaves LC on the HLT at 3, break moves it to 4. The dump ranges 11:12 and 10:11 overlap,
// yet cell 11 is expected once. HLT is operation 5 with field 2, so its word is 2 * 64 + 5 = 133.
// A limit of 4 lets the halt itself run, while 3 stops in front of it. Case names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Runner, RunnerCases,
    ::testing::Values(
        // Usage errors: one line, exit 64, nothing run.
        RunCase{"NoSource", HaltProgram, {}, 64, "", "vortik-run: no SOURCE given (see --help)\n"},
        RunCase{"TwoSources", HaltProgram, {"{src}", "{src}"}, 64, "", Unchecked},
        RunCase{"UnknownOption", HaltProgram, {"--fast", "{src}"}, 64, "",
            "vortik-run: unknown option '--fast' (see --help)\n"},
        RunCase{"MissingValue", HaltProgram, {"{src}", "--cards"}, 64, "",
            "vortik-run: --cards needs a value (see --help)\n"},
        RunCase{"BadHaltAnswer", HaltProgram, {"--halt", "pause", "{src}"}, 64, "",
            "vortik-run: --halt needs stop, break or continue, not 'pause' (see --help)\n"},
        RunCase{"NegativeLimit", HaltProgram, {"--max-instructions", "-1", "{src}"}, 64, "", Unchecked},
        RunCase{"HaltCyclesNotANumber", HaltProgram, {"--halt-cycles", "12x", "{src}"}, 64, "",
            "vortik-run: --halt-cycles needs a whole number from 0 to 2147483647, not '12x' (see --help)\n"},
        RunCase{"DumpWithoutRange", HaltProgram, {"--dump", "10", "{src}"}, 64, "",
            "vortik-run: --dump needs FROM:TO with addresses from 0 to 3999, not '10' (see --help)\n"},
        RunCase{"DumpOutsideMemory", HaltProgram, {"--dump", "3990:4000", "{src}"}, 64, "", Unchecked},
        RunCase{"DumpBackwards", HaltProgram, {"--dump", "11:10", "{src}"}, 64, "",
            "vortik-run: --dump range '11:10' ends before it starts (see --help)\n"},
        RunCase{"FlagWithValue", HaltProgram, {"--stats=yes", "{src}"}, 64, "",
            "vortik-run: --stats takes no value (see --help)\n"},
        RunCase{"Help", HaltProgram, {"--help"}, 0, Unchecked, ""},
        // Files that cannot be read or written.
        RunCase{"MissingSource", HaltProgram, {Missing}, 64, "",
            "vortik-run: cannot read '{dir}/missing.txt': No such file or directory\n"},
        RunCase{"MissingCards", HaltProgram, {"--cards", Missing, "{src}"}, 64, "",
            "vortik-run: cannot read '{dir}/missing.txt': No such file or directory\n"},
        RunCase{"UnwritableState", HaltProgram, {"--state", "{dir}/no/such/state.txt", "{src}"}, 64, "",
            "vortik-run: cannot write '{dir}/no/such/state.txt': No such file or directory\n"},
        // Assembly.
        RunCase{"AssemblyFails", BadOperation, {"--state", "-", "{src}"}, 1, "",
            "{src}:1: error: Symbol FOO is not an operator or pseudo-operator\n"},
        RunCase{"CheckOnly", HaltProgram, {"--check", "--state", "-", "{src}"}, 0, "", ""},
        RunCase{"CheckWithWarning", NoHalt, {"--check", "{src}"}, 0, "", NoHltWarning},
        // How a run ends, and the state it leaves.
        RunCase{"HaltStop", HaltProgram, {"--state", "-", "{src}"}, 0, Halted, ""},
        RunCase{"HaltBreak", HaltProgram, {"--halt", "break", "--state", "-", "{src}"}, 0,
            State({{"A", "+5"}, {"X", "-0"}, {"I3", "-7"}, {"LC", "+4"}, {"STATE", "stopped"}, {"INSTRUCTIONS", "4"},
                {"CYCLES", "1003"}}),
            ""},
        RunCase{"HaltCycles", HaltProgram, {"--halt-cycles", "7", "--state", "-", "{src}"}, 0,
            State({{"A", "+5"}, {"X", "-0"}, {"I3", "-7"}, {"LC", "+3"}, {"STATE", "ended"}, {"INSTRUCTIONS", "4"},
                {"CYCLES", "10"}}),
            ""},
        RunCase{"DumpedCellsInAddressOrder", HaltProgram, {"--dump", "11:12", "--dump=10:11", "--state", "-", "{src}"},
            0, Halted + "M[10]=-42\nM[11]=+1000000\nM[12]=+0\n", ""},
        RunCase{"HaltContinueRunsOn", HaltThenJumpOut, {"--halt", "continue", "--state", "-", "{src}"}, 3,
            State({{"A", "+9"}, {"J", "+3"}, {"LC", "+4000"}, {"STATE", "ended"}, {"INSTRUCTIONS", "3"},
                {"CYCLES", "1002"}}),
            LeftMemory},
        RunCase{"UnassembledCellDeclined", NoHalt, {"--state", "-", "{src}"}, 3,
            State({{"A", "+1"}, {"LC", "+1"}, {"STATE", "stopped"}, {"INSTRUCTIONS", "1"}, {"CYCLES", "1"}}),
            std::string(NoHltWarning) + "{src}: stopped: the cell at address 1 was not assembled\n"},
        RunCase{"UnassembledCellsRunToTheEndOfMemory", NoHalt, {"--run-unassembled", "--state", "-", "{src}"}, 3,
            State({{"A", "+1"}, {"LC", "+4000"}, {"STATE", "ended"}, {"INSTRUCTIONS", "4000"}, {"CYCLES", "4000"}}),
            std::string(NoHltWarning) + LeftMemory},
        RunCase{"RuntimeError", PrintThenFail, {"--printer", "{dir}/printed.txt", "--state", "-", "{src}"}, 2,
            State({{"I1", "+4000"}, {"LC", "+2"}, {"STATE", "executing"}, {"INSTRUCTIONS", "2"}, {"CYCLES", "4"}}),
            "{src}:3: run-time error: 4000 is not a valid address (at 0002: LDA 0,1)\n"},
        // The line the listing shows for the word, and a message box's lines on one line.
        RunCase{"InvalidIndexNamesItsLine", BadIndexOnLine4, {"{src}"}, 2, "",
            "{src}:4: run-time error: Invalid index (7) from source line 4 (at 0002: CON 7(3:3))\n"},
        RunCase{"LockedCellMessageHasPlainLineEnds", TouchLockedBlock, {"{src}"}, 2, "",
            "{src}:2: run-time error: Unable to read from locked memory cell #100. It is locked by device 16. "
            "(at 0001: LDA 100)\n"},
        RunCase{"WordInTheLastCellRuns", HaltInLastCell, {"--state", "-", "--dump", "3999:3999", "{src}"}, 0,
            State({{"LC", "+3999"}, {"STATE", "ended"}, {"INSTRUCTIONS", "1"}, {"CYCLES", "1000"}}) + "M[3999]=+133\n",
            ""},
        RunCase{"LimitStopsALoop", Loop, {"--max-instructions", "5", "--state", "-", "{src}"}, 3,
            State({{"J", "+1"}, {"STATE", "running"}, {"INSTRUCTIONS", "5"}, {"CYCLES", "5"}}),
            "{src}:1: stopped: instruction limit of 5 reached (at 0000: JMP *)\n"},
        RunCase{"LimitZeroRunsNothing", HaltProgram, {"--max-instructions", "0", "--state", "-", "{src}"}, 3,
            State({{"STATE", "ready"}}), "{src}:1: stopped: instruction limit of 0 reached (at 0000: ENTA 5)\n"},
        RunCase{"LimitReachedByTheHalt", HaltProgram, {"--max-instructions", "4", "{src}"}, 0, "", ""},
        RunCase{"LimitOneShortOfTheHalt", HaltProgram, {"--max-instructions", "3", "{src}"}, 3, "",
            "{src}:4: stopped: instruction limit of 3 reached (at 0003: HLT)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

class RunnerFiles : public RunnerFixture { };

TEST_F(RunnerFiles, MediaAreWrittenAlsoWhenTheRunFails)
{
    const std::string source = Write("p.mix", PrintThenFail);
    // The punch goes to standard output, where a stray record would show, while the printer goes
    // to a file.
    const TRunResult result = Run({"--printer", "{dir}/printed.txt", "--punch", "-", source});
    EXPECT_EQ(result.ExitCode, 2);
    // A printer line is 24 words of 5 characters, and zero bytes print as blanks. All 120 are kept
    // in the file, trailing ones included.
    EXPECT_EQ(Read((Dir / "printed.txt").string()), std::string(120, ' ') + "\n");
    EXPECT_EQ(result.Out, ""); // the punch wrote nothing
}

TEST_F(RunnerFiles, CrLfSourceAndMissingLastLineEndAssembleAsLf)
{
    const std::string lf = Write("lf.mix", HaltProgram);
    std::string crlf = HaltProgram;
    // Stepping by 2 passes the "\r\n" just written. A smaller step would find the same "\n" again
    // and never finish.
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.replace(at, 1, "\r\n");
    // Drops the final "\r\n", so this one source covers both the CR LF style and a last line
    // without an end.
    crlf.resize(crlf.size() - 2);
    const std::string other = Write("crlf.mix", crlf);
    // The range 0:11 takes in the four instructions and the constants at 10 and 11, so a
    // difference in any assembled word shows in the output.
    const TRunResult expected = Run({"--state", "-", "--dump", "0:11", lf});
    const TRunResult result = Run({"--state", "-", "--dump", "0:11", other});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, expected.Out);
    EXPECT_EQ(result.Err, "");
}

TEST_F(RunnerFiles, CrOnlySourceAssemblesAsLf)
{
    std::string cr = HaltProgram;
    // Leaves no "\n" at all. A reader that splits only at "\n" would see the whole program as a
    // single line.
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    const TRunResult expected = Run({"--state", "-", "--dump", "0:11", Write("lf.mix", HaltProgram)});
    const TRunResult result = Run({"--state", "-", "--dump", "0:11", Write("cr.mix", cr)});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, expected.Out);
    EXPECT_EQ(result.Err, "");
}

TEST_F(RunnerFiles, CrOnlyCardsReadAsLines)
{
    // JBUS loops on itself until the reader is done. The second wait also keeps the HLT from
    // ending the run before the card for 200 has arrived.
    const std::string source = Write("p.mix", " IN 100(16)\n JBUS *(16)\n IN 200(16)\n JBUS *(16)\n HLT\n END 0\n");
    const TRunResult result = Run(
        {"--cards", Write("cards.txt", "A\rB\r"), "--state", "-", "--dump", "100:100", "--dump", "200:200", source});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // A is character 1 and B is 2, each in the first of five bytes with blanks (0) behind it: 1 *
    // 64^4 = 16777216 and 2 * 64^4 = 33554432.
    EXPECT_NE(result.Out.find("M[100]=+16777216\nM[200]=+33554432\n"), std::string::npos) << result.Out;
}

// The printer's lines go to the file as they are written: memory does not
// grow with the output.
TEST_F(RunnerFiles, PrinterOutputIsStreamed)
{
    // The program prints first and counts afterwards, looping while A is less than the limit, so
    // it writes exactly the number of lines asked for. ORIG *+24 reserves the whole printer block.
    const auto peakKilobytes = [this](int lines) {
        const std::string source = Write("print.mix",
            " ENTA 0\nLOOP OUT BUF(18)\n INCA 1\n CMPA =" + std::to_string(lines) +
                "=\n JL LOOP\n HLT\nBUF ORIG *+24\n END 0\n");
        const TRunResult result = RunMeasured({"--printer", "{dir}/printer.txt", source});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        // Each line is 120 characters and a line end. Checking the size makes sure that the memory
        // figures belong to runs that really wrote everything.
        EXPECT_EQ(std::filesystem::file_size(Dir / "printer.txt"), static_cast<std::uintmax_t>(lines) * 121);
        return result.PeakKilobytes;
    };
    const long few = peakKilobytes(1000);
    const long many = peakKilobytes(100000); // 12 MB of output
    // Comparing two runs cancels the memory the program needs anyway. Holding the output would add
    // about 11,700 kB between 1000 and 100000 lines, well over the 6144 kB allowed here.
    EXPECT_LT(many - few, 6 * 1024) << few << " kB for 1000 lines, " << many << " kB for 100000";
}

// A printer file that cannot be created is found before the run: nothing
// runs, so no state is written either.
TEST_F(RunnerFiles, NothingRunsWhenThePrinterFileCannotBeCreated)
{
    const std::string source = Write("p.mix", HaltProgram);
    // The folder "no" is never made, so the file cannot be created. The program itself is sound
    // and would print its state if it ran.
    const std::string unwritable = (Dir / "no" / "printer.txt").string();
    const TRunResult result = Run({"--printer", unwritable, "--state", "-", source});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: cannot write '" + unwritable + "': No such file or directory\n");
    EXPECT_EQ(result.Out, "");
}

TEST_F(RunnerFiles, StatsReportTheRun)
{
    const std::string source = Write("p.mix", HaltProgram);
    const TRunResult result = Run({"--stats", source});
    EXPECT_EQ(result.ExitCode, 0);
    // rfind with position 0 tests for a prefix. The times that follow differ from run to run, so
    // only their labels are checked.
    EXPECT_EQ(result.Err.rfind("Instructions: 4\nCycles: 1003\nElapsed time: ", 0), 0u) << result.Err;
    EXPECT_NE(result.Err.find("\nInstructions per second: "), std::string::npos) << result.Err;
}

TEST_F(RunnerFiles, EachInputFileFeedsItsOwnUnit)
{
    // The three reads are started before the first wait, so the units are busy together. Each one
    // is waited for before the HLT, because the dump needs all three blocks filled.
    const std::string source = Write("p.mix",
        " IN 100(16)\n IN 200(19)\n IN 300(20)\n"
        " JBUS *(16)\n JBUS *(19)\n JBUS *(20)\n HLT\n END 0\n");
    // The files end their lines in three ways: LF, CR LF and no line end at all.
    const std::string cards = Write("cards.txt", "A\n"), typewriter = Write("typewriter.txt", "abc\r\n"),
                      tape = Write("tape.txt", "XYZ");
    const TRunResult result = Run({"--cards", cards, "--typewriter", typewriter, "--tape", tape, "--state", "-",
        "--dump", "100:100", "--dump", "200:200", "--dump", "300:300", source});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // A; A B C (lower case read as upper); X Y Z.
    const std::string cells = "M[100]=+16777216\nM[200]=+17313792\nM[300]=+460443648\n";
    // Needed before the subtraction below, which would wrap around on shorter output and make
    // substr throw.
    ASSERT_GE(result.Out.size(), cells.size());
    // The memory lines come last in the state. ABC packs to 1 * 64^4 + 2 * 64^3 + 3 * 64^2 =
    // 17313792, and XYZ likewise from 27, 28 and 29.
    EXPECT_EQ(result.Out.substr(result.Out.size() - cells.size()), cells);
}

// One note per input unit read past the end of its medium, after the run;
// the reads themselves are blank records as always.
TEST_F(RunnerFiles, InputReadPastTheEndIsNoted)
{
    // Index register 1 counts five card reads against a deck of two, which gives 3 blank cards.
    // The typewriter is read twice for one line and the empty tape once, which gives 1 blank line
    // each.
    const std::string source = Write("p.mix",
        " ENT1 5\nC IN 100(16)\n JBUS *(16)\n DEC1 1\n J1P C\n"
        " IN 200(19)\n JBUS *(19)\n IN 200(19)\n IN 300(20)\n HLT\n END 0\n");
    const std::vector<std::string> media = {"--cards", Write("cards.txt", "ONE\nTWO\n"), "--typewriter",
        Write("typewriter.txt", "LINE\n"), "--tape", Write("tape.txt", ""), source};
    const TRunResult gnu = Run(media);
    EXPECT_EQ(gnu.ExitCode, 0);
    EXPECT_EQ(gnu.Err,
        source + ": note: card reader: read 3 blank cards past the end of the deck\n" + source +
            ": note: typewriter: read 1 blank line past the end of its input\n" + source +
            ": note: paper tape: read 1 blank line past the end of the tape\n");
    std::vector<std::string> ide = media;
    // The same arguments with one option in front. In this format the notes carry neither the
    // source name nor the word "note".
    ide.insert(ide.begin(), "--message-format=ide");
    EXPECT_EQ(Run(ide).Err,
        "card reader: read 3 blank cards past the end of the deck\n"
        "typewriter: read 1 blank line past the end of its input\n"
        "paper tape: read 1 blank line past the end of the tape\n");
}

// The rule of the devices window: a NUL byte says a device file is no text,
// before anything runs. A source is read as it is; its line names the NUL.
TEST_F(RunnerFiles, DeviceFileWithANulByteIsRefused)
{
    // The length is passed because a plain C string would end at the NUL. The message counts bytes
    // from 1, so the NUL after AB is byte 3.
    const std::string cards = Write("cards.txt", std::string("AB\0C\n", 5));
    const TRunResult result = Run({"--cards", cards, "--state", "{dir}/state.txt", Write("p.mix", HaltProgram)});
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(
        result.Err, "vortik-run: cannot read '" + cards + "': It is not a text file: byte 3 is a NUL character.\n");
    EXPECT_FALSE(std::filesystem::exists(Dir / "state.txt"));

    // 5 + 3 + 7 = 15 bytes, with the NUL on the second line. Here the assembler reports it, as an
    // error at that line.
    const std::string source = Write("nul.mix", std::string(" HLT\n \0\n END 0\n", 15));
    EXPECT_EQ(Run({source}).Err, source + ":2: error: NUL is not in the MIX character set\n");
}
