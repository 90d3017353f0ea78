#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

// Where one source's standard output or standard error goes: straight to the
// process's stream, or into a buffer that is written out in file order when
// several sources run at once.
class TOutChannel {
public:
    virtual ~TOutChannel() = default;
    // False once the text can no longer be written (it is lost); the reason
    // has been reported, once, where the stream's owner reports it.
    virtual bool Write(std::string_view text) = 0;
    bool WriteLine(std::string_view line);
};

// Standard output or standard error of the process. A failure of standard
// output is reported on standard error once, whoever meets it first, and
// later writes are dropped; standard error has nowhere to report its own.
class TStdChannel : public TOutChannel {
public:
    static TStdChannel& Out();
    static TStdChannel& Err();

    bool Write(std::string_view text) override;
    // Pushes buffered text out; false when that failed (reported as above).
    bool Flush();
    // True once a write failed.
    bool Failed() const;

private:
    explicit TStdChannel(std::FILE* stream) : FStream(stream) { }
    void Fail(int error);

    std::FILE* FStream;
    mutable std::mutex FLock;
    bool FFailed = false;
};

// Text held for later. Beyond a small size it moves to an anonymous
// temporary file, so a source that prints much while it waits for its turn
// does not hold it all in memory.
class TBufferChannel : public TOutChannel {
public:
    TBufferChannel() = default;
    ~TBufferChannel() override;
    TBufferChannel(const TBufferChannel&) = delete;
    TBufferChannel& operator=(const TBufferChannel&) = delete;

    bool Write(std::string_view text) override;
    // Writes everything held to target, in order, and forgets it; false when
    // the target failed.
    bool DrainTo(TOutChannel& target);

private:
    static constexpr size_t SpillSize = 256 * 1024;

    std::string FText;
    std::FILE* FSpill = nullptr;
    bool FSpillFailed = false;
};
