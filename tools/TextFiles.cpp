#include "tools/TextFiles.h"
#include "model/MIXText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

[[noreturn]] void FileError(const char* what, const std::string& path, int error)
{
    throw TFileError{std::string("cannot ") + what + " '" + path + "': " + std::strerror(error)};
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& path)
{
    errno = 0;
    TFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        FileError("read", path, errno);
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, n);
    // A directory opens on Linux but fails here with EISDIR.
    if (std::ferror(file.get()))
        FileError("read", path, errno ? errno : EIO);
    return SplitTextLines(text);
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    const bool toStdout = path == "-";
    errno = 0;
    TFile opened(toStdout ? nullptr : std::fopen(path.c_str(), "wb"));
    std::FILE* out = toStdout ? stdout : opened.get();
    if (out == nullptr)
        FileError("write", path, errno);
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
    const bool failed = std::fflush(out) != 0 || std::ferror(out);
    const int error = errno ? errno : EIO;
    if (!toStdout) {
        const bool closeFailed = std::fclose(opened.release()) != 0;
        if (failed || closeFailed)
            FileError("write", path, errno ? errno : error);
    } else if (failed) {
        FileError("write", "standard output", error);
    }
}
