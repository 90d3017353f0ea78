// The two forms of vortik-run's messages: "FILE:LINE: error: TEXT" as
// compilers write them (the default), and the IDE's "Error - (LINE): TEXT"
// under --message-format=ide, each message by each.
#include "runner_fixture.h"
#include "tests/support/core/CaseName.h"

namespace {

// Literals and local symbols ahead of the fault, so that a line count that
// forgot them (the generated literal lines, the local names) would be off.
const char* const LiteralsAndLocals = "* LITERALS AND LOCAL SYMBOLS BEFORE THE FAULT\n" // 1
                                      "         ORIG 100\n"                             // 2
                                      "START    LDA  =7=\n"                             // 3: 100
                                      "         ENT1 3\n"                               // 4: 101
                                      "2H       DEC1 1\n"                               // 5: 102
                                      "         J1P  2B\n"                              // 6: 103
                                      "         JMP  2F\n"                              // 7: 104
                                      "         HLT\n"                                  // 8: 105
                                      "2H       ADD  =1=\n"                             // 9: 106
                                      "         ENT1 10\n"                              // 10: 107
                                      "         LDX  3990,1\n"                          // 11: 108
                                      "         HLT\n"                                  // 12: 109
                                      "         END  START\n";                          // 13
// Jumps into its own literal, a word that is no valid instruction: the error
// belongs to the literal's cell and names the line that wrote the literal.
const char* const IntoALiteral = "* A LITERAL RUN AS AN INSTRUCTION\n" // 1
                                 "START    LDA  =7=\n"                 // 2: 0
                                 "1H       JMP  =3990=\n"              // 3: 1
                                 "         HLT\n"                      // 4: 2
                                 "         END  START\n";              // 5

// One program with its expected outcome in both forms. The exit code is stored once because the
// message form must not change it: 1 for a failed assembly, 2 for a run-time error, 3 for a
// stopped run, 0 where only a warning came.
struct FormCase {
    const char* name;
    const char* source;
    // Options for this case alone. The test appends the source path and later puts the format
    // option in front, so an option and its separate value, such as --max-instructions and 5, stay
    // side by side.
    std::vector<std::string> args; // the source follows
    int exitCode;
    // Compared as whole texts, so line ends and spaces count: the ide form has a space after the
    // colon of an error with a line or (Global), but none after that of a warning.
    std::string gnu, ide; // standard error in each form; "{src}": the source
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class RunnerMessageForms : public RunnerFixture, public ::testing::WithParamInterface<FormCase> { };

TEST_P(RunnerMessageForms, GnuByDefaultAndIdeOnRequest)
{
    const FormCase& c = GetParam();
    const std::string source = Write("prog.mix", c.source);
    // Takes its text by value, so the shared case stays unchanged. Every search restarts at the
    // front, which ends only because the path put in does not itself contain {src}.
    const auto expected = [&](std::string text) {
        for (size_t at; (at = text.find("{src}")) != std::string::npos;)
            text.replace(at, 5, source);
        return text;
    };
    // A copy, since the parameter is const and the list grows twice: by the source here, by the
    // format option before the second run.
    std::vector<std::string> args = c.args;
    args.push_back(source);
    // Run without any format option, so that this half also proves which form is the default.
    const TRunResult gnu = Run(args);
    EXPECT_EQ(gnu.ExitCode, c.exitCode);
    EXPECT_EQ(gnu.Err, expected(c.gnu));
    args.insert(args.begin(), "--message-format=ide");
    const TRunResult ide = Run(args);
    EXPECT_EQ(ide.ExitCode, c.exitCode);
    EXPECT_EQ(ide.Err, expected(c.ide));
    // The option may change standard error only; what goes to standard output has to be the same
    // in both runs.
    EXPECT_EQ(ide.Out, gnu.Out);
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerMessageForms,
    ::testing::Values(FormCase{"ErrorsAndWarningsWithAndWithoutLine", " ENTA 1\nX EQU 1\nX EQU 2\n LDA Y\n", {}, 1,
                          "{src}:3: error: Location X has already appeared\n"
                          "{src}: warning: HLT never occured so program may not terminate\n"
                          "{src}: error: Invalid program: END never occured\n",
                          "Error - (3): Location X has already appeared\n"
                          "Warning - (Global):HLT never occured so program may not terminate\n"
                          "Error - (Global): Invalid program: END never occured\n"},
        FormCase{"WarningOnALine", " HLT\n END 0\n NOP\n", {"--check"}, 0,
            "{src}:3: warning: Code should not appear after END\n", "Warning - (3):Code should not appear after END\n"},
        FormCase{"RuntimeErrorAfterLiteralsAndLocalSymbols", LiteralsAndLocals, {}, 2,
            "{src}:11: run-time error: 4000 is not a valid address (at 0108: LDX 3990,1)\n",
            "Run-time error: 4000 is not a valid address\n"},
        FormCase{"RuntimeErrorInALiteral", IntoALiteral, {}, 2,
            "{src}:3: run-time error: (7:6) is not a valid field (at 0004: CON 3990)\n",
            "Run-time error: (7:6) is not a valid field\n"},
        FormCase{"MessageBoxLinesJoined", " IN 100(16)\n LDA 100\n HLT\n END 0\n", {}, 2,
            "{src}:2: run-time error: Unable to read from locked memory cell #100. It is locked by device 16. "
            "(at 0001: LDA 100)\n",
            "Run-time error: Unable to read from locked memory cell #100.\n\nIt is locked by device 16.\n"},
        FormCase{"InstructionLimitAtALocalSymbol", " ENT1 0\n2H INC1 1\n JMP 2B\n HLT\n END 0\n",
            {"--max-instructions", "5"}, 3, "{src}:2: stopped: instruction limit of 5 reached (at 0001: INC1 1)\n",
            "Stopped: instruction limit of 5 reached\n"},
        FormCase{"UnassembledCell", " JMP 100\n HLT\n END 0\n", {}, 3,
            "{src}: stopped: the cell at address 100 was not assembled\n",
            "Stopped: the cell at address 100 was not assembled\n"},
        FormCase{"LeftMemory", " JMP 4000\n HLT\n END 0\n", {}, 3,
            "{src}: stopped: The instruction pointer references an invalid memory cell: 4000 is not a valid address\n",
            "The instruction pointer references an invalid memory cell:\n\n4000 is not a valid address\n"}),
    TCaseName());

// A fixture without parameters for the checks that do not compare the two forms; GoogleTest does
// not let TEST_F and TEST_P share one fixture class.
class RunnerMessages : public RunnerFixture { };

TEST_F(RunnerMessages, FormMustBeKnown)
{
    // The value is passed as a separate argument here, while the table's test joins it with an
    // equals sign, so both spellings are covered.
    const TRunResult result = Run({"--message-format", "msvc", Write("a.mix", " HLT\n END 0\n")});
    // 64 marks a bad call and differs from the codes for a failed assembly or run. The program
    // itself is valid, so only the option can be the cause.
    EXPECT_EQ(result.ExitCode, 64);
    EXPECT_EQ(result.Err, "vortik-run: --message-format needs gnu or ide, not 'msvc' (see --help)\n");
}

// The line of a message is the file's own line even where the assembler
// appended lines for literals, so an editor can jump to it.
TEST_F(RunnerMessages, LinesOfAMessageAreTheFilesLines)
{
    const std::string source = Write("lit.mix", " LDA =1=\n LDA =2=\n LDA =1234567890=\n HLT\n END 0\n");
    const TRunResult result = Run({source});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, source + ":3: error: Literal constants must be 9 characters or less\n");
}

} // namespace
