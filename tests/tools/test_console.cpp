// vortik-run --console: scripts on standard input, answers on standard output.
#include "runner_fixture.h"

#include "tests/support/core/CaseName.h"

namespace {

// Sums the cells 100..102 into A (10), stores it at 200, prints MSG, halts.
const char* const SumProgram = "* SUM THREE CELLS\n"     // 1
                               "BUF      EQU  100\n"     // 2
                               "         ORIG 100\n"     // 3
                               "         CON  5\n"       // 4
                               "         CON  7\n"       // 5
                               "         CON  -2\n"      // 6
                               "         ORIG 3000\n"    // 7
                               "START    ENT1 2\n"       // 8  3000
                               "LOOP     ADD  BUF,1\n"   // 9  3001
                               "         DEC1 1\n"       // 10 3002
                               "         J1NN LOOP\n"    // 11 3003
                               "         STA  200\n"     // 12 3004
                               "         OUT  MSG(18)\n" // 13 3005
                               "         HLT\n"          // 14 3006
                               "MSG      ALF HELLO\n"    // 15 3007
                               "         END  START\n";  // 16

// One script for SumProgram and the answers it must produce, compared as a whole, so a missing,
// extra or reordered line fails the case.
struct TConsoleCase {
    std::string Name;
    std::string Script;
    std::string Out; // after the "ready" line
    // GoogleTest finds this by argument lookup and shows a failing case by its name instead of
    // dumping the struct.
    friend void PrintTo(const TConsoleCase& c, std::ostream* os) { *os << c.Name; }
};

class ConsoleFixture : public RunnerFixture {
protected:
    // Runs vortik-run --console on source with script as standard input.
    TRunResult RunConsole(
        const std::string& source, const std::string& script, const std::vector<std::string>& options = {})
    {
        // Builds its own command because Run() takes standard input from /dev/null, while here the
        // script has to arrive there. The options go before the source file.
        std::string command = Quote(VORTIK_RUN_PATH) + " --console";
        for (const std::string& option : options)
            command += " " + Quote(option);
        // The name sum.mix matters: the assembler's messages quote it, and a test below looks for
        // it. Everything is quoted for the shell, since the scratch path may hold special
        // characters.
        command += " " + Quote(Write("sum.mix", source)) + " <" + Quote(Write("script.txt", script)) + " >" +
            Quote((Dir / "out").string()) + " 2>" + Quote((Dir / "err").string());
        const int status = std::system(command.c_str());
        TRunResult result;
        // Anything but a normal exit becomes -1, which equals none of the codes expected below.
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.Out = Read((Dir / "out").string());
        result.Err = Read((Dir / "err").string());
        return result;
    }
};

// Kept apart from ConsoleFixture because GetParam() needs a parameterised test, and the TEST_F
// tests below have no parameter.
class ConsoleScript : public ConsoleFixture, public ::testing::WithParamInterface<TConsoleCase> { };

TEST_P(ConsoleScript, AnswersEachCommandInItsForm)
{
    // SumProgram's loop adds cells 102, 101 and 100 with I1 at 2, 1 and 0, so A goes from -2 to 5
    // to 10 and I1 ends at -1. That makes 13 instructions: ENT1, three rounds of three, then STA,
    // OUT and HLT. The expected answers follow from these numbers.
    const TRunResult result = RunConsole(SumProgram, GetParam().Script);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, "ready at 3000 line 8\n" + GetParam().Out);
    EXPECT_EQ(result.Err, "");
}

