#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/ExpectedOutput.h"
#include "tools/OutputPaths.h"
#include "tools/RunOptions.h"
#include "tools/Verdict.h"

class TOutChannel;

// What every source of a pile shares, read once before anything runs.
struct TPileInputs {
    std::vector<std::string> Cards, Typewriter, Tape;
    std::vector<std::string> ExpectPrinter, ExpectPunch;
    std::optional<TExpectedState> ExpectState;

    // The files the options name. Raises TFileError.
    static TPileInputs Read(const TRunOptions& options);
};

// Assembles and runs one source on a fresh machine, with its outputs where
// its plan puts them; what it says goes to out and err. Safe to call from
// several threads at once, each with its own channels.
TVerdict RunFile(
    const TRunOptions& options, const TPileInputs& inputs, const TFilePlan& plan, TOutChannel& out, TOutChannel& err);
