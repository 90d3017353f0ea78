#pragma once
#include <string>
#include <vector>

// A file that cannot be read or written; Reason is one line naming it.
struct TFileError {
    std::string Reason;
};

// The lines of a text file as SplitTextLines (model/MIXText.h) cuts them:
// LF, CR LF and a lone CR each end a line. Raises TFileError.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes each line with an LF end; "-" is standard output. Raises TFileError.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