// Each case starts a new process, so breakpoint numbers begin at 1 again; within a case they are
// not reused after a delete. In the first case the step after quit gets no answer, as quit ends
// the reading. There, M[3001] is ADD BUF,1 packed in bytes of 64: address 100 is 1 * 64 + 36, then
// index 1, field 5 and code 1. In "going back", two steps back from 3004 undo J1NN and DEC1, so I1
// returns from -1 to 0 while A stays 10. The bad commands end with a good step, which shows that
// none of them moved the machine.
INSTANTIATE_TEST_SUITE_P(Console, ConsoleScript,
    ::testing::Values(
        TConsoleCase{"steps and values",
            "step\nprint I1\nstep 2\nprint a\nprint 3001\nprint BUF\nprint M[BUF+1](4:5) + 1\nprint CI\nquit\n"
            "step\n",
            "stopped at 3001 line 9: Step\n"
            "I1 = + 00 00 00 00 02 (2)\n"
            "stopped at 3003 line 11: Step\n"
            "A = - 00 00 00 00 02 (-2)\n"
            "M[3001] = + 01 36 01 05 01 (26218817)\n"
            "BUF = 100\n"
            "M[BUF+1](4:5) + 1 = 8\n"
            "CI = E\n"},
        TConsoleCase{"breakpoints by line, address and symbol",
            "break 12\nbreak @3003\nbreak LOOP+1\nrun\nprint A\nrun\ndelete 2\ndelete 3\nrun\nrun\n",
            "breakpoint 1 at 3004 line 12\n"
            "breakpoint 2 at 3003 line 11\n"
            "breakpoint 3 at 3002 line 10\n"
            "stopped at 3002 line 10: Breakpoint: line 10\n"
            "A = - 00 00 00 00 02 (-2)\n"
            "stopped at 3003 line 11: Breakpoint: line 11\n"
            "deleted 2\n"
            "deleted 3\n"
            "stopped at 3004 line 12: Breakpoint: line 12\n"
            "printer: HELLO\n"
            "ended at 3006 line 14: HLT\n"},
        TConsoleCase{"a condition that never holds never stops", "when A > 100\nrun\nprint M[200]\n",
            "condition 1: A > 100\n"
            "printer: HELLO\n"
            "ended at 3006 line 14: HLT\n"
            "M[200] = 10\n"},
        TConsoleCase{"conditions stop after the instruction that made them true",
            "when PASSES(LOOP) = 2\nrun\nprint I1\ndelete 1\nwhen M[I1 - 1] < 0\nrun\n",
            "condition 1: PASSES(LOOP) = 2\n"
            "stopped at 3002 line 10: Condition: PASSES(LOOP) = 2 at line 9\n"
            "I1 = + 00 00 00 00 01 (1)\n"
            "deleted 1\n"
            "condition 2: M[I1 - 1] < 0\n"
            "stopped at 3003 line 11: Error: Condition M[I1 - 1] < 0: Address -1 is outside memory\n"},
        TConsoleCase{"watchpoints on cells and registers", "watch 200\nwatch a\nrun\nrun\ndelete 2\nrun\nrun\n",
            "watchpoint 1: cell 200\n"
            "watchpoint 2: A\n"
            "stopped at 3002 line 10: Watchpoint: A changed from +0 to -2 at line 9\n"
            "stopped at 3002 line 10: Watchpoint: A changed from -2 to +5 at line 9\n"
            "deleted 2\n"
            "stopped at 3005 line 13: Watchpoint: cell 200 changed from +0 to +10 at line 12\n"
            "printer: HELLO\n"
            "ended at 3006 line 14: HLT\n"},
        TConsoleCase{"going back", "break 12\nrun\nback 2\nprint A\nprint I1\nback 100\nrun\nrback\nstep 4\nprint A\n",
            "breakpoint 1 at 3004 line 12\n"
            "stopped at 3004 line 12: Breakpoint: line 12\n"
            "stopped at 3002 line 10: Step back\n"
            "A = + 00 00 00 00 10 (10)\n"
            "I1 = + 00 00 00 00 00 (0)\n"
            "stopped at 3000 line 8: Step Back stopped at the start of the run\n"
            "stopped at 3004 line 12: Breakpoint: line 12\n"
            "stopped at 3000 line 8: Run Backward stopped at the start of the run\n"
            "stopped at 3001 line 9: Step\n"
            "A = - 00 00 00 00 02 (-2)\n"},
        TConsoleCase{"bad commands get one error line each",
            "frob\nstep x\nstep 0\nbreak 99\nbreak NOPE\nbreak\nprint M[\nprint 4000\nprint\ndelete 7\n"
            "delete x\nwhen\nwhen A >\nrun now\nstate 1\nwatch\nwatch 100(1:2)\nwatch A any\nwatch 300..200\n"
            "watch BUFF\nback x\nrback 2\n   \nstep\n",
            "error: unknown command \"frob\" (try help)\n"
            "error: step needs a count of at least 1, not \"x\"\n"
            "error: step needs a count of at least 1, not \"0\"\n"
            "error: line 99 holds no instruction\n"
            "error: Unknown symbol \"NOPE\" at column 1\n"
            "error: break needs a LINE, @ADDR or SYMBOL\n"
            "error: Expected an operand at column 3\n"
            "error: address 4000 is outside memory\n"
            "error: print needs a register, an address or an expression\n"
            "error: no breakpoint, watchpoint or condition 7\n"
            "error: delete needs the number of a breakpoint, watchpoint or condition, not \"x\"\n"
            "error: when needs a condition\n"
            "error: Expected an operand at column 4\n"
            "error: run takes no argument\n"
            "error: state takes no argument\n"
            "error: watch needs a cell, a range of cells or a register\n"
            "error: a watchpoint watches whole cells: use when with M[ADDR](L:R) for a field\n"
            "error: any applies to cells, not to A\n"
            "error: the range 300..200 ends before it starts\n"
            "error: Unknown symbol \"BUFF\" at column 1\n"
            "error: back needs a count of at least 1, not \"x\"\n"
            "error: rback takes no argument\n"
            "stopped at 3001 line 9: Step\n"},
        TConsoleCase{"the end of the program", "run\nstep\nrun\nstate\n",
            "printer: HELLO\n"
            "ended at 3006 line 14: HLT\n"
            "error: the program has ended\n"
            "error: the program has ended\n"
            "A=+10\nX=+0\nI1=-1\nI2=+0\nI3=+0\nI4=+0\nI5=+0\nI6=+0\nJ=+3004\nLC=+3006\nOV=0\nCI=E\n"
            "STATE=ended\nINSTRUCTIONS=13\nCYCLES=1016\n"}),
    TCaseName());

