// The bounded reader: a whole file, never more than the limit counted on the
// bytes read, and what is no file refused at once.
#include "files/FileReader.h"
#include "tests/support/core/Scratch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileReader : public ::testing::Test {
protected:
    TScratchFolder Folder;

    // The bytes read, or the reason given for not reading them.
    static std::string Read(const std::string& Path, std::uint64_t Limit = 1024)
    {
        try {
            return TFileReader::ReadFile(Path, Limit);
        } catch (const EFileError& e) {
            return std::string("error: ") + e.what();
        }
    }
};

TEST_F(FileReader, ReadsEveryByte)
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    TScratchFolder::Put(Folder / "cards.txt", bytes);
    EXPECT_EQ(Read(Folder / "cards.txt", bytes.size()), bytes);
    TScratchFolder::Put(Folder / "empty.txt", "");
    EXPECT_EQ(Read(Folder / "empty.txt"), "");
}

TEST_F(FileReader, RefusesWhatIsNoFileWithoutWaiting)
{
    ASSERT_EQ(mkfifo((Folder / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((Folder / "folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("loop", (Folder / "loop").c_str()), 0);
    ASSERT_EQ(symlink("missing", (Folder / "dangling").c_str()), 0);
    const struct {
        std::string Path, Reason;
    } cases[] = {
        {Folder / "fifo", "error: It is a pipe (FIFO), not a file."}, // no writer: open() would wait
        {Folder / "folder", "error: It is a folder, not a file."},
        {"/dev/zero", "error: It is a device, not a file."},
        {"/dev/null", "error: It is a device, not a file."},
        {Folder / "loop", "error: Too many levels of symbolic links"},
        {Folder / "dangling", "error: No such file or directory"},
        {Folder / "missing", "error: No such file or directory"},
        {"", "error: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(Read(c.Path), c.Reason);
    }
}

// The limit holds on the bytes read, whatever size the file system reports.
TEST_F(FileReader, StopsAtTheLimit)
{
    TScratchFolder::Put(Folder / "big.txt", std::string(5000, 'x'));
    try {
        TFileReader::ReadFile(Folder / "big.txt", 4096);
        FAIL() << "read beyond the limit";
    } catch (const EFileTooLarge& e) {
        EXPECT_EQ(e.Size(), 5000u);
        EXPECT_EQ(e.Limit(), 4096u);
    }
    EXPECT_EQ(Read(Folder / "big.txt", 5000).size(), 5000u);

    // A 3 GB sparse file is refused by its size, before a byte is read.
    const std::string sparse = Folder / "sparse.bin";
    const int file = open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, 3LL * 1024 * 1024 * 1024), 0);
    close(file);
    try {
        TFileReader::ReadFile(sparse, 16 * 1024 * 1024);
        FAIL() << "read a 3 GB file";
    } catch (const EFileTooLarge& e) {
        EXPECT_EQ(e.Size(), 3ULL * 1024 * 1024 * 1024);
        EXPECT_STREQ(e.what(), "It holds more than 16 MB.");
    }

    // /proc reports no size for files that do hold bytes.
    EXPECT_EQ(Read("/proc/self/maps", 16), "error: It holds more than 16 bytes.");
}

} // namespace
