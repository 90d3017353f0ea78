#pragma once
#include "assembler/MIXDiagnostic.h"
#include "tools/RunOptions.h"
#include <string>

class TOutChannel;
struct TOutputDifference;

// Where a run stopped: the cell, the source line that placed its word (0:
// none the user wrote), and the instruction as the listing shows it.
struct TRunPlace {
    int Address = -1;
    int Line = 0;
    std::string Instruction; // empty: the cell holds no assembled word
};

// The messages about one source, on its standard error channel, in the
// chosen form: "prog.mix:12: error: TEXT" (gnu) or as the IDE and earlier
// versions wrote them (ide). The gnu form keeps each message on one line.
class TRunMessages {
public:
    TRunMessages(TMessageFormat format, std::string file, TOutChannel& err)
        : FFormat(format), FFile(std::move(file)), FErr(err)
    { }

    // A message of the assembly.
    void Assembler(const TMIXDiagnostic& diagnostic);
    // An error escaped the instruction at place.
    void RunTimeError(const std::string& what, const TRunPlace& place);
    // The run reached the instruction limit before the instruction at place.
    void InstructionLimit(std::int64_t limit, const TRunPlace& place);
    // The location counter stands on a cell that was not assembled.
    void Unassembled(int address);
    // After a step the location counter named no cell; message is the
    // machine's ("The instruction pointer references ...").
    void LeftMemory(const std::string& message);
    // What the program produced differs from the expected text.
    void Difference(const TOutputDifference& difference);
    // A remark of the run: "card reader: read 3 blank cards ...".
    void Note(const std::string& text);
    // A line that needs no form (the statistics).
    void Plain(const std::string& line);
    // "vortik-run: {reason}": a file that cannot be read or written.
    void FileError(const std::string& reason);

private:
    // "FILE:LINE: kind: " or "FILE: kind: " for line 0.
    std::string Prefix(int line, const char* kind) const;

    TMessageFormat FFormat;
    std::string FFile;
    TOutChannel& FErr;
};

// Text shown between quotes in a message: control characters as escapes.
std::string QuotedText(const std::string& text);
// A message made for a message box on one line: its line breaks as blanks.
std::string OneLine(const std::string& message);
