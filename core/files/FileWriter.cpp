#include "files/FileWriter.h"
#include "files/FileError.h"
#include "files/FileKind.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes are gathered up to this before they reach the file.
constexpr size_t BufferSize = 64 * 1024;

std::string FolderOf(const std::string& Path)
{
    const size_t slash = Path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : Path.substr(0, slash);
}

std::string NameOf(const std::string& Path)
{
    const size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// The file a save replaces: a symbolic link is followed to its target, so
// that the link survives the save.
std::string ResolveLinks(std::string Path)
{
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(Path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return Path; // a new file, or a link to one
            throw EFileError::FromErrno(errno);
        }
        if (!S_ISLNK(st.st_mode))
            return Path;
        if (hops == 40)
            throw EFileError::FromErrno(ELOOP);
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(Path.c_str(), link.data(), link.size());
        if (n < 0)
            throw EFileError::FromErrno(errno);
        link.resize(static_cast<size_t>(n));
        Path = !link.empty() && link[0] == '/' ? link : FolderOf(Path) + "/" + link;
    }
}

// A name beside Target that no file has; the suffix differs per call.
std::string TemporaryName(const std::string& Target)
{
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string name = NameOf(Target);
    // A name near the file system's limit leaves no room for the suffix.
    if (name.size() > 200)
        name = "save";
    return FolderOf(Target) + "/." + name + "." + std::to_string(::getpid()) + "-" +
        std::to_string(counter.fetch_add(1)) + "-" + std::to_string(static_cast<unsigned>(now) % 100000);
}

bool WriteAll(int File, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t n = ::write(File, Bytes.data(), Bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// For calls whose failure changes nothing about the outcome.
void BestEffort(int) { }

// fsync on a file system that cannot sync is no failure of the save.
bool Synced(int File) { return ::fsync(File) == 0 || errno == EINVAL || errno == EROFS; }

} // namespace

TFileWriter::TFileWriter(std::string Path)
{
    if (Path.empty())
        throw EFileError::FromErrno(ENOENT);
    FTarget = ResolveLinks(std::move(Path));
    struct stat st;
    const bool exists = ::stat(FTarget.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        throw EFileError::FromErrno(errno);
    if (exists) {
        if (!S_ISREG(st.st_mode))
            throw EFileError(NotAFileReason(st.st_mode));
        // Renaming over a file that may not be written would replace it all the same.
        if (::access(FTarget.c_str(), W_OK) != 0)
            throw EFileError::FromErrno(errno);
    }
    const mode_t mode = exists ? st.st_mode & 07777 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTemporary = TemporaryName(FTarget);
        FFile = ::open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FFile >= 0 || errno != EEXIST)
            break;
    }
    if (FFile >= 0) {
        if (exists) {
            // The new file keeps the old one's permissions and, where allowed, its owner.
            // (Only the superuser may give a file away: then it belongs to whoever saves it.)
            BestEffort(::fchmod(FFile, mode));
            BestEffort(::fchown(FFile, st.st_uid, st.st_gid));
        }
        return;
    }
    const int error = errno;
    FTemporary.clear();
    // A folder that takes no new file may still hold a file that can be written.
    if (!exists || (error != EACCES && error != EPERM && error != EROFS))
        throw EFileError::FromErrno(error);
    FFile = ::open(FTarget.c_str(), O_WRONLY | O_CLOEXEC);
    if (FFile < 0)
        throw EFileError::FromErrno(errno);
}

TFileWriter::~TFileWriter()
{
    if (!FDone)
        Discard();
}

void TFileWriter::Discard()
{
    if (FFile >= 0)
        ::close(FFile);
    FFile = -1;
    if (!FTemporary.empty())
        ::unlink(FTemporary.c_str());
    FDone = true;
}

void TFileWriter::Fail(int Error)
{
    Discard();
    throw EFileError::FromErrno(Error);
}

void TFileWriter::Write(std::string_view Bytes)
{
    if (FDone)
        throw EFileError::FromErrno(EBADF);
    // Into the target itself nothing goes before the space for all of it is reserved.
    if (FTemporary.empty() || FBuffer.size() + Bytes.size() < BufferSize) {
        FBuffer.append(Bytes);
        return;
    }
    WriteOut(FBuffer);
    FBuffer.clear();
    if (Bytes.size() >= BufferSize)
        WriteOut(Bytes);
    else
        FBuffer.assign(Bytes);
}

void TFileWriter::WriteOut(std::string_view Bytes)
{
    if (!WriteAll(FFile, Bytes))
        Fail(errno);
}

void TFileWriter::Commit()
{
    if (FDone)
        throw EFileError::FromErrno(EBADF);
    if (FTemporary.empty()) {
        CommitDirect();
        return;
    }
    WriteOut(FBuffer);
    FBuffer.clear();
    if (!Synced(FFile))
        Fail(errno);
    const int file = FFile;
    FFile = -1;
    if (::close(file) != 0)
        Fail(errno);
    if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        Fail(errno);
    FTemporary.clear();
    FDone = true;
}

void TFileWriter::CommitDirect()
{
    struct stat st;
    if (::fstat(FFile, &st) != 0)
        Fail(errno);
    const auto size = static_cast<off_t>(FBuffer.size());
    if (size > st.st_size) {
        const int reserved = ::posix_fallocate(FFile, 0, size);
        // A file system that cannot reserve space is written without.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // Whatever part was reserved goes again.
            BestEffort(::ftruncate(FFile, st.st_size));
            Fail(reserved);
        }
    }
    std::string_view rest = FBuffer;
    for (off_t at = 0; !rest.empty();) {
        const ssize_t n = ::pwrite(FFile, rest.data(), rest.size(), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        rest.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    if (::ftruncate(FFile, size) != 0 || !Synced(FFile))
        Fail(errno);
    const int file = FFile;
    FFile = -1;
    FDone = true;
    if (::close(file) != 0)
        throw EFileError::FromErrno(errno);
}

void TFileWriter::WriteFile(const std::string& Path, std::string_view Bytes)
{
    TFileWriter writer(Path);
    writer.Write(Bytes);
    writer.Commit();
}
