#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// What one run of the built vortik-run left behind.
struct TRunResult {
    int ExitCode = -1;
    std::string Out, Err;
};

// A scratch folder per test and a helper that runs vortik-run in it.
class RunnerFixture : public ::testing::Test {
protected:
    std::filesystem::path Dir;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vortik-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // Writes text (bytes as given) to a file of the scratch folder; returns its path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (Dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs vortik-run with the arguments; "{dir}" in an argument stands for the
    // scratch folder.
    TRunResult Run(const std::vector<std::string>& args)
    {
        std::string command = Quote(VORTIK_RUN_PATH);
        for (std::string arg : args) {
            for (size_t at; (at = arg.find("{dir}")) != std::string::npos;)
                arg.replace(at, 5, Dir.string());
            command += " " + Quote(arg);
        }
        const std::string out = (Dir / "run.stdout").string(), err = (Dir / "run.stderr").string();
        command += " </dev/null >" + Quote(out) + " 2>" + Quote(err);
        const int status = std::system(command.c_str());
        TRunResult result;
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.Out = Read(out);
        result.Err = Read(err);
        return result;
    }

private:
    static std::string Quote(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
};
