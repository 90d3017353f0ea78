#pragma once
#include "model/MIXLineList.h"
#include <cstdio>
#include <string>

// The medium of an output device in vortik-run: each line the device writes
// goes to the file at once and none is kept, so memory does not grow with
// the output, and when a run fails the lines written so far are in the file.
// As a line list it holds no line: whatever is written is already on paper.
class TLineSink : public TMIXLineList {
public:
    // A file (created or emptied now), "-" for standard output, or empty to
    // discard the lines. A file that cannot be opened discards them too, and
    // Close reports why.
    explicit TLineSink(const std::string& path);
    ~TLineSink() override;
    TLineSink(const TLineSink&) = delete;
    TLineSink& operator=(const TLineSink&) = delete;

    int Count() const override { return 0; }
    std::string Line(int) const override { return {}; }
    // Writes the line with an LF end.
    void Append(const std::string& line) override;
    void RemoveFirst() override { }
    void Clear() override { }
    // Writes the lines, as Append does one by one.
    void Assign(const std::vector<std::string>& lines) override;

    // Flushes and closes the file; empty when every line reached it, else a
    // one-line reason naming the file. Further lines are discarded.
    std::string Close();

private:
    void Fail(int error);

    std::string FPath;
    std::FILE* FFile = nullptr;
    bool FOwned = false;
    std::string FFailure;
};