TEST_F(ConsoleFixture, HelpListsTheCommands)
{
    const TRunResult result = RunConsole(SumProgram, "help\n");
    EXPECT_EQ(result.ExitCode, 0);
    // The leading line break ties each command to the start of a line, and the space after names
    // such as run keeps a longer word from matching. The ready line supplies the break before the
    // first line of help.
    for (const char* command : {"\nbreak LINE", "\nwatch ADDR", "\nwatch REG", "\nwhen EXPR", "\ndelete N",
             "\nstep [N]", "\nback [N]", "\nrun ", "\nrback ", "\nprint ", "\nstate ", "\nhelp ", "\nquit "})
        EXPECT_NE(result.Out.find(command), std::string::npos) << command;
}

TEST_F(ConsoleFixture, AFailedAssemblyEndsBeforeAnyCommand)
{
    // FOO is no MIX operation. The console stops before its ready line, so standard output stays
    // empty and the step in the script is never answered.
    const TRunResult result = RunConsole(" FOO 1\n HLT\n END 0\n", "step\n");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("sum.mix:1: error: "), std::string::npos) << result.Err;
}

TEST_F(ConsoleFixture, TheInstructionLimitBoundsEachRun)
{
    // JMP * jumps to itself, so only the limit can stop it. The second run reports the limit again
    // rather than an ended program: the count starts afresh for each run, and reaching it leaves
    // the program able to go on.
    const TRunResult result = RunConsole(" JMP *\n HLT\n END 0\n", "run\nrun\n", {"--max-instructions", "1000"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out,
        "ready at 0 line 1\n"
        "stopped at 0 line 1: Instruction limit\n"
        "stopped at 0 line 1: Instruction limit\n");
}

TEST_F(ConsoleFixture, RefusesWhatItCannotUse)
{
    // A null Err marks a message that holds the scratch path, different on every run; for it only
    // the file name is looked for.
    struct TCase {
        std::vector<std::string> Args;
        const char* Err;
    };
    // The test creates none of these files. The first two cases must still complain about the
    // arguments, and only the last about a file it cannot read.
    const TCase cases[] = {
        {{"--console", "a.mix", "b.mix"}, "vortik-run: --console debugs one SOURCE (see --help)\n"},
        {{"--console", "--state", "-", "a.mix"},
            "vortik-run: --console takes only --cards, --typewriter, --tape, --halt, --run-unassembled, "
            "--halt-cycles, --max-instructions and --message-format (see --help)\n"},
        {{"--console", "{dir}/missing.mix"}, nullptr},
    };
    for (const TCase& c : cases) {
        // Run() serves here, not RunConsole: these cases need the bare argument list and the {dir}
        // replacement, and no script.
        const TRunResult result = Run(c.Args);
        // 64 sets a refused command line or source file apart from a failed assembly, which exits
        // with 1.
        EXPECT_EQ(result.ExitCode, 64);
        EXPECT_EQ(result.Out, "");
        if (c.Err)
            EXPECT_EQ(result.Err, c.Err);
        else
            EXPECT_NE(result.Err.find("missing.mix"), std::string::npos) << result.Err;
    }
}

} // namespace
