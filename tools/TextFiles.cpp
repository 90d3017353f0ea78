#include "tools/TextFiles.h"
#include "files/FileError.h"
#include "files/FileKind.h"
#include "files/FileWriter.h"
#include "model/MIXText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) { }
    ~TDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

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

// size < 0: more than the bound was read from a file that told no size.
[[noreturn]] void TooLarge(const std::string& path, const TTextKind& kind, std::int64_t size)
{
    const std::string measure =
        size < 0 ? std::string("more than ") + kind.MaxText : Grouped(size) + " bytes; at most " + kind.MaxText;
    throw TFileError{path + " is too large for " + kind.Name + " (" + measure + ")"};
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& path, const TTextKind& kind)
{
    // Non-blocking, so a FIFO with no writer cannot hold the open; what it
    // is decides the rest.
    TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info { };
    if (file.Get() < 0) {
        const int error = errno;
        // A socket does not open at all; say what it is rather than "No such device".
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            FileError("read", path, NotAFileReason(info.st_mode));
        FileError("read", path, error);
    }
    if (::fstat(file.Get(), &info) != 0)
        FileError("read", path, errno);
    if (!S_ISREG(info.st_mode))
        FileError("read", path, NotAFileReason(info.st_mode));
    if (info.st_size > kind.MaxBytes)
        TooLarge(path, kind, info.st_size);

    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FileError("read", path, errno);
        if (n == 0)
            break;
        if (static_cast<std::int64_t>(text.size()) + n > kind.MaxBytes)
            TooLarge(path, kind, -1);
        text.append(buffer, static_cast<size_t>(n));
    }
    return SplitTextLines(text);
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
