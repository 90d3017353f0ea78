#pragma once
// A scratch folder for tests that read and write real files, and a way to
// run a check as an ordinary user when the tests run as root (who may write
// into any folder, so a read-only one means nothing to them).
#include <functional>
#include <string>
#include <vector>

class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return FPath; }
    // Name inside the folder.
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }
    // The folder's entries, sorted, without "." and "..".
    std::vector<std::string> Names() const;

    static void Put(const std::string& Path, const std::string& Bytes);
    static std::string Get(const std::string& Path);

private:
    std::string FPath;
};

// Runs Check in a child process, as the user "nobody" when this process is
// root, and returns what it returned.
std::string AsOrdinaryUser(const std::function<std::string()>& Check);
