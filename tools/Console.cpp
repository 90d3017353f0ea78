#include "tools/Console.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assembler/MIXAssembler.h"
#include "debug/Expression.h"
#include "debug/ExpressionError.h"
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

const char* const ConsoleHelp =
    "break LINE            stop before the instruction of source line LINE\n"
    "break @ADDR|SYMBOL    stop before the instruction at an address (a number after @, or a symbol or expression)\n"
    "when EXPR             stop after any instruction that leaves EXPR true\n"
    "delete N              remove breakpoint or condition N\n"
    "step [N]              execute N instructions (default 1)\n"
    "run                   execute until HLT, a breakpoint, a condition, an error or the end\n"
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
        text += static_cast<char>('0' + v / 10);
        text += static_cast<char>('0' + v % 10);
    }
    const int value = word.Value();
    return text + " (" + (value == 0 && word.IsNegative() ? "-0" : std::to_string(value)) + ")";
}

bool ParseNumber(const std::string& text, std::int64_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

struct TConsoleError {
    std::string Text;
};

class TConsole {
public:
    TConsole(const TRunOptions& options, std::istream& in, std::ostream& out)
        : FOptions(options), FIn(in), FOut(out), FDialogs(options.Halt, options.RunUnassembled)
    { }

    int Run();

private:
    struct TStop {
        int Number;
        int Address = -1;                        // a breakpoint
        std::optional<TMIXExpression> Condition; // a condition
    };

    bool Load();
    // One command line; false for quit.
    bool Execute(const std::string& line);
    void Break(const std::string& argument);
    void When(const std::string& argument);
    void Delete(const std::string& argument);
    void Step(const std::string& argument);
    void Go();
    void Print(const std::string& argument);
    void State();
    // After a step or run: the output lines the devices wrote, then where
    // the machine stands and why.
    void Stopped(const std::string& reason);
    std::string Place();
    // The 1-based source line whose word lies at address; 0 for none (an
    // unassembled cell, a literal's).
    int LineOf(int address);
    void EchoOutput();
    void InstallCheck();
    std::int64_t Evaluate(const std::string& text);
    TMIXExpression Compile(const std::string& text);
    void Answer(const std::string& line) { FOut << line << '\n' << std::flush; }

    const TRunOptions& FOptions;
    std::istream& FIn;
    std::ostream& FOut;
    TMIXSession FSession;
    TRunnerDialogs FDialogs;
    std::vector<TStop> FStops;
    int FNextStop = 1;
    // The condition that stopped the last run, by its number (0: none), and
    // why it could not be computed when it could not.
    int FHeld = 0;
    std::string FHeldFailure;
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
    Answer("ready " + Place());
    std::string line;
    while (std::getline(FIn, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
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
    return reHalted;
}

bool TConsole::Load()
{
    const std::string& source = FOptions.Sources.front();
    FSession.OwnSource().Assign(ReadTextLines(source, SourceText));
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
    for (const TMIXDiagnostic& diagnostic : FSession.Diagnostics())
        messages.Assembler(diagnostic);
    return assembled;
}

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
    else if (command == "when")
        When(argument);
    else if (command == "delete")
        Delete(argument);
    else if (command == "step")
        Step(argument);
    else if (command == "run") {
        noArgument();
        Go();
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
    return TMIXExpression::Compile(text, &FSession.Assembler().Lexicon());
}

std::int64_t TConsole::Evaluate(const std::string& text) { return Compile(text).Value(FSession.Machine()); }

void TConsole::Break(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"break needs a LINE, @ADDR or SYMBOL"};
    std::int64_t value = 0;
    int address = -1;
    if (ParseNumber(argument, value)) {
        for (int a = 0; a < MIXMemorySize && address < 0; ++a)
            if (LineOf(a) == value)
                address = a;
        if (address < 0)
            throw TConsoleError{"line " + argument + " holds no instruction"};
    } else {
        value = Evaluate(argument[0] == '@' ? argument.substr(1) : argument);
        if (value < 0 || value >= MIXMemorySize)
            throw TConsoleError{"address " + std::to_string(value) + " is outside memory"};
        address = static_cast<int>(value);
    }
    FSession.SetBreakpointAt(address, true);
    FStops.push_back(TStop{FNextStop, address, std::nullopt});
    const int line = LineOf(address);
    Answer("breakpoint " + std::to_string(FNextStop++) + " at " + std::to_string(address) +
        (line > 0 ? " line " + std::to_string(line) : std::string()));
}

void TConsole::When(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"when needs a condition"};
    FStops.push_back(TStop{FNextStop, -1, Compile(argument)});
    InstallCheck();
    Answer("condition " + std::to_string(FNextStop++) + ": " + argument);
}

void TConsole::Delete(const std::string& argument)
{
    std::int64_t number = 0;
    if (!ParseNumber(argument, number))
        throw TConsoleError{"delete needs the number of a breakpoint or condition, not " + QuotedText(argument)};
    for (auto it = FStops.begin(); it != FStops.end(); ++it)
        if (it->Number == number) {
            const int address = it->Address;
            FStops.erase(it);
            if (address >= 0) {
                bool shared = false;
                for (const TStop& stop : FStops)
                    shared = shared || stop.Address == address;
                if (!shared)
                    FSession.SetBreakpointAt(address, false);
            }
            InstallCheck();
            Answer("deleted " + argument);
            return;
        }
    throw TConsoleError{"no breakpoint or condition " + argument};
}

// The conditions are checked after every instruction of a run, in the order
// they were set; the first that holds stops it.
void TConsole::InstallCheck()
{
    bool any = false;
    for (const TStop& stop : FStops)
        any = any || stop.Condition;
    if (!any) {
        FSession.Machine().SetInstructionCheck(nullptr);
        return;
    }
    FSession.Machine().SetInstructionCheck([this](TMIXMachine& machine) {
        for (const TStop& stop : FStops)
            if (stop.Condition && stop.Condition->Holds(machine)) {
                FHeld = stop.Number;
                FHeldFailure = stop.Condition->Failure();
                return true;
            }
        return false;
    });
}

void TConsole::Step(const std::string& argument)
{
    std::int64_t count = 1;
    if (!argument.empty() && (!ParseNumber(argument, count) || count < 1))
        throw TConsoleError{"step needs a count of at least 1, not " + QuotedText(argument)};
    TMIXMachine& machine = FSession.Machine();
    if (machine.State() == msEnded)
        throw TConsoleError{"the program has ended"};
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    std::int64_t done = 0;
    try {
        while (done < count) {
            ++done;
            if (!FSession.Step())
                break;
        }
    } catch (const EMIXError& e) {
        Stopped(std::string("Error: ") + OneLine(e.what()));
        return;
    }
    Stopped(done == count && machine.State() != msEnded && machine.State() != msStopped ? "Step" : "");
}

void TConsole::Go()
{
    TMIXMachine& machine = FSession.Machine();
    if (machine.State() == msEnded)
        throw TConsoleError{"the program has ended"};
    FDialogs.LastEvent = TRunnerDialogs::evNone;
    FHeld = 0;
    TMIXRunBudget budget;
    if (FOptions.MaxInstructions >= 0)
        budget.MaxInstructions = machine.Instructions() + FOptions.MaxInstructions;
    const TMIXRunResult result = FSession.Run(budget);
    switch (result.Stop) {
    case rsError: Stopped("Error: " + OneLine(result.Error)); return;
    case rsLimit: Stopped("Instruction limit"); return;
    default: break;
    }
    if (machine.CheckStopped() && FHeld > 0) {
        for (const TStop& stop : FStops)
            if (stop.Number == FHeld)
                Stopped(FHeldFailure.empty()
                        ? "Condition " + std::to_string(FHeld) + ": " + stop.Condition->Text()
                        : "Condition " + std::to_string(FHeld) + " cannot be evaluated: " + FHeldFailure);
        return;
    }
    Stopped("");
}

// Why the machine stands where it does, when the caller does not know better.
void TConsole::Stopped(const std::string& reason)
{
    EchoOutput();
    const TMIXMachine& machine = FSession.Machine();
    std::string why = reason;
    if (why.empty()) {
        if (FDialogs.LastEvent == TRunnerDialogs::evHalt)
            why = "HLT";
        else if (FDialogs.LastEvent == TRunnerDialogs::evInvalidLocation)
            why = OneLine(FDialogs.LastMessage);
        else if (FDialogs.LastEvent == TRunnerDialogs::evConfirm)
            why = "Unassembled cell";
        else if (machine.State() == msStopped)
            why = "Breakpoint";
        else
            why = "Step";
    }
    Answer(std::string(machine.State() == msEnded ? "ended " : "stopped ") + Place() + ": " + why);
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
    const int index = FSession.Machine().Memory().SourceLine(address);
    const TMIXAssembler& assembler = FSession.Assembler();
    if (index < 0 || index >= assembler.Program().Lines().Count())
        return 0;
    const int line = assembler.SourceLineNumber(index);
    return line <= FSession.OwnSource().Count() ? line : 0;
}

void TConsole::EchoOutput()
{
    static const char* const names[] = {"punch", "printer"};
    for (int i = 0; i < 2; ++i) {
        TMIXLineList& medium = FSession.Medium(17 + i);
        for (; FEchoed[i] < medium.Count(); ++FEchoed[i]) {
            std::string line = medium.Line(FEchoed[i]);
            line.erase(line.find_last_not_of(' ') + 1);
            Answer(std::string(names[i]) + ": " + line);
        }
    }
}

void TConsole::Print(const std::string& argument)
{
    if (argument.empty())
        throw TConsoleError{"print needs a register, an address or an expression"};
    const TMIXCPU& cpu = FSession.Machine().CPU();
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
    for (const std::string& line : StateLines(FSession.Machine(), {}))
        Answer(line);
}

} // namespace

int RunConsole(const TRunOptions& options, std::istream& in, std::ostream& out)
{
    return TConsole(options, in, out).Run();
}
