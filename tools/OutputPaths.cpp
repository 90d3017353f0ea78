/*
 * Expands the output patterns into one plan per source and checks the resulting paths before a
 * run. CheckOutputs gathers the paths from the plans, looks each one up on disk and compares it
 * with the inputs and with the outputs before it. Files are matched by device and inode where they
 * exist, so different spellings of one file are still caught. The checks create and open nothing.
 */
#include "tools/OutputPaths.h"
#include "files/FileKind.h"
#include "tools/TextFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Expand(const std::string& pattern, const std::string& base)
{
    std::string text = pattern;
    // Stepping over the inserted name keeps a base that itself contains "{}" from being expanded
    // again. With base "prog", "out/{}.txt" becomes "out/prog.txt"; an empty pattern stays empty.
    for (size_t at = 0; (at = text.find("{}", at)) != std::string::npos; at += base.size())
        text.replace(at, 2, base);
    return text;
}

// A file the run reads, which no output may overwrite.
struct TInput {
    std::string What; // "the source 'a.mix'"
    dev_t Device;
    ino_t Inode;
};

// An output file, known by its identity when it exists, else by its path.
struct TOutput {
    std::string Option, Source, Path;
    bool Exists = false;  // a regular file
    bool Special = false; // a device or FIFO, which outputs may share
    dev_t Device = 0;
    ino_t Inode = 0;

    // Both outputs must have been through Inspect. If just one exists they differ; if both do,
    // device and inode decide, which also catches links to one file. If neither exists only the
    // paths are left to compare: "out.txt" and "./out.txt" become the same absolute path.
    bool SameFile(const TOutput& other) const
    {
        if (Special || other.Special)
            return false;
        if (Exists || other.Exists)
            return Exists && other.Exists && Device == other.Device && Inode == other.Inode;
        return Normal(Path) == Normal(other.Path);
    }
    static std::string Normal(const std::string& path)
    {
        std::error_code error;
        return std::filesystem::absolute(path, error).lexically_normal().string();
    }
    // "--printer" or "--printer of a.mix" when several sources run.
    std::string Name(bool many) const { return many && !Source.empty() ? Option + " of " + Source : Option; }
};

[[noreturn]] void CannotWrite(const std::string& path, int error)
{
    throw TFileError{"cannot write '" + path + "': " + std::strerror(error)};
}

// Fills in what the output is; raises TFileError when it cannot be created.
void Inspect(TOutput& output)
{
    struct stat info { };
    // stat follows symbolic links, so a link is judged by what it points to.
    if (::stat(output.Path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw TFileError{"cannot write '" + output.Path + "': " + NotAFileReason(info.st_mode)};
        if (::access(output.Path.c_str(), W_OK) != 0)
            CannotWrite(output.Path, errno);
        output.Exists = S_ISREG(info.st_mode);
        output.Special = !output.Exists;
        output.Device = info.st_dev;
        output.Inode = info.st_ino;
        return;
    }
    // Only ENOENT leaves room for creating the file; any other error means the path itself cannot
    // be used.
    if (errno != ENOENT)
        CannotWrite(output.Path, errno);
    // ENOENT is also what a missing folder gives, so the folder is checked on its own. A bare name
    // such as "out.txt" has no parent part and belongs to the current folder.
    const std::filesystem::path parent = std::filesystem::path(output.Path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    struct stat folderInfo { };
    if (::stat(folder.c_str(), &folderInfo) != 0)
        CannotWrite(output.Path, errno);
    if (!S_ISDIR(folderInfo.st_mode))
        CannotWrite(output.Path, ENOTDIR);
    // Creating a file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        CannotWrite(output.Path, errno);
}

std::vector<TInput> Inputs(const TRunOptions& options)
{
    std::vector<std::pair<std::string, std::string>> named;
    for (const std::string& source : options.Sources)
        named.push_back({"the source", source});
    named.push_back({"the card deck", options.Cards});
    named.push_back({"the typewriter's input", options.Typewriter});
    named.push_back({"the tape's input", options.Tape});
    named.push_back({"the expected printer output", options.ExpectPrinter});
    named.push_back({"the expected punch output", options.ExpectPunch});
    named.push_back({"the expected state", options.ExpectState});
    std::vector<TInput> inputs;
    for (const auto& [what, path] : named) {
        struct stat info { };
        // A path that is empty, missing or not a regular file is left out rather than reported
        // here.
        if (!path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            inputs.push_back({what + " '" + path + "'", info.st_dev, info.st_ino});
    }
    return inputs;
}

} // namespace

std::string BaseNameOf(const std::string& source)
{
    const std::filesystem::path path(source);
    // Only the last extension goes: "dir/a.b.mix" gives "a.b".
    const std::string stem = path.stem().string();
    return stem.empty() ? path.filename().string() : stem;
}

std::vector<TFilePlan> PlanFiles(const TRunOptions& options)
{
    std::vector<TFilePlan> plans;
    for (const std::string& source : options.Sources) {
        const std::string base = BaseNameOf(source);
        plans.push_back({source, Expand(options.Printer, base), Expand(options.Punch, base),
            Expand(options.State, base), Expand(options.Profile, base)});
    }
    return plans;
}

void CheckOutputs(const TRunOptions& options, const std::vector<TFilePlan>& plans)
{
    std::vector<TOutput> outputs;
    for (const TFilePlan& plan : plans) {
        const std::pair<const char*, const std::string*> named[] = {{"--printer", &plan.Printer},
            {"--punch", &plan.Punch}, {"--state", &plan.State}, {"--profile", &plan.Profile}};
        // An empty path is an output nobody asked for and "-" is standard output; neither has a
        // file to check.
        for (const auto& [option, path] : named)
            if (!path->empty() && *path != "-")
                outputs.push_back({option, plan.Source, *path});
    }
    // The report belongs to no single source, so its Source is empty and Name gives the bare
    // option.
    if (!options.Report.empty())
        outputs.push_back({"--report", "", options.Report});

    const bool many = plans.size() > 1;
    const std::vector<TInput> inputs = Inputs(options);
    for (size_t i = 0; i < outputs.size(); ++i) {
        TOutput& output = outputs[i];
        Inspect(output);
        if (output.Special)
            continue;
        for (const TInput& input : inputs)
            if (output.Exists && output.Device == input.Device && output.Inode == input.Inode)
                throw TUsageError{output.Name(many) + " '" + output.Path + "' would overwrite " + input.What};
        // Looking only at earlier outputs covers each pair once, and those have already been
        // inspected, as SameFile needs.
        for (size_t k = 0; k < i; ++k) {
            const TOutput& earlier = outputs[k];
            if (!earlier.SameFile(output))
                continue;
            // The report is listed once, so equal options mean two sources. This happens when a
            // pattern lacks "{}", or when "x/a.mix" and "y/a.mix" both turn "{}.out" into "a.out".
            if (earlier.Option == output.Option)
                throw TUsageError{output.Option + " would write '" + output.Path + "' for both " + earlier.Source +
                    " and " + output.Source};
            throw TUsageError{output.Name(many) + " '" + output.Path + "' is the same file as " + earlier.Name(many)};
        }
    }
}
