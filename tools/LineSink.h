#pragma once
#include "model/MIXLineList.h"
#include <cstdint>
#include <cstdio>
#include <string>

class TExpectedLines;
class TOutChannel;

// Raised by an output medium whose file cannot take the next line: the run
// stops at once rather than go on losing lines. An empty Reason has been
// reported already (standard output reports its own failure).
struct TOutputStopped {
    std::string Reason;
};

// The medium of an output device in vortik-run: each line the device writes
// goes on at once and none is kept, so memory does not grow with the output,
// and when a run fails the lines written so far are in the file. As a line
// list it holds no line: whatever is written is already on paper.
class TLineSink : public TMIXLineList {
public:
    // Discards the lines until told where they go.
    TLineSink() = default;
    ~TLineSink() override;
    TLineSink(const TLineSink&) = delete;
    TLineSink& operator=(const TLineSink&) = delete;

    // The lines go to a file, created or emptied now. Raises TFileError.
    void OpenFile(const std::string& path);
    // The lines go to a channel (standard output).
    void UseChannel(TOutChannel& channel) { FChannel = &channel; }
    // Every line written is also compared with expected; not owned.
    void SetExpected(TExpectedLines* expected) { FExpected = expected; }

    int Count() const override { return 0; }
    std::string Line(int) const override { return {}; }
    // Writes the line with an LF end; raises TOutputStopped when it cannot.
    void Append(const std::string& line) override;
    void RemoveFirst() override { }
    void Clear() override { }
    // Writes the lines, as Append does one by one.
    void Assign(const std::vector<std::string>& lines) override;

    // Flushes and closes the file; empty when every line reached it, else a
    // one-line reason naming the file. Further lines are discarded.
    std::string Close();

private:
    std::string Failure(int error) const;

    std::string FPath;
    std::FILE* FFile = nullptr;
    TOutChannel* FChannel = nullptr;
    TExpectedLines* FExpected = nullptr;
};
