/*
 * Takes one source of a pile from its text to a verdict: assemble, run, save what was asked for,
 * compare with what was expected. TPileInputs reads the files the sources share, and RunFile then
 * builds a TFileRun with its own session for one plan. Failures on the way go through Fail, which
 * keeps the worst, while FMessages tells the user about them as they occur. The order in Execute
 * matters: the media are attached before the run, the sinks closed after it, and the comparison
 * made only if the verdict is still good.
 */
#include "tools/FileRun.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "assembler/MIXAssembler.h"
#include "devices/MIXDevice.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include "model/MIXLineScanner.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include "report/MIXProfile.h"
#include "session/MIXSession.h"
#include "tools/LineSink.h"
#include "tools/OutputChannel.h"
#include "tools/RunMessages.h"
#include "tools/RunnerDialogs.h"
#include "tools/StateText.h"
#include "tools/TextFiles.h"

TPileInputs TPileInputs::Read(const TRunOptions& options)
{
    TPileInputs inputs;
    const auto read = [](const std::string& path, std::vector<std::string>& lines) {
        if (!path.empty())
            lines = ReadTextLines(path, DeviceText);
    };
    // A check runs nothing, so the device input is not needed. The expected files are read all the
    // same, and a malformed state file is reported in either mode.
    if (!options.Check) {
        read(options.Cards, inputs.Cards);
        read(options.Typewriter, inputs.Typewriter);
        read(options.Tape, inputs.Tape);
    }
    read(options.ExpectPrinter, inputs.ExpectPrinter);
    read(options.ExpectPunch, inputs.ExpectPunch);
    if (!options.ExpectState.empty())
        inputs.ExpectState = TExpectedState::Parse(options.ExpectState, ReadTextLines(options.ExpectState, DeviceText));
    return inputs;
}

