#include "tools/TextFiles.h"
#include "files/FileError.h"
#include "files/FileKind.h"
#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "model/MIXText.h"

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

// 1234567 as "1,234,567".
std::string Grouped(std::int64_t n)
{
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& path, const TTextKind& kind)
{
    std::string bytes;
    try {
        bytes = TFileReader::ReadFile(path, static_cast<std::uint64_t>(kind.MaxBytes));
    } catch (const EFileTooLarge& e) {
        // Exact when the file says how large it is; a file that tells no size
        // was read only as far as the bound.
        struct stat info { };
        const bool exact = ::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == e.Size();
        throw TFileError{path + " is too large for " + kind.Name + " (" +
            (exact ? Grouped(static_cast<std::int64_t>(e.Size())) + " bytes; at most " : "more than ") + kind.MaxText +
            ")"};
    } catch (const EFileError& e) {
        // A socket does not open at all; say what it is rather than "No such device".
        struct stat info { };
        if (::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            FileError("read", path, NotAFileReason(info.st_mode));
        FileError("read", path, e.what());
    }
    if (kind.RefusesNul)
        if (const size_t at = bytes.find('\0'); at != std::string::npos)
            FileError("read", path, "It is not a text file: byte " + std::to_string(at + 1) + " is a NUL character.");
    return SplitTextLines(bytes);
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
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        try {
            TFileWriter::WriteFile(path, text);
        } catch (const EFileError& e) {
            FileError("write", path, e.what());
        }
        return;
    }
    errno = 0;
    TFile out(std::fopen(path.c_str(), "wb"));
    if (!out)
        FileError("write", path, errno);
    std::fwrite(text.data(), 1, text.size(), out.get());
    const bool failed = std::fflush(out.get()) != 0 || std::ferror(out.get());
    const int error = errno ? errno : EIO;
    const bool closeFailed = std::fclose(out.release()) != 0;
    if (failed || closeFailed)
        FileError("write", path, errno ? errno : error);
}
