#include "tools/LineSink.h"
#include <cerrno>
#include <cstring>

TLineSink::TLineSink(const std::string& path) : FPath(path)
{
    if (path.empty())
        return;
    if (path == "-") {
        FFile = stdout;
        return;
    }
    errno = 0;
    FFile = std::fopen(path.c_str(), "wb");
    FOwned = FFile != nullptr;
    if (!FFile)
        Fail(errno);
}

TLineSink::~TLineSink() { Close(); }

void TLineSink::Fail(int error)
{
    if (FFailure.empty()) {
        const std::string name = FPath == "-" ? std::string("standard output") : "'" + FPath + "'";
        FFailure = "cannot write " + name + ": " + std::strerror(error ? error : EIO);
    }
}

void TLineSink::Append(const std::string& line)
{
    if (!FFile)
        return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), FFile) != line.size() || std::fputc('\n', FFile) == EOF) {
        // A full disk: the lines written so far stay, the rest are lost.
        Fail(errno);
        if (FOwned)
            std::fclose(FFile);
        FFile = nullptr;
    }
}

void TLineSink::Assign(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Append(line);
}

std::string TLineSink::Close()
{
    if (FFile) {
        errno = 0;
        const bool failed = std::fflush(FFile) != 0 || std::ferror(FFile);
        const int error = errno;
        const bool closeFailed = FOwned && std::fclose(FFile) != 0;
        if (failed || closeFailed)
            Fail(error ? error : errno);
        FFile = nullptr;
    }
    return FFailure;
}
