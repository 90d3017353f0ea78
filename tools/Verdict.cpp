/*
 * Maps each verdict kind to its exit code and its two names through one table indexed by the enum
 * value.
 */
#include "tools/Verdict.h"

namespace {

struct TKindInfo {
    int ExitCode;
    const char* Report;
    const char* Summary;
};

// Rows must follow the order of TVerdictKind: vkStopped is 3, so it takes the fourth row and exits
// with reOtherEnd.
constexpr TKindInfo Kinds[VerdictKindCount] = {
    {reHalted, "ok", "ok"},
    {reDiffers, "output-differs", "output differs"},
    {reOtherEnd, "instruction-limit", "instruction limit reached"},
    {reOtherEnd, "stopped", "stopped"},
    {reRuntimeError, "run-time-error", "run-time error"},
    {reAssembly, "assembly-failed", "assembly failed"},
    {reUsage, "file-error", "file error"},
};

} // namespace

int ExitCodeOf(TVerdictKind kind) { return Kinds[kind].ExitCode; }

const char* ReportName(TVerdictKind kind) { return Kinds[kind].Report; }

const char* SummaryName(TVerdictKind kind) { return Kinds[kind].Summary; }
