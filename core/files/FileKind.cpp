/*
 * Sorts a file mode by its type bits into a sentence of refusal, where an empty string means a
 * regular file that may pass.
 */
#include "files/FileKind.h"
#include <sys/stat.h>

std::string NotAFileReason(mode_t Mode)
{
    if (S_ISREG(Mode))
        return {};
    if (S_ISDIR(Mode))
        return "It is a folder, not a file.";
    if (S_ISFIFO(Mode))
        return "It is a pipe (FIFO), not a file.";
    if (S_ISSOCK(Mode))
        return "It is a socket, not a file.";
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return "It is a device, not a file.";
    return "It is not a regular file.";
}
