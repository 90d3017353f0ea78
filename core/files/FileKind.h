#pragma once
#include <string>
#include <sys/types.h>

// Why something the file system holds is no file to read or write, from its
// st_mode: "It is a folder, not a file." and the like for FIFOs, sockets and
// devices; empty for a regular file.
std::string NotAFileReason(mode_t Mode);
