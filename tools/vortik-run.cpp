// vortik-run: assembles MIX programs and runs them headless, with device
// media from files, printing what the devices wrote, the final state and a
// verdict per program.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/Console.h"
#include "tools/Pile.h"
#include "tools/RunOptions.h"
#include "tools/Verdict.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    TRunOptions options;
    try {
        options = ParseRunOptions(args);
    } catch (const TUsageError& e) {
        std::fprintf(stderr, "vortik-run: %s (see --help)\n", e.Reason.c_str());
        return reUsage;
    }
    if (options.Help) {
        std::fputs(RunUsage, stdout);
        std::fputs(ConsoleHelp, stdout);
        return 0;
    }
    if (options.Console)
        return RunConsole(options, std::cin, std::cout);
    return RunPile(options);
}
