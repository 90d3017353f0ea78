/*
 * Turns the argument list into a TRunOptions in one pass from left to right, then checks the rules
 * that involve several options, which can be judged only when all of them are known. The helpers
 * turn text into numbers, addresses and names, and each refusal goes through Usage, which throws,
 * so a caller gets either a complete result or a TUsageError. No file is opened here.
 */
#include "tools/RunOptions.h"

#include "model/MIXLimits.h"
#include "tools/Report.h"

#include <algorithm>
#include <charconv>

// The defaults named in this text repeat the initialisers of TRunOptions, such as 1000 halt
// cycles, and have to change together with them. It ends after "Commands:" and an empty line, so a
// command list can be printed right behind it.
const char* const RunUsage =
    "Usage: vortik-run [OPTIONS] SOURCE...\n"
    "Assembles each MIX program SOURCE and runs it until it halts, each on a fresh machine\n"
    "with the same media options.\n"
    "\n"
    "  --check                   assemble only\n"
    "  --cards FILE              input lines of the card reader (16)\n"
    "  --typewriter FILE         input lines of the typewriter (19)\n"
    "  --tape FILE               input lines of the paper tape (20)\n"
    "  --printer FILE            where the line printer (18) writes; - is standard output (default)\n"
    "  --punch FILE              where the card punch (17) writes; - is standard output (default: discarded)\n"
    "  --halt stop|break|continue  the answer to every HLT (default stop)\n"
    "  --run-unassembled         execute cells that were not assembled (default: stop there)\n"
    "  --halt-cycles N           cycles charged per HLT (default 1000)\n"
    "  --max-instructions N      stop after N instructions\n"
    "  --state FILE              write the final state; - is standard output\n"
    "  --dump FROM:TO            add memory cells FROM to TO to the state (repeatable)\n"
    "  --stats                   print instructions, cycles, time and speed to standard error\n"
    "  --profile FILE            write the listing with each line's passes and cycles, and the totals,\n"
    "                            after the run (also one that failed or hit the limit: the counts so far);\n"
    "                            - is standard output\n"
    "  --profile-format text|csv|json  the format of --profile (default text)\n"
    "  --expect-printer FILE     compare what the printer wrote with FILE\n"
    "  --expect-punch FILE       compare what the punch wrote with FILE\n"
    "  --expect-state FILE       compare the final state with the KEY=VALUE lines of FILE\n"
    "                            (keys FILE leaves out are not compared)\n"
    "  --report FILE             write every file's verdict to FILE, JSON or CSV by its extension\n"
    "  --message-format gnu|ide  FILE:LINE: error: TEXT (gnu, default) or Error - (LINE): TEXT (ide)\n"
    "  -j, --jobs N              run N files at once (default: one per core); output stays in file order\n"
    "  --console                 debug the one SOURCE with commands read from standard input,\n"
    "                            answered on standard output (see below)\n"
    "  --help                    show this text\n"
    "\n"
    "In --printer, --punch, --state and --profile, {} stands for the file's name without\n"
    "its folder and extension: --printer out/{}.txt. Expected output is compared line by line,\n"
    "ignoring trailing blanks and the line-end style. With more than one SOURCE each gets\n"
    "a verdict line and a summary follows, on standard error.\n"
    "\n"
    "Exit status, of the worst verdict: 0 stopped at an HLT (or --check without errors),\n"
    "4 output differs from the expected, 3 the run ended otherwise, 2 run-time error,\n"
    "1 assembly failed, 64 usage or file error.\n"
    "\n"
    "With --console (and --cards, --typewriter, --tape, --halt, --run-unassembled, --halt-cycles,\n"
    "--max-instructions per run, --message-format), one command a line; the answers are one line\n"
    "each (\"stopped at ADDR line N: REASON\", \"ended at ...\", \"NAME = + BB BB BB BB BB (VALUE)\",\n"
    "\"EXPR = VALUE\", \"error: TEXT\"), state and help several; what the punch and the printer write\n"
    "shows as \"punch: TEXT\" and \"printer: TEXT\" lines before the stop. Exit status 0 after quit\n"
    "or the end of input, 1 assembly failed, 64 usage or file error. Commands:\n"
    "\n";

