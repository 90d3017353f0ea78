#pragma once
#include <QString>
#include <string>

// A file name as the GUI shows it and as the system takes it: the bytes the
// core's file reader and writer open.
std::string FilePathBytes(const QString& Name);
QString FilePathText(const std::string& Bytes);
