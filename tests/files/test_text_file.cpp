// Sources and device files: one reader with one message for a file too large,
// one rule for NUL bytes and line ends, for the IDE and the runner alike.
#include "files/TextFile.h"
#include "tests/support/core/Scratch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class TextFile : public ::testing::Test {
protected:
    TScratchFolder Folder;

    // The bytes read, or the reason given for not reading them.
    static std::string Read(const std::string& Path, const TTextKind& Kind)
    {
        try {
            return TTextFile::Read(Path, Kind, "Shown.txt");
        } catch (const EFileError& e) {
            return std::string("error: ") + e.what();
        }
    }

    static void Sparse(const std::string& Path, off_t Size)
    {
        const int file = open(Path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(ftruncate(file, Size), 0);
        close(file);
    }
};

TEST_F(TextFile, NamesAFileTooLargeWithItsSizeAndTheKindsLimit)
{
    Sparse(Folder / "big.mix", off_t{3} << 30);
    Sparse(Folder / "just over.mix", (off_t{16} << 20) + 1);
    Sparse(Folder / "cards.txt", (off_t{64} << 20) + 1);
    EXPECT_EQ(Read(Folder / "big.mix", SourceText),
        "error: Shown.txt is too large for a MIX source (3,221,225,472 bytes; at most 16 MB)");
    EXPECT_EQ(Read(Folder / "just over.mix", SourceText),
        "error: Shown.txt is too large for a MIX source (16,777,217 bytes; at most 16 MB)");
    EXPECT_EQ(Read(Folder / "cards.txt", DeviceText),
        "error: Shown.txt is too large for a device file (67,108,865 bytes; at most 64 MB)");
    // A file that reports no size is read only as far as the bound.
    constexpr TTextKind tiny{"a device file", 16, "16 bytes", true};
    EXPECT_EQ(Read("/proc/self/maps", tiny), "error: Shown.txt is too large for a device file (more than 16 bytes)");
}

TEST_F(TextFile, RefusesWhatIsNoFileAtOnce)
{
    ASSERT_EQ(mkfifo((Folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("loop", (Folder / "loop").c_str()), 0);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (Folder / "socket").c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(server);
    const struct {
        std::string Path, Reason;
    } cases[] = {
        {"/dev/zero", "error: It is a device, not a file."},
        {Folder / "fifo", "error: It is a pipe (FIFO), not a file."},
        {Folder / "socket", "error: It is a socket, not a file."},
        {Folder / "loop", "error: Too many levels of symbolic links"},
    };
    for (const auto& c : cases)
        for (const TTextKind& kind : {SourceText, DeviceText}) {
            SCOPED_TRACE(c.Path + " as " + kind.Name);
            EXPECT_EQ(Read(c.Path, kind), c.Reason);
        }
}

// A device file with a NUL byte is no text; a source is read as it is, and the
// assembler names the character on its line.
TEST_F(TextFile, RefusesNulBytesInDeviceFilesOnly)
{
    TScratchFolder::Put(Folder / "binary", std::string("AB\0CD", 5));
    EXPECT_EQ(Read(Folder / "binary", DeviceText), "error: It is not a text file: byte 3 is a NUL character.");
    EXPECT_EQ(Read(Folder / "binary", SourceText), std::string("AB\0CD", 5));
}

TEST_F(TextFile, CutsLinesAtEveryLineEnd)
{
    TScratchFolder::Put(Folder / "cards.txt", "CR LF\r\nLF\nCR\rLAST");
    EXPECT_EQ(TTextFile::ReadLines(Folder / "cards.txt", DeviceText, "cards.txt"),
        (std::vector<std::string>{"CR LF", "LF", "CR", "LAST"}));
}

TEST_F(TextFile, MissingIsOnlyANameWithNothingBehindIt)
{
    TScratchFolder::Put(Folder / "file.txt", "X");
    ASSERT_EQ(symlink("nowhere", (Folder / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop", (Folder / "loop").c_str()), 0);
    ASSERT_EQ(mkfifo((Folder / "fifo").c_str(), 0600), 0);
    const struct {
        std::string Path;
        bool Missing;
    } cases[] = {
        {"", true}, {Folder / "nothing.mix", true}, {Folder / "dangling", true}, {Folder / "file.txt/inside", true},
        {Folder / "file.txt", false}, {Folder / "fifo", false}, {Folder / "loop", false}, // the read says why
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(TTextFile::Missing(c.Path), c.Missing);
    }
}

} // namespace
