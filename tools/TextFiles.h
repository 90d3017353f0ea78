#pragma once
#include "files/TextFile.h"
#include <string>
#include <vector>

// A file that cannot be read or written; Reason is one line naming it.
struct TFileError {
    std::string Reason;
};

// The lines of a source or device file, read by the reader the IDE uses
// (files/TextFile.h), with its rules for size, NUL bytes and line ends.
// Raises TFileError naming the file.
std::vector<std::string> ReadTextLines(const std::string& path, const TTextKind& kind);

// Writes the text as it stands: a file is replaced whole or left as it was
// (files/FileWriter.h), a device or pipe is written to. Raises TFileError.
void WriteText(const std::string& path, const std::string& text);

// The text of lines, each with an LF end.
std::string JoinLines(const std::vector<std::string>& lines);
