#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A file that cannot be read or written; Reason is one line naming it.
struct TFileError {
    std::string Reason;
};

// What a text file is read as, and the most it may hold.
struct TTextKind {
    const char* Name; // "a MIX source"
    std::int64_t MaxBytes;
    const char* MaxText; // "16 MB"
    bool RefusesNul;     // a NUL byte says it is no text file
};
// A NUL in a source is a character the assembler names on its line.
inline constexpr TTextKind SourceText{"a MIX source", std::int64_t{16} << 20, "16 MB", false};
// As the devices window loads a file into a tab.
inline constexpr TTextKind DeviceText{"a device file", std::int64_t{64} << 20, "64 MB", true};

// The lines of a text file as SplitTextLines (model/MIXText.h) cuts them:
// LF, CR LF and a lone CR each end a line. It is read by the core's bounded
// reader (files/FileReader.h): only a regular file, refused at once when it
// is a FIFO, socket or device, its size counted on the bytes read. Raises
// TFileError naming the file.
std::vector<std::string> ReadTextLines(const std::string& path, const TTextKind& kind);

// Writes the text as it stands: a file is replaced whole or left as it was
// (files/FileWriter.h), a device or pipe is written to. Raises TFileError.
void WriteText(const std::string& path, const std::string& text);

// The text of lines, each with an LF end.
std::string JoinLines(const std::vector<std::string>& lines);
