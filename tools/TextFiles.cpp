/*
 * Reads and writes whole texts, turning failures of the file classes and of C stdio into one
 * TFileError that names the path. WriteText picks its route by what the path is: TFileWriter or a
 * plain stream.
 */
#include "tools/TextFiles.h"
#include "files/FileError.h"
#include "files/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

[[noreturn]] void FileError(const char* what, const std::string& path, const std::string& reason)
{
    throw TFileError{std::string("cannot ") + what + " '" + path + "': " + reason};
}

[[noreturn]] void FileError(const char* what, const std::string& path, int error)
{
    FileError(what, path, std::strerror(error));
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& path, const TTextKind& kind)
{
    try {
        return TTextFile::ReadLines(path, kind, path);
    } catch (const ETextTooLarge& e) {
        throw TFileError{e.what()};
    } catch (const EFileError& e) {
        FileError("read", path, e.what());
    }
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

void WriteText(const std::string& path, const std::string& text)
{
    // A file is replaced whole or not at all; a device or a pipe (/dev/null,
    // a process substitution) takes the bytes as they come.
    struct stat info { };
    // A failed stat, as for a path that does not exist yet, also goes to TFileWriter, so new files
    // are made there.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        try {
            TFileWriter::WriteFile(path, text);
        } catch (const EFileError& e) {
            FileError("write", path, e.what());
        }
        return;
    }
    // Cleared so that an older error is not reported as this one's.
    errno = 0;
    TFile out(std::fopen(path.c_str(), "wb"));
    if (!out)
        FileError("write", path, errno);
    std::fwrite(text.data(), 1, text.size(), out.get());
    // A short fwrite sets the stream's error flag, and buffered bytes may fail only at the flush,
    // so both are tested here.
    const bool failed = std::fflush(out.get()) != 0 || std::ferror(out.get());
    // EIO gives the message a reason when errno was left at zero.
    const int error = errno ? errno : EIO;
    // Releasing the pointer keeps TFileCloser from closing twice and lets the result of the close
    // be checked.
    const bool closeFailed = std::fclose(out.release()) != 0;
    if (failed || closeFailed)
        FileError("write", path, errno ? errno : error);
}
