/*
 * Drives an interactive debugging session over one assembled program: a command line comes in, is
 * carried out on the session, and the answer goes out in flushed lines. Run loads and assembles
 * the source, then passes each line to Execute, which splits off the command word and gives the
 * rest to a handler. Handlers refuse a bad request by throwing, and Run turns that into an "error:
 * " answer and goes on. Commands that move the machine end in Stopped, which takes its reason from
 * the caller, the debugger's last stop or the last event in FDialogs. They clear that event before
 * moving, or an old one would explain the new stop.
 */
#include "tools/Console.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "assembler/MIXAssembler.h"
#include "debug/Expression.h"
#include "debug/ExpressionError.h"
#include "debug/MIXDebugger.h"
#include "model/MIXExceptions.h"
#include "model/MIXLimits.h"
#include "model/MIXProgram.h"
#include "session/MIXSession.h"
#include "tools/OutputChannel.h"
#include "tools/RunMessages.h"
#include "tools/RunnerDialogs.h"
#include "tools/StateText.h"
#include "tools/TextFiles.h"
#include "tools/Verdict.h"

// Plain text, not built from the code: a change to the chain of commands in Execute, or to the
// names Watch and Print accept, has to be made here too.
const char* const ConsoleHelp =
    "break LINE            stop before the instruction of source line LINE\n"
    "break @ADDR|SYMBOL    stop before the instruction at an address (a number after @, or a symbol or expression)\n"
    "watch ADDR [any]      stop after an instruction that changes cell ADDR (any: that writes it)\n"
    "watch ADDR..ADDR [any]  the same for a range of cells\n"
    "watch REG             stop after an instruction that changes A, X, I1..I6, J, OV or CI\n"
    "when EXPR             stop after any instruction that leaves EXPR true\n"
    "delete N              remove breakpoint, watchpoint or condition N\n"
    "step [N]              execute N instructions (default 1)\n"
    "back [N]              undo the last N instructions (default 1)\n"
    "run                   execute until HLT, a breakpoint, a watchpoint, a condition, an error or the end\n"
    "rback                 go back to the last place a run would have stopped, or to the start\n"
    "print REG|ADDR|EXPR   a register (A X I1..I6 J LC) or cell ADDR as a word, or the value of EXPR\n"
    "state                 the registers, toggles, state and totals as KEY=VALUE lines\n"
    "help                  this text\n"
    "quit                  end the session (so does the end of input)\n";

