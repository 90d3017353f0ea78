/*
 * Reads a regular file into a string while holding it to a byte limit twice: first against the
 * size the file system reports, then against the bytes that arrive. The open descriptor belongs to
 * a guard object, so each throw after the open still closes it. The kind is checked on that
 * descriptor, hence on the very file that is read.
 */
#include "files/FileReader.h"
#include "files/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the file on every way out.
class TOpenFile {
public:
    explicit TOpenFile(int File) : FFile(File) { }
    ~TOpenFile()
    {
        if (FFile >= 0)
            ::close(FFile);
    }
    // A copy would close the same descriptor a second time.
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Get() const { return FFile; }

private:
    int FFile;
};

std::string SizeText(std::uint64_t Bytes)
{
    constexpr std::uint64_t MB = 1024 * 1024;
    // Only whole megabytes are shortened: 16777216 gives "16 MB", 1000 gives "1000 bytes".
    if (Bytes % MB == 0)
        return std::to_string(Bytes / MB) + " MB";
    return std::to_string(Bytes) + " bytes";
}

} // namespace

EFileTooLarge::EFileTooLarge(std::uint64_t Size, std::uint64_t Limit, bool Exact)
    : EFileError("It holds more than " + SizeText(Limit) + "."), FSize(Size), FLimit(Limit), FExact(Exact)
{ }

std::string TFileReader::ReadFile(const std::string& Path, std::uint64_t Limit)
{
    if (Path.empty())
        throw EFileError::FromErrno(ENOENT);
    // Not blocking: a FIFO opens at once instead of waiting for a writer, and is refused below.
    const TOpenFile file(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        // Kept at once, since the stat below may overwrite errno.
        const int error = errno;
        // A socket does not open at all; say what it is rather than "No such device or address".
        if (struct stat named; error == ENXIO && ::stat(Path.c_str(), &named) == 0 && S_ISSOCK(named.st_mode))
            throw EFileError(NotAFileReason(named.st_mode));
        throw EFileError::FromErrno(error);
    }
    struct stat st;
    if (::fstat(file.Get(), &st) != 0)
        throw EFileError::FromErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw EFileError(NotAFileReason(st.st_mode));
    // A negative size would turn into a huge unsigned one.
    const auto reported = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    if (reported > Limit)
        throw EFileTooLarge(reported, Limit, true);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw EFileError::FromErrno(errno);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(reported));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError::FromErrno(errno);
        }
        if (n == 0)
            return bytes;
        // Checked before appending, so the result never outgrows Limit; a file of exactly Limit
        // bytes passes.
        if (bytes.size() + static_cast<size_t>(n) > Limit)
            throw EFileTooLarge(std::max<std::uint64_t>(reported, bytes.size() + static_cast<size_t>(n)), Limit);
        bytes.append(buffer, static_cast<size_t>(n));
    }
}
