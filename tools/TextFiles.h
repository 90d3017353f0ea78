#pragma once
#include <string>
#include <vector>

// A file that cannot be read or written; Reason is one line naming it.
struct TFileError {
    std::string Reason;
};

// Splits 8-bit text into lines at LF, dropping the CR of a CR LF end; a last
// line without a line end counts, an empty text has no lines.
std::vector<std::string> SplitTextLines(const std::string& text);

// The lines of a text file, or TFileError.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes each line with an LF end; "-" is standard output. Raises TFileError.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