namespace {

// The word's sign and five bytes, then its value: "+ 00 00 00 00 05 (5)".
std::string WordText(const TMIXWord& word)
{
    std::string text = word.IsNegative() ? "-" : "+";
    for (int b = 1; b <= 5; ++b) {
        const int v = word.GetField(b, b);
        text += ' ';
        // Two decimal digits a byte keep the columns aligned: 5 shows as 05 and 63 as 63.
        text += static_cast<char>('0' + v / 10);
        text += static_cast<char>('0' + v % 10);
    }
    const int value = word.Value();
    // A word can be minus zero but an int cannot, so the sign is asked of the word itself and the
    // value then shows as (-0).
    return text + " (" + (value == 0 && word.IsNegative() ? "-0" : std::to_string(value)) + ")";
}

// True when the whole text is a decimal integer that fits 64 bits: "12" and "-3" pass, while "",
// "+5" and "12x" fail. Since negative numbers pass, callers check the range themselves. Break and
// Print take false to mean that the text is something to evaluate.
bool ParseNumber(const std::string& text, std::int64_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Thrown by the handlers for a request they cannot carry out and caught in Run. It has no base
// class, so a catch of std::exception would not take it.
struct TConsoleError {
    std::string Text;
};

// Keeps the options and both streams by reference, so they must outlive it. One object serves one
// Run: the machine, the breakpoints and the echo counters carry over from command to command.
class TConsole {
public:
    TConsole(const TRunOptions& options, std::istream& in, std::ostream& out)
        : FOptions(options), FIn(in), FOut(out), FDialogs(options.Halt, options.RunUnassembled)
    { }

    int Run();

private:
    bool Load();
    // One command line; false for quit.
    bool Execute(const std::string& line);
    void Break(const std::string& argument);
    void Watch(const std::string& argument);
    void When(const std::string& argument);
    void Delete(const std::string& argument);
    void Step(const std::string& argument);
    void Back(const std::string& argument);
    void Go();
    void RunBack();
    void Print(const std::string& argument);
    void State();
    // After a step or run: the output lines the devices wrote, then where
    // the machine stands and why.
    void Stopped(const std::string& reason);
    std::string StopText() const;
    std::string Place();
    // The 1-based source line whose word lies at address; 0 for none (an
    // unassembled cell, a literal's).
    int LineOf(int address);
    void EchoOutput();
    int Address(const std::string& text);
    std::int64_t Evaluate(const std::string& text);
    TMIXExpression Compile(const std::string& text);
    // Flushed line by line, so that a program at the other end of a pipe sees the answer before it
    // sends the next command.
    void Answer(const std::string& line) { FOut << line << '\n' << std::flush; }

    const TRunOptions& FOptions;
    std::istream& FIn;
    std::ostream& FOut;
    TMIXSession FSession;
    TRunnerDialogs FDialogs;
    int FEchoed[2] = {0, 0}; // lines of the punch and the printer shown so far
};

int TConsole::Run()
{
    try {
        if (!Load())
            return reAssembly;
    } catch (const TFileError& e) {
        std::cerr << "vortik-run: " << e.Reason << '\n';
        return reUsage;
    }
    // Comes after a successful assembly and before the first command is read, so whoever drives
    // the console can wait for it.
    Answer("ready " + Place());
    std::string line;
    while (std::getline(FIn, line)) {
        // Input with CR LF line ends leaves the CR on the line. Execute trims just blanks and
        // tabs, so "quit" would otherwise be an unknown command.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The try stands inside the loop, so a failed command costs one error answer and not the
        // session.
        try {
            if (!Execute(line))
                break;
        } catch (const TConsoleError& e) {
            Answer("error: " + e.Text);
        } catch (const EMIXExpressionError& e) {
            Answer(std::string("error: ") + e.what());
        } catch (const EMIXError& e) {
            Answer("error: " + OneLine(e.what()));
        }
    }
    // Reached by quit and by the end of input alike. How the program itself fared, even a run-time
    // error, does not change the status.
    return reHalted;
}

bool TConsole::Load()
{
    const std::string& source = FOptions.Sources.front();
    FSession.OwnSource().Assign(ReadTextLines(source, SourceText));
    // An empty path means the option was not given, and the unit's medium is then left alone.
    const auto read = [&](const std::string& path, int unit) {
        if (!path.empty())
            FSession.OwnMedium(unit).Assign(ReadTextLines(path, DeviceText));
    };
    read(FOptions.Cards, 16);
    read(FOptions.Typewriter, 19);
    read(FOptions.Tape, 20);
    TMIXMachine& machine = FSession.Machine();
    machine.SetHaltCycles(FOptions.HaltCycles);
    FSession.SetDialogs(&FDialogs);
    const bool assembled = FSession.Assemble();
    TRunMessages messages(FOptions.MessageFormat, source, TStdChannel::Err());
    // Diagnostics are passed on whether or not the assembly succeeded. They go to standard error,
    // which keeps the answers on the output stream in their fixed form.
    for (const TMIXDiagnostic& diagnostic : FSession.Diagnostics())
        messages.Assembler(diagnostic);
    return assembled;
}

// Cuts the line at the first blank or tab after the command word and trims the rest at both ends:
// "  watch 10..12  any " gives the command "watch" and the argument "10..12  any", inner blanks
// kept. A blank line does nothing and gets no answer.
bool TConsole::Execute(const std::string& line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return true;
    const size_t end = line.find_first_of(" \t", start);
    const std::string command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string argument;
    if (end != std::string::npos) {
        const size_t from = line.find_first_not_of(" \t", end);
        if (from != std::string::npos)
            argument = line.substr(from, line.find_last_not_of(" \t") + 1 - from);
    }
    // Called before the command acts, so "run 5" is refused outright instead of running with the 5
    // ignored.
    const auto noArgument = [&] {
        if (!argument.empty())
            throw TConsoleError{command + " takes no argument"};
    };
    if (command == "quit") {
        noArgument();
        return false;
    }
    if (command == "break")
        Break(argument);
    else if (command == "watch")
        Watch(argument);
    else if (command == "when")
        When(argument);
    else if (command == "delete")
        Delete(argument);
    else if (command == "step")
        Step(argument);
    else if (command == "back")
        Back(argument);
    else if (command == "run") {
        noArgument();
        Go();
    } else if (command == "rback") {
        noArgument();
        RunBack();
    } else if (command == "print")
        Print(argument);
    else if (command == "state") {
        noArgument();
        State();
    } else if (command == "help") {
        noArgument();
        FOut << ConsoleHelp << std::flush;
    } else
        throw TConsoleError{"unknown command " + QuotedText(command) + " (try help)"};
    return true;
}

TMIXExpression TConsole::Compile(const std::string& text)
{
    // The assembler's lexicon lets an expression name the program's symbols, so this depends on
    // Load having assembled the source.
    return TMIXExpression::Compile(text, &FSession.Assembler().Lexicon());
}

// Worked out against the machine as it stands now, so the same text can give another value after a
// step.
std::int64_t TConsole::Evaluate(const std::string& text) { return Compile(text).Value(FSession.Machine()); }

// An address: a number, or a symbol or expression.
int TConsole::Address(const std::string& text)
{
    const std::int64_t value = Evaluate(text);
    // Checked while the value still has 64 bits; after the cast a huge result could pass for a
    // valid address.
    if (value < 0 || value >= MIXMemorySize)
        throw TConsoleError{"address " + std::to_string(value) + " is outside memory"};
    return static_cast<int>(value);
}

void TConsole::Break(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"break needs a LINE, @ADDR or SYMBOL"};
    std::int64_t line = 0;
    int address = -1;
    if (ParseNumber(argument, line)) {
        // Searches memory upwards, so the lowest cell that came from the line is the one named in
        // the answer.
        for (int a = 0; a < MIXMemorySize && address < 0; ++a)
            if (LineOf(a) == line)
                address = a;
        if (address < 0)
            throw TConsoleError{"line " + argument + " holds no instruction"};
    } else {
        address = Address(argument[0] == '@' ? argument.substr(1) : argument);
        line = LineOf(address);
        if (line == 0)
            throw TConsoleError{"cell " + std::to_string(address) + " holds no instruction"};
    }
    // The session sets the breakpoint by line, and the debugger is then asked for the id it got,
    // which is the number Delete expects.
    FSession.SetBreakpointLine(static_cast<int>(line), true);
    const int id = FSession.Debugger().LineBreakpoint(static_cast<int>(line));
    Answer("breakpoint " + std::to_string(id) + " at " + std::to_string(address) + " line " + std::to_string(line));
}

// Peels the argument in order: a trailing "any", then a register name, then a cell or a range. For
// "watch 10..12 any" the mode becomes wmAnyWrite, what is left is "10..12", first is 10 and last
// is 12, and the answer reads "cells 10..12 any write".
void TConsole::Watch(const std::string& argument)
{
    std::string what = argument;
    TMIXWatchMode mode = wmChange;
    // The word counts as the mode only after a blank or tab, so "watch any" by itself goes on to
    // be read as an address expression.
    if (const size_t blank = what.find_last_of(" \t"); blank != std::string::npos && what.substr(blank + 1) == "any") {
        mode = wmAnyWrite;
        what.erase(what.find_last_not_of(" \t", blank) + 1);
    }
    if (what.empty())
        throw TConsoleError{"watch needs a cell, a range of cells or a register"};
    // Upper case is for matching register names; the address expression below still gets the text
    // as it was typed.
    std::string name = what;
    for (char& c : name)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // Registers come before expressions, so a symbol spelled like a register cannot be watched by
    // its bare name. The loop needs the enumerators from wrA to wrComparison to be consecutive.
    for (int reg = wrA; reg <= wrComparison; ++reg)
        if (name == WatchRegisterName(static_cast<TMIXWatchRegister>(reg))) {
            if (mode == wmAnyWrite)
                throw TConsoleError{"any applies to cells, not to " + name};
            const int id = FSession.Debugger().AddWatchRegister(static_cast<TMIXWatchRegister>(reg));
            Answer("watchpoint " + std::to_string(id) + ": " + name);
            return;
        }
    if (what.back() == ')')
        throw TConsoleError{"a watchpoint watches whole cells: use when with M[ADDR](L:R) for a field"};
    // Without dots the first substr takes the whole text. Each end is evaluated by itself, so a
    // range may be written with symbols, as in TABLE..TABLE+9.
    const size_t dots = what.find("..");
    const int first = Address(what.substr(0, dots));
    const int last = dots == std::string::npos ? first : Address(what.substr(dots + 2));
    if (last < first)
        throw TConsoleError{
            "the range " + std::to_string(first) + ".." + std::to_string(last) + " ends before it starts"};
    const int id = FSession.Debugger().AddWatchCells(first, last, mode);
    Answer("watchpoint " + std::to_string(id) + ": " +
        (first == last ? "cell " + std::to_string(first)
                       : "cells " + std::to_string(first) + ".." + std::to_string(last)) +
        (mode == wmAnyWrite ? " any write" : ""));
}

void TConsole::When(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"when needs a condition"};
    // The text goes to the debugger together with the lexicon, so a condition can name the
    // program's symbols.
    const int id = FSession.Debugger().AddCondition(argument, FSession.Assembler().Lexicon());
    Answer("condition " + std::to_string(id) + ": " + argument);
}

