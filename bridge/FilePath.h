#pragma once
#include <QString>
#include <string>

// A file name as the GUI shows it and as the system takes it: the bytes the
// core's file reader and writer open. The bytes are read as UTF-8; a byte
// that is no part of UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80)
// and goes back to the same byte, so a name in an older encoding opens as
// the runner opens it, and a name the GUI took from the system is the file.
std::string FilePathBytes(const QString& Name);
QString FilePathText(const std::string& Bytes);
