// Vortik's entry point: the command line, then the IDE in its start-up order (program/StartUp).
#include "app/Application.h"
#include "program/CommandLine.h"
#include "program/StartUp.h"
#include <cstdio>

int main(int argc, char** argv)
{
    // Help and version are answered before the windowing system is reached: they need no display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const TCommandLine early = ParseCommandLine(raw);
    if (early.Action == TCommandLine::caHelp || early.Action == TCommandLine::caVersion) {
        std::fputs(qPrintable(early.Action == TCommandLine::caHelp ? UsageText() : VersionText()), stdout);
        return 0;
    }
    // The application object takes Qt's own options (-platform, -style, ...) out of the arguments.
    TApplication app(argc, argv);
    const TCommandLine line = ParseCommandLine(TApplication::arguments().mid(1));
    if (line.Action == TCommandLine::caUsageError) {
        std::fprintf(stderr, "vortik: %s (see --help)\n", qPrintable(line.Error));
        return UsageErrorExit;
    }
    return RunIde(app, line.FileName);
}
