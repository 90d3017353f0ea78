#pragma once
// The IDE's command line: `vortik [FILE]`, `vortik --help`, `vortik --version`. Help and version are
// answered before the windowing system is reached, so they work without a display.
#include <QString>
#include <QStringList>

struct TCommandLine {
    enum TAction { caStart, caHelp, caVersion, caUsageError };
    TAction Action = caStart;
    // The file to open at start instead of the most recent one; empty: none.
    QString FileName;
    // For caUsageError: what is wrong, in one line.
    QString Error;
};

// Reads the arguments after the program name. Help or version anywhere before "--" wins over anything
// else, so that they can be asked for on the raw command line, before Qt has taken its own options out;
// after that, an option the program does not know, or a second file, is a usage error. "--" ends the
// options: what follows is a file name even when it starts with "-".
TCommandLine ParseCommandLine(const QStringList& Args);

// The answer to --help and to --version, each ending in a line break.
QString UsageText();
QString VersionText();

// The exit status of a usage error, as vortik-run has it.
constexpr int UsageErrorExit = 64;
