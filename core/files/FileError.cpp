#include "files/FileError.h"
#include <cerrno>
#include <cstring>

EFileError EFileError::FromErrno(int Error)
{
    // A call that failed without saying why failed at the device.
    return EFileError(std::strerror(Error != 0 ? Error : EIO));
}
