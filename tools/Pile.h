#pragma once
#include "tools/RunOptions.h"

// Checks every source the options name, each on a fresh machine, several at
// once when asked, with what each says written in the order of the files.
// With more than one source each gets a verdict line and a summary follows.
// Returns the exit code of the worst verdict.
int RunPile(const TRunOptions& options);
