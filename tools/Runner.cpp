#include "tools/Runner.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "assembler/MIXAssembler.h"
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"
#include "report/MIXProfile.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include "tools/LineSink.h"
#include "tools/RunnerDialogs.h"
#include "tools/TextFiles.h"

namespace {

// Steps per RunSteps call: small enough to honour the instruction limit
// exactly, large enough that the loop costs nothing.
constexpr std::int64_t StepChunk = 1 << 20;

std::string SignedText(const TMIXWord& word)
{
    return (word.GetField(0, 0) < 0 ? "-" : "+") + std::to_string(word.GetField(1, 5));
}

const char* StateName(int state)
{
    static const char* const names[] = {"ready", "executing", "running", "stopped", "ended"};
    return state >= 0 && state < 5 ? names[state] : "unknown";
}

// Whole lines, even ones holding a NUL byte. Messages made for message
// boxes end their lines with CR LF; a terminal gets LF.
void PrintLine(std::FILE* out, const std::string& line)
{
    const std::string plain = PlainLineEnds(line);
    std::fwrite(plain.data(), 1, plain.size(), out);
    std::fputc('\n', out);
}

// The input media, read whole before the run.
struct TInputs {
    TMIXStringList Cards, Typewriter, Tape;

    void Read(const TRunOptions& options)
    {
        const std::pair<TMIXStringList*, const std::string*> inputs[] = {
            {&Cards, &options.Cards}, {&Typewriter, &options.Typewriter}, {&Tape, &options.Tape}};
        for (auto [medium, path] : inputs)
            if (!path->empty())
                medium->Assign(ReadTextLines(*path));
    }
};

// Closes an output medium; a failure is reported and turns the exit code
// into reUsage.
void Finish(TLineSink& sink, int& exitCode)
{
    if (const std::string failure = sink.Close(); !failure.empty()) {
        std::fprintf(stderr, "vortik-run: %s\n", failure.c_str());
        exitCode = reUsage;
    }
}

// Writes lines to path; a failure is reported and turns the exit code into
// reUsage.
void Save(const std::string& path, const std::vector<std::string>& lines, int& exitCode)
{
    try {
        WriteTextLines(path, lines);
    } catch (const TFileError& e) {
        std::fprintf(stderr, "vortik-run: %s\n", e.Reason.c_str());
        exitCode = reUsage;
    }
}

// Writes the profile of what ran so far to path; a failure is reported and
// turns the exit code into reUsage.
void SaveProfile(const TRunOptions& options, const TMIXProgram& program, const TMIXMachine& machine, int& exitCode)
{
    const TMIXProfile profile = TMIXProfile::Build(program, machine.Memory(), machine.Instructions(), machine.Cycles());
    try {
        WriteText(options.Profile, profile.Write(options.ProfileFormat));
    } catch (const TFileError& e) {
        std::fprintf(stderr, "vortik-run: %s\n", e.Reason.c_str());
        exitCode = reUsage;
    }
}

// Steps the machine until a step returns false, fails, or the limit is
// reached; returns the exit code and says on standard error why a run that
// did not halt ended.
int Run(TMIXMachine& machine, const TRunnerDialogs& dialogs, std::int64_t limit)
{
    try {
        for (;;) {
            std::int64_t count = StepChunk;
            if (limit >= 0) {
                const std::int64_t left = limit - machine.Instructions();
                if (left <= 0) {
                    std::fprintf(stderr, "Stopped: instruction limit of %lld reached\n", static_cast<long long>(limit));
                    return reOtherEnd;
                }
                count = std::min(count, left);
            }
            if (!machine.RunSteps(count))
                break;
        }
    } catch (const std::exception& e) {
        PrintLine(stderr, std::string("Run-time error: ") + e.what());
        return reRuntimeError;
    }
    if (dialogs.StoppedAtHalt())
        return reHalted;
    if (dialogs.LastEvent == TRunnerDialogs::evConfirm)
        std::fprintf(stderr, "Stopped: the cell at address %d was not assembled\n", dialogs.LastAddress);
    return reOtherEnd;
}

void PrintStats(TMIXMachine& machine)
{
    const double seconds = machine.ElapsedTime() * 86400.0;
    std::fprintf(stderr, "Instructions: %lld\n", static_cast<long long>(machine.Instructions()));
    std::fprintf(stderr, "Cycles: %lld\n", static_cast<long long>(machine.Cycles()));
    std::fprintf(stderr, "Elapsed time: %s\n", DurationText(machine.ElapsedTime()).c_str());
    if (seconds > 0)
        std::fprintf(stderr, "Instructions per second: %.0f\n", static_cast<double>(machine.Instructions()) / seconds);
    else
        std::fprintf(stderr, "Instructions per second: n/a\n");
}

} // namespace

