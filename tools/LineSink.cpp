/*
 * Passes each line a device writes straight on to a comparison, a file or a channel. OpenFile or
 * UseChannel picks the target before the first Append, and Close ends it. When both are set the
 * file wins, and with neither a line is dropped once it has been compared.
 */
#include "tools/LineSink.h"
#include "tools/ExpectedOutput.h"
#include "tools/OutputChannel.h"
#include "tools/TextFiles.h"

#include <cerrno>
#include <cstring>

TLineSink::~TLineSink()
{
    if (FFile)
        std::fclose(FFile);
}

void TLineSink::OpenFile(const std::string& path)
{
    FPath = path;
    errno = 0;
    FFile = std::fopen(path.c_str(), "wb");
    if (!FFile)
        throw TFileError{Failure(errno)};
}

std::string TLineSink::Failure(int error) const
{
    return "cannot write '" + FPath + "': " + std::strerror(error ? error : EIO);
}

void TLineSink::Append(const std::string& line)
{
    // The comparison takes the line before the write is tried, so a line that could not be written
    // has still been compared.
    if (FExpected)
        FExpected->Take(line);
    if (FFile) {
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), FFile) != line.size() || std::fputc('\n', FFile) == EOF) {
            // The reason is built before fclose, which may change errno. Clearing FFile keeps
            // Close and the destructor from closing the stream again.
            const std::string reason = Failure(errno);
            std::fclose(FFile);
            FFile = nullptr;
            throw TOutputStopped{reason};
        }
    } else if (FChannel && !FChannel->WriteLine(line)) {
        FChannel = nullptr;
        throw TOutputStopped{};
    }
}

void TLineSink::Assign(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Append(line);
}

std::string TLineSink::Close()
{
    std::string failure;
    if (FFile) {
        errno = 0;
        const bool failed = std::fflush(FFile) != 0 || std::ferror(FFile);
        // Saved here because fclose may overwrite errno.
        const int error = errno;
        const bool closeFailed = std::fclose(FFile) != 0;
        if (failed || closeFailed)
            failure = Failure(error ? error : errno);
        FFile = nullptr;
    }
    FChannel = nullptr;
    return failure;
}
