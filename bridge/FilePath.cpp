#include "bridge/FilePath.h"
#include <QFile>

std::string FilePathBytes(const QString& Name) { return QFile::encodeName(Name).toStdString(); }

QString FilePathText(const std::string& Bytes)
{
    return QFile::decodeName(QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
}
