/*
 * Reduces the argument list to one action with its file name or error text, and supplies the texts
 * for help and version. The parser goes through the arguments once, carrying the result so far and
 * whether "--" has been passed. Help and version return at once, while an error is only noted and
 * the scan goes on.
 */
#include "program/CommandLine.h"
#include "app/Application.h"

TCommandLine ParseCommandLine(const QStringList& Args)
{
    TCommandLine line;
    bool optionsEnd = false;
    for (const QString& arg : Args) {
        if (!optionsEnd && (arg == QLatin1String("--help") || arg == QLatin1String("-h")))
            return TCommandLine{TCommandLine::caHelp, {}, {}};
        if (!optionsEnd && (arg == QLatin1String("--version") || arg == QLatin1String("-v")))
            return TCommandLine{TCommandLine::caVersion, {}, {}};
        // Only the first "--" is swallowed: in "-- --" the second is taken as the file name.
        if (!optionsEnd && arg == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        // The first problem found is the one reported, but a later --help still answers.
        if (line.Action == TCommandLine::caUsageError)
            continue;
        // A lone "-" is no option here and ends up as a file name.
        if (!optionsEnd && arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            line.Action = TCommandLine::caUsageError;
            line.Error = QStringLiteral("unknown option '%1'").arg(arg);
        } else if (arg.isEmpty()) {
            // An empty FileName stands for "none given", so an empty argument has to be refused
            // here or it would pass unnoticed.
            line.Action = TCommandLine::caUsageError;
            line.Error = QStringLiteral("an empty file name");
        } else if (!line.FileName.isEmpty()) {
            line.Action = TCommandLine::caUsageError;
            line.Error = QStringLiteral("only one FILE may be given, found '%1' and '%2'").arg(line.FileName, arg);
        } else {
            line.FileName = arg;
        }
    }
    // After "a.mix b.mix" FileName still holds a.mix; clearing it keeps an error result from
    // naming a file to open.
    if (line.Action == TCommandLine::caUsageError)
        line.FileName.clear();
    return line;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: vortik [FILE]\n"
        "The Vortik development environment for the MIX computer: write MIX assembly,\n"
        "assemble it, run and single-step it, and watch the registers, memory and devices.\n"
        "\n"
        "FILE, a MIX source (*.mix), is opened at start; without it the most recently used\n"
        "file is reopened when the option \"Reload last file\" is on.\n"
        "\n"
        "  -h, --help     show this text and exit\n"
        "  -v, --version  show the version and exit\n"
        "  --             take what follows as FILE, even when it starts with '-'\n"
        "\n"
        "Qt's own options (-platform, -style, ...) are accepted too.\n"
        "Settings are kept in ~/.config/Corvane/Vortik.ini (under $XDG_CONFIG_HOME when it is set).\n");
}

QString VersionText() { return QStringLiteral("vortik %1\n").arg(ProgramVersion()); }
