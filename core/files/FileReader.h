#pragma once
#include "files/FileError.h"
#include <cstdint>
#include <string>

// A file larger than its reader admits. Size is what it holds as far as it
// was read or the file system reports: at least one byte beyond the limit.
// Exact when Size is the size the file system reported, so the whole file.
class EFileTooLarge : public EFileError {
public:
    EFileTooLarge(std::uint64_t Size, std::uint64_t Limit, bool Exact = false);
    std::uint64_t Size() const { return FSize; }
    std::uint64_t Limit() const { return FLimit; }
    bool Exact() const { return FExact; }

private:
    std::uint64_t FSize, FLimit;
    bool FExact;
};

// Reads a whole file with a bound counted on the bytes actually read, so a
// file system that reports no size (/dev/zero, /proc) cannot make it read
// forever. What is no regular file (a folder, a FIFO, a socket, a device) is
// refused at once, without waiting in open() for a writer (a socket, which
// does not open at all, too). Throws EFileError with the reason; a symbolic
// link loop says so.
class TFileReader {
public:
    static std::string ReadFile(const std::string& Path, std::uint64_t Limit);
};
