// vortik-run: assembles a MIX program and runs it headless, with device media
// from files, printing what the devices wrote and the final state.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/RunOptions.h"
#include "tools/Runner.h"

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
        return 0;
    }
    return RunProgram(options);
}