void TConsole::Delete(const std::string& argument)
{
    std::int64_t id = 0;
    if (!ParseNumber(argument, id))
        throw TConsoleError{
            "delete needs the number of a breakpoint, watchpoint or condition, not " + QuotedText(argument)};
    TMIXDebugger& debugger = FSession.Debugger();
    // The range test comes before the cast: 4294967297 cut to 32 bits would be 1 and delete the
    // wrong entry.
    const TMIXStopCondition* stop = id > 0 && id <= INT32_MAX ? debugger.Find(static_cast<int>(id)) : nullptr;
    if (!stop)
        throw TConsoleError{"no breakpoint, watchpoint or condition " + argument};
    // Removal mirrors creation: Break sets a line breakpoint through the session, while Watch and
    // When add theirs to the debugger directly.
    if (stop->Kind == skLine)
        FSession.SetBreakpointLine(stop->Line, false);
    else
        debugger.Remove(stop->Id);
    Answer("deleted " + argument);
}

void TConsole::Step(const std::string& argument)
{
    std::int64_t count = 1;
    if (!argument.empty() && (!ParseNumber(argument, count) || count < 1))
        throw TConsoleError{"step needs a count of at least 1, not " + QuotedText(argument)};
    TMIXMachine& machine = FSession.Machine();
    if (machine.State() == msEnded)
        throw TConsoleError{"the program has ended"};
    // Forgets what earlier commands left behind, so StopText reports an event of this step or
    // none.
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    std::int64_t done = 0;
    try {
        // One Step call for each instruction; a false return ends the loop early, so "step 5" may
        // execute fewer than five.
        while (done < count) {
            ++done;
            if (!FSession.Step())
                break;
        }
    } catch (const EMIXError& e) {
        // The exception carries the reason itself, so StopText is not asked. The answer is still a
        // "stopped" or "ended" line, not an "error: " one, since the machine may have moved.
        Stopped(std::string("Error: ") + OneLine(e.what()));
        return;
    }
    Stopped("");
}