std::vector<std::string> StateLines(TMIXMachine& machine, const std::vector<int>& cells)
{
    static const char* const registers[] = {"A", "X", "I1", "I2", "I3", "I4", "I5", "I6", "J", "LC"};
    static const int numbers[] = {0, 7, 1, 2, 3, 4, 5, 6, 8, 9};
    std::vector<std::string> lines;
    TMIXCPU& cpu = machine.CPU();
    for (int i = 0; i < 10; ++i)
        lines.push_back(std::string(registers[i]) + "=" + SignedText(cpu.Register(numbers[i])));
    lines.push_back(std::string("OV=") + (cpu.Overflow() ? "1" : "0"));
    lines.push_back(std::string("CI=") + "LEG"[std::clamp(static_cast<int>(cpu.Comparison()), 0, 2)]);
    lines.push_back(std::string("STATE=") + StateName(machine.State()));
    lines.push_back("INSTRUCTIONS=" + std::to_string(machine.Instructions()));
    lines.push_back("CYCLES=" + std::to_string(machine.Cycles()));
    for (int address : cells)
        lines.push_back("M[" + std::to_string(address) + "]=" + SignedText(machine.Memory().Peek(address)));
    return lines;
}

int RunProgram(const TRunOptions& options)
{
    TMIXStringList source;
    TInputs inputs;
    try {
        source.Assign(ReadTextLines(options.Source));
        if (!options.Check)
            inputs.Read(options);
    } catch (const TFileError& e) {
        std::fprintf(stderr, "vortik-run: %s\n", e.Reason.c_str());
        return reUsage;
    }

    TMIXAssembler assembler(source);
    const bool assembled = assembler.Assemble();
    for (const std::string& message : assembler.Messages())
        PrintLine(stderr, message);
    if (!assembled)
        return reAssembly;
    if (options.Check) {
        // Nothing ran: the listing with every count 0.
        int exitCode = reHalted;
        if (!options.Profile.empty()) {
            TMIXMachine machine;
            machine.Load(assembler.Program());
            SaveProfile(options, assembler.Program(), machine, exitCode);
        }
        return exitCode;
    }

    TRunnerDialogs dialogs(options.Halt, options.RunUnassembled);
    TMIXMachine machine;
    machine.SetDialogs(&dialogs);
    machine.SetHaltCycles(options.HaltCycles);
    // The output goes to its files as the program writes it.
    TLineSink printer(options.Printer), punch(options.Punch);
    machine.Device(16).SetData(&inputs.Cards);
    machine.Device(17).SetData(&punch);
    machine.Device(18).SetData(&printer);
    machine.Device(19).SetData(&inputs.Typewriter);
    machine.Device(20).SetData(&inputs.Tape);
    machine.Load(assembler.Program());

    int exitCode = Run(machine, dialogs, options.MaxInstructions);

    Finish(printer, exitCode);
    Finish(punch, exitCode);
    if (!options.State.empty())
        Save(options.State, StateLines(machine, options.DumpCells), exitCode);
    if (!options.Profile.empty())
        SaveProfile(options, assembler.Program(), machine, exitCode);
    if (options.Stats)
        PrintStats(machine);
    return exitCode;
}
