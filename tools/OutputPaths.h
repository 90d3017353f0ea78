#pragma once
#include <string>
#include <vector>

#include "tools/RunOptions.h"

// The outputs of one source, with "{}" replaced by its base name.
struct TFilePlan {
    std::string Source;
    std::string Printer, Punch, State, Profile;
};

// "prog" for "dir/prog.mix": the name without its folder and its last
// extension.
std::string BaseNameOf(const std::string& source);

// One plan per source, in order.
std::vector<TFilePlan> PlanFiles(const TRunOptions& options);

// Before anything runs: refuses (TUsageError) an output that is a source, an
// input medium or an expected file, or that two outputs share; raises
// TFileError for an output that cannot be created (a missing or unwritable
// folder, a folder in its place). Standard output ("-") and devices such as
// /dev/null may be shared.
void CheckOutputs(const TRunOptions& options, const std::vector<TFilePlan>& plans);
