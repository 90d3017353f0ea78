// The checked writer: a save replaces the file whole or leaves it as it was,
// and says why it failed.
#include "files/FileError.h"
#include "files/FileWriter.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/core/Scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks what a save does to a file and its folder through Save(), which turns success or an
// EFileError into one string to compare. Each test gets a new fixture with its own TScratchFolder,
// whose Put() and Get() set up and read files without the writer under test. Names() shows whether
// a save left another file beside the target. FullDisk repeats one test for several sizes.
class FileWriter : public ::testing::Test {
protected:
    TScratchFolder Folder;

    // The reason the writer gives for failing, or "saved".
    static std::string Save(const std::string& Path, const std::string& Bytes)
    {
        try {
            TFileWriter::WriteFile(Path, Bytes);
            return "saved";
        } catch (const EFileError& e) {
            return e.what();
        }
    }
};

std::string Text(size_t Size, char Fill) { return std::string(Size, Fill); }

TEST_F(FileWriter, ReplacesTheFileAndLeavesNothingBeside)
{
    const std::string path = Folder / "prog.mix";
    TScratchFolder::Put(path, "old contents that are longer than the new");
    EXPECT_EQ(Save(path, "new"), "saved");
    EXPECT_EQ(TScratchFolder::Get(path), "new");
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"prog.mix"});
}

TEST_F(FileWriter, WritesLargeFilesInPieces)
{
    const std::string path = Folder / "big.txt";
    std::string bytes;
    // Makes 300005 bytes of distinct numbered lines, so a lost or repeated piece shows, and CR LF
    // must survive untouched. In steps of 7777 that is 39 writes, the last of 4479 bytes, as
    // substr() stops at the end.
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += std::to_string(i) + "\r\n";
    TFileWriter writer(path);
    for (size_t at = 0; at < bytes.size(); at += 7777)
        writer.Write(std::string_view(bytes).substr(at, 7777));
    // The file is read back while writer still exists, so Commit() itself must have put everything
    // in place, not the destructor.
    writer.Commit();
    EXPECT_EQ(TScratchFolder::Get(path), bytes);
}

// A save on a full disk: the old file stays whole, whatever size the new
// one has, and the reason is the system's, never an unknown error.
struct TFullDisk {
    const char* Name;
    size_t Size;
};

void PrintTo(const TFullDisk& c, std::ostream* os) { *os << c.Name; }

class FullDisk : public FileWriter, public ::testing::WithParamInterface<TFullDisk> { };

TEST_P(FullDisk, LeavesTheOldFileAsItWas)
{
    const std::string path = Folder / "prog.mix";
    const std::string old = Text(1000, 'o');
    TScratchFolder::Put(path, old);
    std::string reason;
    {
        // 2048 bytes leave room for the old 1000 but for none of the sizes tried, which start at
        // 4096. The limit object ends with the block, before the file is read back.
        const TFileSizeLimit limit(2048);
        reason = Save(path, Text(GetParam().Size, 'n'));
    }
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(TScratchFolder::Get(path), old);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"prog.mix"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullDisk,
    ::testing::Values(TFullDisk{"Size4KB", 4 * 1024}, TFullDisk{"Size7KB", 7 * 1024}, TFullDisk{"Size15KB", 15 * 1024},
        TFullDisk{"Size17KB", 17 * 1024}, TFullDisk{"Size1MB", 1024 * 1024}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileWriter, AWriterNeverCommittedLeavesTheFile)
{
    const std::string path = Folder / "prog.mix";
    TScratchFolder::Put(path, "old");
    {
        // The block ends the writer without Commit(), so its destructor has to drop the new bytes
        // and whatever it created for them.
        TFileWriter writer(path);
        writer.Write(Text(200000, 'n'));
    }
    EXPECT_EQ(TScratchFolder::Get(path), "old");
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"prog.mix"});
}

TEST_F(FileWriter, RefusesWhatIsNoFileWithoutOpeningIt)
{
    ASSERT_EQ(mkfifo((Folder / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((Folder / "folder").c_str(), 0755), 0);
    // The name of 300 characters exceeds the 255 bytes Linux allows for one path component.
    const struct {
        std::string Path, Reason;
    } cases[] = {
        {Folder / "folder", "It is a folder, not a file."},
        {Folder / "fifo", "It is a pipe (FIFO), not a file."}, // opening it would wait for a reader
        {"/dev/null", "It is a device, not a file."},
        {Folder / "no such folder/prog.mix", "No such file or directory"},
        {Folder / "folder/" + Text(300, 'x'), "File name too long"},
        {"", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(Save(c.Path, "text"), c.Reason);
    }
}

TEST_F(FileWriter, FollowsASymbolicLinkAndKeepsIt)
{
    const std::string target = Folder / "real.mix";
    TScratchFolder::Put(target, "old");
    ASSERT_EQ(symlink("real.mix", (Folder / "link.mix").c_str()), 0);
    EXPECT_EQ(Save(Folder / "link.mix", "new"), "saved");
    EXPECT_EQ(TScratchFolder::Get(target), "new");
    // lstat() looks at the link itself; stat() would follow it and report real.mix.
    struct stat st;
    ASSERT_EQ(lstat((Folder / "link.mix").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    ASSERT_EQ(symlink("loop.mix", (Folder / "loop.mix").c_str()), 0);
    EXPECT_EQ(Save(Folder / "loop.mix", "new"), "Too many levels of symbolic links");
}

TEST_F(FileWriter, KeepsTheFilesPermissions)
{
    const std::string path = Folder / "prog.mix";
    TScratchFolder::Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(Save(path, "new"), "saved");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. Under a umask of 022 a new file would usually be 0644, so
    // 0640 shows the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// In a folder that takes no new file the file itself is written; a full disk
// there still leaves it whole.
TEST_F(FileWriter, WritesIntoAFileOfAReadOnlyFolder)
{
    const std::string folder = Folder / "read-only";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/prog.mix";
    TScratchFolder::Put(path, Text(3000, 'o'));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // Permission bits do not hold root back, so the saves run as an ordinary user. The first one
    // must also cut off the tail: 7 bytes replace 3000.
    const std::string answers = AsOrdinaryUser([&] {
        std::string seen = Save(path, "shorter");
        seen += "|" + TScratchFolder::Get(path);
        {
            // 5000 bytes do not fit into 4096. A writer that emptied the file before finding out
            // would lose the 7 bytes already there.
            const TFileSizeLimit limit(4096);
            seen += "|" + Save(path, Text(5000, 'n'));
        }
        seen += "|" + TScratchFolder::Get(path);
        seen += "|" + Save(folder + "/new.mix", "text");
        return seen;
    });
    EXPECT_EQ(answers, "saved|shorter|File too large|shorter|Permission denied");
}

TEST_F(FileWriter, RefusesAFileThatMayNotBeWritten)
{
    const std::string path = Folder / "prog.mix";
    TScratchFolder::Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Everyone may write to the folder, so renaming another file over this one would be allowed:
    // the refusal has to come from the file's own mode.
    ASSERT_EQ(chmod(Folder.Path().c_str(), 0777), 0);
    EXPECT_EQ(AsOrdinaryUser([&] { return Save(path, "new"); }), "Permission denied");
    EXPECT_EQ(TScratchFolder::Get(path), "old");
}

} // namespace
