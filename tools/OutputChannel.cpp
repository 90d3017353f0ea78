/*
 * Writes text to the process's streams under a lock, or holds it until DrainTo passes it on. A
 * TStdChannel remembers its first failure, after which Write and Flush return false without
 * touching the stream. A TBufferChannel has no lock, so its writes and its draining must not
 * overlap.
 */
#include "tools/OutputChannel.h"

#include <cerrno>
#include <cstring>

bool TOutChannel::WriteLine(std::string_view line)
{
    // Line and LF go out in one Write, so that no other thread's text comes between them.
    std::string text(line);
    text += '\n';
    return Write(text);
}

TStdChannel& TStdChannel::Out()
{
    static TStdChannel out(stdout);
    return out;
}

TStdChannel& TStdChannel::Err()
{
    static TStdChannel err(stderr);
    return err;
}

bool TStdChannel::Write(std::string_view text)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FFailed)
        return false;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), FStream) != text.size() || std::ferror(FStream))
        Fail(errno);
    return !FFailed;
}

bool TStdChannel::Flush()
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FFailed)
        return false;
    errno = 0;
    if (std::fflush(FStream) != 0 || std::ferror(FStream))
        Fail(errno);
    return !FFailed;
}

bool TStdChannel::Failed() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FFailed;
}

// The caller holds FLock. EIO stands in when errno was left at 0.
void TStdChannel::Fail(int error)
{
    FFailed = true;
    if (FStream == stdout)
        std::fprintf(stderr, "vortik-run: cannot write standard output: %s\n", std::strerror(error ? error : EIO));
}

TBufferChannel::~TBufferChannel()
{
    if (FSpill)
        std::fclose(FSpill);
}

bool TBufferChannel::Write(std::string_view text)
{
    FText.append(text);
    // The file holds the older text and FText the newer. If only 100000 of 300000 bytes reach the
    // file, those are erased and the other 200000 stay; spilling then ends for good, which keeps
    // the order.
    if (FText.size() >= SpillSize && !FSpillFailed) {
        if (!FSpill) {
            FSpill = std::tmpfile();
            // Unbuffered, so what a failed write left in the file is known.
            if (FSpill)
                std::setvbuf(FSpill, nullptr, _IONBF, 0);
        }
        const size_t written = FSpill ? std::fwrite(FText.data(), 1, FText.size(), FSpill) : 0;
        FText.erase(0, written);
        // Without room for a temporary file the rest stays in memory.
        FSpillFailed = !FText.empty();
    }
    return true;
}

bool TBufferChannel::DrainTo(TOutChannel& target)
{
    bool ok = true;
    if (FSpill) {
        std::rewind(FSpill);
        char buffer[65536];
        size_t n;
        while (ok && (n = std::fread(buffer, 1, sizeof buffer, FSpill)) > 0)
            ok = target.Write(std::string_view(buffer, n));
        std::fclose(FSpill);
        FSpill = nullptr;
    }
    if (ok && !FText.empty())
        ok = target.Write(FText);
    FText.clear();
    return ok;
}