// Unlike Step and Go this does not refuse an ended machine, so the end of a program can be stepped
// back from. When StepBack returns false, the reason comes from StopText.
void TConsole::Back(const std::string& argument)
{
    std::int64_t count = 1;
    if (!argument.empty() && (!ParseNumber(argument, count) || count < 1))
        throw TConsoleError{"back needs a count of at least 1, not " + QuotedText(argument)};
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    Stopped(FSession.Debugger().StepBack(count) ? "Step back" : "");
}

void TConsole::RunBack()
{
    // As in Back, an ended machine is accepted, and the event is cleared so that the answer rests
    // on the debugger's own stop.
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    FSession.Debugger().RunBackward();
    Stopped("");
}

void TConsole::Go()
{
    TMIXMachine& machine = FSession.Machine();
    if (machine.State() == msEnded)
        throw TConsoleError{"the program has ended"};
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    TMIXRunBudget budget;
    // The limit is meant for each run command, so the instructions already executed are added:
    // after 500 of them, a limit of 100 makes a budget of 600. A negative option leaves the
    // budget's default in place.
    if (FOptions.MaxInstructions >= 0)
        budget.MaxInstructions = machine.Instructions() + FOptions.MaxInstructions;
    const TMIXRunResult result = FSession.Run(budget);
    if (result.Stop == rsError)
        Stopped("Error: " + OneLine(result.Error));
    else if (result.Stop == rsLimit)
        Stopped("Instruction limit");
    else
        Stopped("");
}

// Why the machine stands where it does, when the caller does not know better.
void TConsole::Stopped(const std::string& reason)
{
    // Output goes first, which makes the line saying "stopped" or "ended" the last of the answer.
    EchoOutput();
    const TMIXMachine& machine = FSession.Machine();
    const std::string why = reason.empty() ? StopText() : reason;
    Answer(std::string(machine.State() == msEnded ? "ended " : "stopped ") + Place() + ": " + why);
}

