#pragma once
#include <string>
#include <string_view>

// Replaces a file by new contents, whole or not at all. The bytes go to a
// temporary file beside the target; every write, the flush, the sync and the
// close are checked, and only then does the temporary take the target's name.
// When anything fails the target stays as it was and EFileError says why.
//
// A folder that admits no new file (read-only, while the file in it may be
// written) gets the bytes written into the file itself. The space for them is
// reserved first, so that a full disk still leaves the old contents in place.
class TFileWriter {
public:
    // Throws EFileError when Path cannot be written: it names a folder or
    // something else that is no file, a file that may not be written, or a
    // folder that does not exist. A symbolic link is followed: its target is
    // replaced and the link stays.
    explicit TFileWriter(std::string Path);
    // A writer that was not committed leaves the target untouched.
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Throws EFileError when the bytes cannot be written.
    void Write(std::string_view Bytes);
    // Makes what was written the file's contents; throws EFileError when it
    // cannot, and the old file is then as it was.
    void Commit();

    // The whole file in one call.
    static void WriteFile(const std::string& Path, std::string_view Bytes);

private:
    void WriteOut(std::string_view Bytes);
    void CommitDirect();
    [[noreturn]] void Fail(int Error);
    void Discard();

    std::string FTarget;
    std::string FTemporary; // empty when writing into the target itself
    int FFile = -1;
    std::string FBuffer;
    bool FDone = false;
};
