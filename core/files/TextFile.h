#pragma once
#include "files/FileError.h"
#include <cstdint>
#include <string>
#include <vector>

// What a text file is read as, and the most it may hold.
struct TTextKind {
    const char* Name; // "a MIX source"
    std::uint64_t MaxBytes;
    const char* MaxText; // "16 MB"
    bool RefusesNul;     // a NUL byte says it is no text
};
// A NUL in a source is a character the assembler names on its line.
inline constexpr TTextKind SourceText{"a MIX source", std::uint64_t{16} << 20, "16 MB", false};
// What the devices window loads into a tab and the runner gives a device.
inline constexpr TTextKind DeviceText{"a device file", std::uint64_t{64} << 20, "64 MB", true};

// A file larger than its kind admits: the message names it with its size.
class ETextTooLarge : public EFileError {
public:
    using EFileError::EFileError;
};

// The one reader of sources and device files, for the IDE and the runner:
// the bounded reader's rules (only a regular file, refused at once when it is
// a FIFO, socket or device; the size counted on the bytes read) with one
// message for a file too large and one rule for NUL bytes and line ends.
class TTextFile {
public:
    // The file's bytes. Throws EFileError with the reason alone, and
    // ETextTooLarge naming the file as Shown: "Big.mix is too large for a
    // MIX source (17,000,000 bytes; at most 16 MB)".
    static std::string Read(const std::string& Path, const TTextKind& Kind, const std::string& Shown);
    // The file's lines: LF, CR LF and a lone CR each end one.
    static std::vector<std::string> ReadLines(const std::string& Path, const TTextKind& Kind, const std::string& Shown);
    // True when there is nothing of that name (a dangling link included);
    // false for a name that exists or cannot be looked up (a link loop, a
    // folder that may not be searched), which a read then names.
    static bool Missing(const std::string& Path);
};