// The debugger's reason for the last stop; for an end or a pause, the
// question that made it (an HLT, the location counter, an unassembled cell).
std::string TConsole::StopText() const
{
    const TMIXStopReason& stop = FSession.Debugger().LastStop();
    if (stop.Kind == srError)
        return "Error: " + OneLine(stop.Message);
    // Stops of the other kinds, such as a breakpoint, describe themselves. No stop, an end and a
    // pause say too little, so the dialogs' last event is looked at next.
    if (stop.Kind != srNone && stop.Kind != srEnded && stop.Kind != srPaused)
        return OneLine(stop.StatusText());
    if (FDialogs.LastEvent == TRunnerDialogs::evHalt)
        return "HLT";
    if (FDialogs.LastEvent == TRunnerDialogs::evInvalidLocation)
        return OneLine(FDialogs.LastMessage);
    if (FDialogs.LastEvent == TRunnerDialogs::evConfirm)
        return "Unassembled cell";
    // With no stop and no event recorded, the machine just finished the steps asked for.
    return stop.Kind != srNone ? OneLine(stop.StatusText()) : "Step";
}

std::string TConsole::Place()
{
    const TMIXMachine& machine = FSession.Machine();
    const int address = machine.CPU().LC().Value();
    const int line = LineOf(address);
    return "at " + std::to_string(address) + (line > 0 ? " line " + std::to_string(line) : std::string());
}

int TConsole::LineOf(int address)
{
    if (address < 0 || address >= MIXMemorySize)
        return 0;
    // This index counts the lines of the assembled program, and SourceLineNumber turns it into a
    // line of the source. A cell without one fails the range test below.
    const int index = FSession.Machine().Memory().SourceLine(address);
    const TMIXAssembler& assembler = FSession.Assembler();
    if (index < 0 || index >= assembler.Program().Lines().Count())
        return 0;
    const int line = assembler.SourceLineNumber(index);
    // A number past the end of the source belongs to a line that is not in the file, so it counts
    // as none.
    return line <= FSession.OwnSource().Count() ? line : 0;
}

void TConsole::EchoOutput()
{
    static const char* const names[] = {"punch", "printer"};
    for (int i = 0; i < 2; ++i) {
        // Unit 17 is the punch and unit 18 the printer, in the order of names and FEchoed.
        TMIXLineList& medium = FSession.Medium(17 + i);
        // Going back takes printed lines back; they show again when written again.
        FEchoed[i] = std::min(FEchoed[i], medium.Count());
        for (; FEchoed[i] < medium.Count(); ++FEchoed[i]) {
            std::string line = medium.Line(FEchoed[i]);
            // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole
            // line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            Answer(std::string(names[i]) + ": " + line);
        }
    }
}

// Tries a register, then CI, then a plain number, then an expression. A register name therefore
// hides a symbol of the same spelling, and a bare number is a cell here although Break takes it as
// a source line.
void TConsole::Print(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"print needs a register, an address or an expression"};
    const TMIXCPU& cpu = FSession.Machine().CPU();
    // The numbers are those cpu.Register takes: X is 7, after the index registers, not next to A.
    static const std::pair<const char*, int> registers[] = {
        {"A", 0}, {"I1", 1}, {"I2", 2}, {"I3", 3}, {"I4", 4}, {"I5", 5}, {"I6", 6}, {"X", 7}, {"J", 8}, {"LC", 9}};
    std::string name = argument;
    for (char& c : name)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (const auto& [text, number] : registers)
        if (name == text) {
            Answer(name + " = " + WordText(cpu.Register(number)));
            return;
        }
    if (name == "CI") {
        // The comparison value is the index into the letters: 0 gives L, 1 gives E and 2 gives G.
        Answer(std::string("CI = ") + "LEG"[cpu.Comparison()]);
        return;
    }
    std::int64_t address = 0;
    if (ParseNumber(argument, address)) {
        if (address < 0 || address >= MIXMemorySize)
            throw TConsoleError{"address " + argument + " is outside memory"};
        Answer("M[" + argument + "] = " + WordText(FSession.Machine().Memory().Peek(static_cast<int>(address))));
        return;
    }
    Answer(argument + " = " + std::to_string(Evaluate(argument)));
}

void TConsole::State()
{
    // The empty list asks for no memory cells; Print shows those.
    for (const std::string& line : StateLines(FSession.Machine(), {}))
        Answer(line);
}

} // namespace

int RunConsole(const TRunOptions& options, std::istream& in, std::ostream& out)
{
    return TConsole(options, in, out).Run();
}
