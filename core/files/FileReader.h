#pragma once
#include "files/FileError.h"
#include <cstdint>
#include <string>

// A file larger than its reader admits. Size is what it holds as far as it
// was read or the file system reports: at least one byte beyond the limit.
class EFileTooLarge : public EFileError {
public:
    EFileTooLarge(std::uint64_t Size, std::uint64_t Limit);
    std::uint64_t Size() const { return FSize; }
    std::uint64_t Limit() const { return FLimit; }

private:
    std::uint64_t FSize, FLimit;
};

// Reads a whole file with a bound counted on the bytes actually read, so a
// file system that reports no size (/dev/zero, /proc) cannot make it read
// forever. What is no regular file (a folder, a FIFO, a socket, a device) is
// refused at once, without waiting in open() for a writer. Throws EFileError
// with the reason; a symbolic link loop says so.
class TFileReader {
public:
    static std::string ReadFile(const std::string& Path, std::uint64_t Limit);
};