namespace {

// As it never returns, the code after a failed check can rely on the value being good.
[[noreturn]] void Usage(const std::string& reason) { throw TUsageError{reason}; }

// The caller's max keeps a later narrowing exact: --halt-cycles passes INT32_MAX and can then cast
// to int.
int64_t ParseCount(const std::string& option, const std::string& text, int64_t max)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12x" fails because ptr stops at the x. A number too big
    // for 64 bits fails through ec, and "-5" is read as a number but refused as negative. A
    // leading blank or plus sign is not accepted.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > max)
        Usage(option + " needs a whole number from 0 to " + std::to_string(max) + ", not '" + text + "'");
    return value;
}

// Reads one end of a --dump range; range is the whole argument and serves only the message, so the
// user sees what was typed.
int ParseAddress(const std::string& text, const std::string& range)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value >= MIXMemorySize)
        Usage("--dump needs FROM:TO with addresses from 0 to 3999, not '" + range + "'");
    return value;
}

void AddDump(TRunOptions& options, const std::string& range)
{
    const size_t colon = range.find(':');
    if (colon == std::string::npos)
        Usage("--dump needs FROM:TO with addresses from 0 to 3999, not '" + range + "'");
    // The split is at the first colon, so in "1:2:3" the second part is "2:3" and is refused. A
    // missing end, as in ":5", leaves an empty text, which is refused too.
    const int from = ParseAddress(range.substr(0, colon), range);
    const int to = ParseAddress(range.substr(colon + 1), range);
    if (from > to)
        Usage("--dump range '" + range + "' ends before it starts");
    // Both ends count: "100:102" adds 100, 101 and 102, and "7:7" adds one cell. Ranges of several
    // --dump options pile up here in the order given, and overlaps stay until ParseRunOptions
    // sorts the list.
    for (int a = from; a <= to; ++a)
        options.DumpCells.push_back(a);
}

// More threads than this would only wait for each other.
constexpr int MaxJobs = 256;

// The lowest value is 1 because 0 in Jobs means that no number was given; the console check relies
// on this.
int64_t ParseJobs(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > MaxJobs)
        Usage("-j needs a whole number from 1 to " + std::to_string(MaxJobs) + ", not '" + text + "'");
    return value;
}

// The report's format is its file's extension.
std::string ReportName(const std::string& name)
{
    if (ReportFormatOf(name) == rfNone)
        Usage("--report needs a file name ending in .json or .csv, not '" + name + "'");
    return name;
}

} // namespace

