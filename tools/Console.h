#pragma once
#include <iosfwd>

#include "tools/RunOptions.h"

// vortik-run --console: assembles the one SOURCE and answers commands read
// from in, one a line, on out, one fixed form per answer (see ConsoleHelp).
// Assembly messages and file errors go to standard error. Returns the exit
// status: 0 after quit or the end of input, 1 when the assembly failed, 64
// when a file could not be read.
int RunConsole(const TRunOptions& options, std::istream& in, std::ostream& out);

// The text of the console's help command, also shown by --help.
extern const char* const ConsoleHelp;
