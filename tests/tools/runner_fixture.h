#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What one run of the built vortik-run left behind.
struct TRunResult {
    int ExitCode = -1;
    std::string Out, Err;
    long PeakKilobytes = 0; // by RunMeasured only
};

// A scratch folder per test and a helper that runs vortik-run in it.
class RunnerFixture : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    std::string ShellPrefix;
    std::string Launcher; // a command that starts vortik-run ("timeout 20 ")
    std::string StdoutTo;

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
    // scratch folder. Shell commands in ShellPrefix run first (ulimit, trap),
    // Launcher starts it; StdoutTo, when set, takes standard output instead of
    // the scratch file.
    TRunResult Run(const std::vector<std::string>& args)
    {
        std::string command = ShellPrefix + " exec " + Launcher + Quote(VORTIK_RUN_PATH);
        for (std::string arg : args) {
            for (size_t at; (at = arg.find("{dir}")) != std::string::npos;)
                arg.replace(at, 5, Dir.string());
            command += " " + Quote(arg);
        }
        const std::string out = (Dir / "run.stdout").string(), err = (Dir / "run.stderr").string();
        command += " </dev/null >" + Quote(StdoutTo.empty() ? out : StdoutTo) + " 2>" + Quote(err);
        std::filesystem::remove(out);
        const int status = std::system(command.c_str());
        TRunResult result;
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.Out = Read(out);
        result.Err = Read(err);
        return result;
    }

    // Runs vortik-run directly (no shell), with its output in the scratch
    // folder, and measures its peak resident memory.
    TRunResult RunMeasured(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {VORTIK_RUN_PATH};
        for (std::string arg : args) {
            for (size_t at; (at = arg.find("{dir}")) != std::string::npos;)
                arg.replace(at, 5, Dir.string());
            argv.push_back(arg);
        }
        std::vector<char*> pointers;
        for (std::string& arg : argv)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        const std::string out = (Dir / "run.stdout").string(), err = (Dir / "run.stderr").string();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Under AddressSanitizer freed blocks wait in a quarantine that would
        // count as memory in use: measure without it.
        std::vector<std::string> environment;
        std::string asan = "ASAN_OPTIONS=quarantine_size_mb=0";
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0)
                asan = std::string(*e) + ":quarantine_size_mb=0";
            else
                environment.push_back(*e);
        }
        environment.push_back(asan);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        TRunResult result;
        pid_t pid = 0;
        if (posix_spawn(&pid, pointers[0], &files, nullptr, pointers.data(), envp.data()) == 0) {
            int status = 0;
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result.PeakKilobytes = usage.ru_maxrss;
        }
        posix_spawn_file_actions_destroy(&files);
        result.Out = Read(out);
        result.Err = Read(err);
        return result;
    }

    static std::string Quote(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
};