// When an option is repeated the last value wins, except that --dump adds to its list and each
// SOURCE is appended.
TRunOptions ParseRunOptions(const std::vector<std::string>& args)
{
    TRunOptions options;
    bool optionsEnded = false;
    bool formatSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, since a value joined with "=" is cut off it below.
        std::string arg = args[i];
        // The joined form, as in "-j8". Both short forms must be handled before the test for
        // sources, which takes whatever doesn't begin with two dashes.
        if (!optionsEnded && arg.size() > 2 && arg.compare(0, 2, "-j") == 0) {
            options.Jobs = static_cast<int>(ParseJobs(arg.substr(2)));
            continue;
        }
        if (!optionsEnded && arg == "-j") {
            if (i + 1 >= args.size())
                Usage("-j needs a value");
            options.Jobs = static_cast<int>(ParseJobs(args[++i]));
            continue;
        }
        // After a lone "--" every argument is a source, even one that looks like an option.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            // Names are compared as spelled, so "a.mix" and "./a.mix" count as two sources.
            if (std::find(options.Sources.begin(), options.Sources.end(), arg) != options.Sources.end())
                Usage("SOURCE '" + arg + "' is given twice");
            options.Sources.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only the first "=" splits: "--cards=a=b.txt" gives the option "--cards" and the value
        // "a=b.txt". hasValue is kept apart from value so that "--cards=" counts as an empty value
        // and doesn't take the next argument.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // The three lambdas share arg, value and i of this pass; each option calls the one that
        // fits, and a switch refuses a joined value, as in "--stats=1".
        auto flag = [&](bool& target) {
            if (hasValue)
                Usage(arg + " takes no value");
            target = true;
        };
        // Moves i past the argument it takes, so the loop doesn't read it again as an option or
        // source. That argument is taken as it stands, even with a leading dash, which lets
        // "--printer -" name standard output.
        auto next = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= args.size())
                Usage(arg + " needs a value");
            return args[++i];
        };
        // An empty name must be refused because an empty string in TRunOptions means that the
        // option was not given.
        auto file = [&]() {
            std::string name = next();
            if (name.empty())
                Usage(arg + " needs a file name");
            return name;
        };
        if (arg == "--check")
            flag(options.Check);
        else if (arg == "--run-unassembled")
            flag(options.RunUnassembled);
        else if (arg == "--stats")
            flag(options.Stats);
        else if (arg == "--help")
            flag(options.Help);
        else if (arg == "--console")
            flag(options.Console);
        else if (arg == "--cards")
            options.Cards = file();
        else if (arg == "--typewriter")
            options.Typewriter = file();
        else if (arg == "--tape")
            options.Tape = file();
        else if (arg == "--printer")
            options.Printer = file();
        else if (arg == "--punch")
            options.Punch = file();
        else if (arg == "--state")
            options.State = file();
        else if (arg == "--profile")
            options.Profile = file();
        else if (arg == "--expect-printer")
            options.ExpectPrinter = file();
        else if (arg == "--expect-punch")
            options.ExpectPunch = file();
        else if (arg == "--expect-state")
            options.ExpectState = file();
        else if (arg == "--report")
            options.Report = ReportName(file());
        else if (arg == "--jobs")
            options.Jobs = static_cast<int>(ParseJobs(next()));
        else if (arg == "--message-format") {
            const std::string format = next();
            if (format == "gnu")
                options.MessageFormat = mfGnu;
            else if (format == "ide")
                options.MessageFormat = mfIDE;
            else
                Usage("--message-format needs gnu or ide, not '" + format + "'");
        } else if (arg == "--profile-format") {
            const std::string format = next();
            if (!TMIXProfile::FormatByName(format, options.ProfileFormat))
                Usage("--profile-format needs text, csv or json, not '" + format + "'");
            // The format alone can't tell whether the option was used, since "text" is also the
            // default.
            formatSeen = true;
        } else if (arg == "--halt") {
            const std::string answer = next();
            if (answer == "stop")
                options.Halt = haStop;
            else if (answer == "break")
                options.Halt = haBreak;
            else if (answer == "continue")
                options.Halt = haContinue;
            else
                Usage("--halt needs stop, break or continue, not '" + answer + "'");
        } else if (arg == "--halt-cycles")
            options.HaltCycles = static_cast<int>(ParseCount(arg, next(), INT32_MAX));
        else if (arg == "--max-instructions")
            options.MaxInstructions = ParseCount(arg, next(), INT64_MAX);
        else if (arg == "--dump")
            AddDump(options, next());
        else
            Usage("unknown option '" + arg + "'");
    }
    // std::unique drops only equal neighbours, so the sort has to come first: "--dump 5:6 --dump
    // 4:5" collects 5, 6, 4, 5, which becomes 4, 5, 5, 6 and then 4, 5, 6.
    std::sort(options.DumpCells.begin(), options.DumpCells.end());
    options.DumpCells.erase(std::unique(options.DumpCells.begin(), options.DumpCells.end()), options.DumpCells.end());
    // With --help no source is needed, and the console rules are skipped as well.
    if (!options.Help && options.Sources.empty())
        Usage("no SOURCE given");
    if (options.Console && !options.Help) {
        if (options.Sources.size() != 1)
            Usage("--console debugs one SOURCE");
        // An option counts as used when its field differs from the default in TRunOptions, so a
        // changed default must be changed here too. An explicit "--printer -" therefore passes,
        // while any -j is noticed, because a parsed number is at least 1.
        if (options.Check || options.Printer != "-" || !options.Punch.empty() || !options.State.empty() ||
            !options.DumpCells.empty() || options.Stats || !options.Profile.empty() || !options.ExpectPrinter.empty() ||
            !options.ExpectPunch.empty() || !options.ExpectState.empty() || !options.Report.empty() ||
            options.Jobs != 0)
            Usage("--console takes only --cards, --typewriter, --tape, --halt, --run-unassembled, --halt-cycles, "
                  "--max-instructions and --message-format");
    }
    // Checked after the loop, so --profile may come before or after its format.
    if (formatSeen && options.Profile.empty())
        Usage("--profile-format needs --profile FILE");
    // With --check no program runs, so there would be no output or final state to compare;
    // --profile stays allowed.
    if (options.Check &&
        (!options.ExpectPrinter.empty() || !options.ExpectPunch.empty() || !options.ExpectState.empty()))
        Usage("--check runs nothing to compare with --expect-printer, --expect-punch or --expect-state");
    return options;
}