namespace {

// One takes the singular and other numbers the plural, zero included: "1 error", "0 errors".
std::string Counted(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

class TFileRun {
public:
    TFileRun(const TRunOptions& options, const TPileInputs& inputs, const TFilePlan& plan, TOutChannel& out,
        TOutChannel& err)
        : FOptions(options), FInputs(inputs), FPlan(plan), FOut(out), FMessages(options.MessageFormat, plan.Source, err)
    { }

    TVerdict Run();

private:
    bool Assemble();
    void Execute();
    // Runs until the program stops; sets the verdict when it did not halt.
    void RunMachine(const TRunnerDialogs& dialogs);
    TRunPlace PlaceOf(int address);
    void NotePastTheEnd(const TMIXMachine& machine);
    void Compare(TMIXMachine& machine, const std::vector<std::optional<TOutputDifference>>& devices);
    // Writes text to path, "-" being standard output; a failure is a file error.
    void Save(const std::string& path, const std::string& text);
    void SaveProfile(const TMIXMachine& machine);
    void PrintStats(const TMIXMachine& machine);
    // Sets the verdict unless a worse one stands.
    void Fail(TVerdictKind kind, const std::string& text, const std::string& message, int line = 0);
    // Says why a file failed, and makes the verdict a file error.
    void FileFailure(const std::string& reason);

    const TRunOptions& FOptions;
    const TPileInputs& FInputs;
    const TFilePlan& FPlan;
    TOutChannel& FOut;
    TRunMessages FMessages;
    // The output media, which the session's devices write to.
    TLineSink FPrinter, FPunch;
    // Declared after the sinks and therefore destroyed before them, since its devices are given
    // pointers to them.
    TMIXSession FSession;
    TVerdict FVerdict;
};

// Severity is the numeric order of TVerdictKind, so rearranging that enum would change which
// failure wins. An equal kind is turned away too: of two file errors the first keeps its text,
// message and line.
void TFileRun::Fail(TVerdictKind kind, const std::string& text, const std::string& message, int line)
{
    // The worst stands: a file that cannot be written after a run-time error
    // makes a file error.
    if (kind <= FVerdict.Kind)
        return;
    FVerdict.Kind = kind;
    FVerdict.Text = text;
    FVerdict.Message = message;
    FVerdict.Line = line;
}

void TFileRun::FileFailure(const std::string& reason)
{
    // The message is written even when the verdict stays as it was, so a second file that fails is
    // still reported to the user.
    FMessages.FileError(reason);
    Fail(vkFileError, "file error", reason);
}

TVerdict TFileRun::Run()
{
    const auto start = std::chrono::steady_clock::now();
    try {
        FSession.OwnSource().Assign(ReadTextLines(FPlan.Source, SourceText));
        if (Assemble()) {
            if (FOptions.Check) {
                // Nothing ran: the listing with every count 0.
                if (!FPlan.Profile.empty())
                    SaveProfile(FSession.Machine());
                // SaveProfile may just have failed, and its file error must not be worded as a
                // success.
                if (FVerdict.Kind == vkOk)
                    FVerdict.Text = "ok (assembled)";
            } else {
                Execute();
            }
        }
    } catch (const TFileError& e) {
        FileFailure(e.Reason);
    } catch (const std::exception& e) {
        // Not the program's fault nor the machine's (memory ran out): this
        // source could not be checked, the others still are.
        FileFailure(FPlan.Source + ": " + e.what());
    }
    // Set on the failing paths too; the time covers reading, assembling, running and saving.
    FVerdict.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return FVerdict;
}

// Passes on all diagnostics but counts errors alone. For a warning followed by two errors the
// verdict reads "assembly failed (2 errors)" and carries the text and line of the first error, not
// of the warning.
bool TFileRun::Assemble()
{
    const bool assembled = FSession.Assemble();
    int errors = 0;
    TMIXDiagnostic first;
    for (const TMIXDiagnostic& diagnostic : FSession.Diagnostics()) {
        FMessages.Assembler(diagnostic);
        if (diagnostic.Kind == dkError && errors++ == 0)
            first = diagnostic;
    }
    if (!assembled)
        Fail(vkAssemblyFailed, "assembly failed (" + Counted(errors, "error", "errors") + ")", first.Text, first.Line);
    return assembled;
}

void TFileRun::Execute()
{
    TRunnerDialogs dialogs(FOptions.Halt, FOptions.RunUnassembled);
    FSession.SetDialogs(&dialogs);
    // A run to the end never goes back: no checkpoints to pay for.
    FSession.Debugger().SetHistoryEnabled(false);
    TMIXMachine& machine = FSession.Machine();
    machine.SetHaltCycles(FOptions.HaltCycles);

    FSession.OwnMedium(16).Assign(FInputs.Cards);
    FSession.OwnMedium(19).Assign(FInputs.Typewriter);
    FSession.OwnMedium(20).Assign(FInputs.Tape);
    // The output goes to its files as the program writes it.
    std::optional<TExpectedLines> expectPrinter, expectPunch;
    // Gives a sink its destination and its comparison, each independent of the other: without a
    // path the output is still compared if an expected file was named. The comparison lives in the
    // caller's optional because the sink keeps a pointer to it during the run.
    const auto attach = [this](TLineSink& sink, const std::string& path, const std::string& expectedPath,
                            const std::vector<std::string>& expected, std::optional<TExpectedLines>& comparison,
                            const char* name) {
        if (path == "-")
            sink.UseChannel(FOut);
        else if (!path.empty())
            sink.OpenFile(path);
        // The path decides, not the lines: an empty expected file means that the device must write
        // nothing.
        if (!expectedPath.empty())
            sink.SetExpected(&comparison.emplace(name, expected));
    };
    attach(FPrinter, FPlan.Printer, FOptions.ExpectPrinter, FInputs.ExpectPrinter, expectPrinter, "printer");
    attach(FPunch, FPlan.Punch, FOptions.ExpectPunch, FInputs.ExpectPunch, expectPunch, "punch");
    FSession.SetMedium(17, &FPunch);
    FSession.SetMedium(18, &FPrinter);

    RunMachine(dialogs);
    // The dialogs are local to this method while the session lives on, so the pointer is taken
    // back.
    FSession.SetDialogs(nullptr);
    // Holds for a run that failed as well; its counts are still worth reporting.
    FVerdict.Ran = true;
    FVerdict.Instructions = machine.Instructions();
    FVerdict.Cycles = machine.Cycles();

    // Closed before the verdict is looked at: a file that could not be finished makes a file
    // error, and the comparison below is then skipped.
    for (TLineSink* sink : {&FPrinter, &FPunch})
        if (const std::string failure = sink->Close(); !failure.empty())
            FileFailure(failure);
    // State and profile are saved however the run ended, so a failed program can be examined.
    if (!FPlan.State.empty())
        Save(FPlan.State, JoinLines(StateLines(machine, FOptions.DumpCells)));
    if (!FPlan.Profile.empty())
        SaveProfile(machine);
    NotePastTheEnd(machine);
    // Output is compared only after a proper halt, since a run cut short would mostly differ for
    // that reason. The text for success is set first, and Compare replaces it through Fail if
    // something differs.
    if (FVerdict.Kind == vkOk) {
        FVerdict.Text = "ok (" + Counted(machine.Instructions(), "instruction", "instructions") + ", " +
            Counted(machine.Cycles(), "cycle", "cycles") + ")";
        // The order sets the precedence: a difference on the printer is reported before one on the
        // punch.
        Compare(machine,
            {expectPrinter ? expectPrinter->Difference() : std::nullopt,
                expectPunch ? expectPunch->Difference() : std::nullopt});
    }
    if (FOptions.Stats)
        PrintStats(machine);
}

// The result settles errors and the limit first; for the other stops the dialogs tell what
// question ended the run. Apart from the halt, each ending here records a failure.
void TFileRun::RunMachine(const TRunnerDialogs& dialogs)
{
    TMIXRunResult result;
    try {
        result = FSession.Run({FOptions.MaxInstructions, {}, {}});
    } catch (const TOutputStopped& stop) {
        // An empty Reason marks standard output, so Fail is called alone; FileFailure would write
        // a second message.
        if (stop.Reason.empty()) // standard output said so itself
            Fail(vkFileError, "file error", "cannot write standard output");
        else
            FileFailure(stop.Reason);
        return;
    }
    const int at = FSession.Machine().CPU().LC().Value();
    if (result.Stop == rsError) {
        const TRunPlace place = PlaceOf(at);
        FMessages.RunTimeError(result.Error, place);
        const std::string where =
            place.Line > 0 ? "line " + std::to_string(place.Line) : "address " + std::to_string(place.Address);
        Fail(vkRuntimeError, "run-time error at " + where, OneLine(result.Error), place.Line);
    } else if (result.Stop == rsLimit) {
        const TRunPlace place = PlaceOf(at);
        FMessages.InstructionLimit(FOptions.MaxInstructions, place);
        Fail(vkInstructionLimit, "instruction limit reached",
            "instruction limit of " + std::to_string(FOptions.MaxInstructions) + " reached", place.Line);
    } else if (dialogs.StoppedAtHalt()) {
        // The verdict stays vkOk, which is what lets Execute go on to the comparison.
        return;
    } else if (dialogs.LastEvent == TRunnerDialogs::evConfirm) {
        FMessages.Unassembled(dialogs.LastAddress);
        Fail(vkStopped, "stopped at an unassembled cell",
            "the cell at address " + std::to_string(dialogs.LastAddress) + " was not assembled");
    } else if (dialogs.LastEvent == TRunnerDialogs::evInvalidLocation) {
        FMessages.LeftMemory(dialogs.LastMessage);
        Fail(vkStopped, "location counter left memory", OneLine(dialogs.LastMessage));
    } else {
        Fail(vkStopped, "stopped", "the machine stopped");
    }
}

// Fills in as much as is known: the address in any case, the instruction when the cell came from a
// program line, and the line number when that line is in the source. Callers test Line > 0 before
// naming it.
TRunPlace TFileRun::PlaceOf(int address)
{
    TRunPlace place;
    place.Address = address;
    if (address < 0 || address >= MIXMemorySize)
        return place;
    const int index = FSession.Machine().Memory().Cell(address).SourceLine();
    const TMIXStringList& lines = FSession.Assembler().Program().Lines();
    if (index < 0 || index >= lines.Count())
        return place;
    // A line made for an undefined symbol reports past the end of the file:
    // it has no line to name.
    if (const int line = FSession.Assembler().SourceLineNumber(index); line <= FSession.OwnSource().Count())
        place.Line = line;
    // The instruction without its label, as it would read in a listing of code.
    const std::string prepared = ExpandMIXLine(lines.Line(index), MIXTabWidth);
    // The fields are positions in the prepared line, so the text is cut from that and not from the
    // raw one. A line with label LOOP, operation ENTA and address 5 gives "ENTA 5".
    const TMIXLineFields fields = SplitMIXFields(prepared);
    place.Instruction = prepared.substr(fields.Operation.Start, fields.Operation.Length());
    if (!fields.Address.Empty())
        place.Instruction += " " + prepared.substr(fields.Address.Start, fields.Address.Length());
    return place;
}

void TFileRun::NotePastTheEnd(const TMIXMachine& machine)
{
    struct TInputUnit {
        int Unit;
        const std::string& Medium;
        const char *Device, *Record, *Records, *End;
    };
    // Only a medium that was given has an end to read past.
    const TInputUnit units[] = {{16, FOptions.Cards, "card reader", "blank card", "blank cards", "the deck"},
        {19, FOptions.Typewriter, "typewriter", "blank line", "blank lines", "its input"},
        {20, FOptions.Tape, "paper tape", "blank line", "blank lines", "the tape"}};
    // Three blank reads on unit 16 give "card reader: read 3 blank cards past the end of the
    // deck".
    for (const TInputUnit& u : units)
        if (const std::int64_t n = machine.Device(u.Unit).BlankReads(); n > 0 && !u.Medium.empty())
            FMessages.Note(
                std::string(u.Device) + ": read " + Counted(n, u.Record, u.Records) + " past the end of " + u.End);
}

void TFileRun::Compare(TMIXMachine& machine, const std::vector<std::optional<TOutputDifference>>& devices)
{
    std::optional<TOutputDifference> difference;
    for (const auto& device : devices)
        if (device && !difference)
            difference = device;
    // The state is looked at only when the devices agree, so one difference is reported for a
    // file.
    if (!difference && FInputs.ExpectState) {
        // The cells the expected file names have to be asked for, or their lines would be absent
        // and count as differences. A cell that is also in DumpCells does no harm, because Compare
        // collects the lines by key.
        std::vector<int> cells = FOptions.DumpCells;
        cells.insert(cells.end(), FInputs.ExpectState->Cells().begin(), FInputs.ExpectState->Cells().end());
        difference = FInputs.ExpectState->Compare(StateLines(machine, cells));
    }
    if (!difference)
        return;
    FMessages.Difference(*difference);
    // An absent side means that there is no such line, which is not the same as an empty one.
    const auto shown = [](const std::optional<std::string>& text) {
        return text ? QuotedText(*text) : std::string("no such line");
    };
    Fail(vkOutputDiffers, "output differs at " + difference->Output + " line " + std::to_string(difference->Line),
        "output differs at " + difference->Output + " line " + std::to_string(difference->Line) + ": expected " +
            shown(difference->Expected) + ", got " + shown(difference->Got),
        difference->Line);
}

void TFileRun::Save(const std::string& path, const std::string& text)
{
    if (path == "-") {
        // As in RunMachine, a failure of standard output changes the verdict without a message
        // from here.
        if (!FOut.Write(text))
            Fail(vkFileError, "file error", "cannot write standard output");
        return;
    }
    try {
        WriteText(path, text);
    } catch (const TFileError& e) {
        FileFailure(e.Reason);
    }
}

void TFileRun::SaveProfile(const TMIXMachine& machine)
{
    // Built from the program's lines together with the counts in memory and the machine's totals,
    // so it has to follow the run whose figures it shows.
    const TMIXProfile profile =
        TMIXProfile::Build(FSession.Assembler().Program(), machine.Memory(), machine.Instructions(), machine.Cycles());
    Save(FPlan.Profile, profile.Write(FOptions.ProfileFormat));
}

void TFileRun::PrintStats(const TMIXMachine& machine)
{
    // The elapsed time is in days, and a day has 86400 seconds: 0.0001 is 8.64 seconds, in which
    // 864 instructions make a speed of 100.
    const double seconds = machine.ElapsedTime() * 86400.0;
    FMessages.Plain("Instructions: " + std::to_string(machine.Instructions()));
    FMessages.Plain("Cycles: " + std::to_string(machine.Cycles()));
    FMessages.Plain("Elapsed time: " + DurationText(machine.ElapsedTime()));
    char speed[64] = "n/a";
    // A run that took no machine time keeps "n/a" instead of dividing by zero.
    if (seconds > 0)
        std::snprintf(speed, sizeof speed, "%.0f", static_cast<double>(machine.Instructions()) / seconds);
    FMessages.Plain(std::string("Instructions per second: ") + speed);
}

} // namespace

TVerdict RunFile(
    const TRunOptions& options, const TPileInputs& inputs, const TFilePlan& plan, TOutChannel& out, TOutChannel& err)
{
    return TFileRun(options, inputs, plan, out, err).Run();
}
