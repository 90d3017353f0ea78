/*
 * Reads text through the bounded file reader and applies the rules of the given kind to the
 * result. Only the too-large error is reworded to name the file; other errors pass through as they
 * are.
 */
#include "files/TextFile.h"
#include "files/FileReader.h"
#include "model/MIXText.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// 1234567 as "1,234,567".
std::string Grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    // Works from the right so that the positions still to come stay valid: 1234567 gets commas at
    // 4, then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

} // namespace

std::string TTextFile::Read(const std::string& Path, const TTextKind& Kind, const std::string& Shown)
{
    std::string bytes;
    try {
        bytes = TFileReader::ReadFile(Path, Kind.MaxBytes);
    } catch (const EFileTooLarge& e) {
        // A file that reported no size was read only as far as the bound.
        const std::string measure = e.Exact() ? Grouped(e.Size()) + " bytes; at most " + Kind.MaxText
                                              : std::string("more than ") + Kind.MaxText;
        throw ETextTooLarge(Shown + " is too large for " + Kind.Name + " (" + measure + ")");
    }
    // The position in the message counts from 1, so a NUL at the very start is byte 1.
    if (Kind.RefusesNul)
        if (const size_t at = bytes.find('\0'); at != std::string::npos)
            throw EFileError("It is not a text file: byte " + std::to_string(at + 1) + " is a NUL character.");
    return bytes;
}

std::vector<std::string> TTextFile::ReadLines(const std::string& Path, const TTextKind& Kind, const std::string& Shown)
{
    return SplitTextLines(Read(Path, Kind, Shown));
}

bool TTextFile::Missing(const std::string& Path)
{
    struct stat info;
    // An empty path counts as missing, matching the ENOENT that ReadFile throws for it.
    return Path.empty() || (::stat(Path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR));
}
