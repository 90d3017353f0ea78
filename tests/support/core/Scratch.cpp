/*
 * Creates a temporary folder that lasts as long as its object, and runs a check without root's
 * rights. The destructor deletes the whole tree. AsOrdinaryUser forks; the child's answer comes
 * back through a pipe, and its exit status decides whether that answer counts.
 */
#include "tests/support/core/Scratch.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

TScratchFolder::TScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vortik-files-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real path only after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder");
    FPath = pattern;
    // Reachable by the ordinary user of AsOrdinaryUser.
    std::filesystem::permissions(FPath, std::filesystem::perms(0755));
}

TScratchFolder::~TScratchFolder()
{
    std::error_code ignored;
    // A test may have made the folder read-only, which would stop remove_all for an ordinary user.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
}

std::vector<std::string> TScratchFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FPath))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TScratchFolder::Put(const std::string& Path, const std::string& Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string TScratchFolder::Get(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AsOrdinaryUser(const std::function<std::string()>& Check)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const std::string answer = Check();
        const bool sent = write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(sent ? 0 : 3);
    }
    // With this write end still open, the read loop would never see the end of the data.
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    // Reading comes before waitpid: a child with an answer larger than the pipe's buffer can only
    // finish while someone drains it.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed";
    return answer;
}
