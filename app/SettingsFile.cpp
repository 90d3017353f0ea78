#include "app/SettingsFile.h"
#include "bridge/FilePath.h"
#include "files/FileReader.h"
#include "files/FileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

// Settings a person could have written by hand are a few kilobytes; a file
// beyond this is no settings file, and reading it would only stall the start.
constexpr std::uint64_t MaxFileSize = 4 * 1024 * 1024;

// How long a save waits for another process that is writing the file.
constexpr int LockWaitMs = 5000;

bool Below(const QString& Key, const QString& Group)
{
    return Group.isEmpty() || Key == Group || (Key.startsWith(Group) && Key[Group.size()] == QLatin1Char('/'));
}

} // namespace

TSettingsFile::TSettingsFile(const QString& Path) : FPath(Path) { FValues = ReadValues(); }

std::shared_ptr<TSettingsFile> TSettingsFile::Open(const QString& Path)
{
    // Only the thread of the windows reaches the settings.
    static std::map<QString, std::weak_ptr<TSettingsFile>> open;
    if (std::shared_ptr<TSettingsFile> file = open[Path].lock()) {
        file->Refresh();
        return file;
    }
    auto file = std::make_shared<TSettingsFile>(Path);
    open[Path] = file;
    return file;
}

TSettingsIni::TEntries TSettingsFile::ReadValues()
{
    const QFileInfo info(FPath);
    FStamp = info.lastModified();
    FSize = info.exists() ? info.size() : -1;
    try {
        return TSettingsIni::Parse(TFileReader::ReadFile(FilePathBytes(FPath), MaxFileSize));
    } catch (const EFileError&) {
        return {};
    }
}

void TSettingsFile::Refresh()
{
    if (Pending())
        return;
    const QFileInfo info(FPath);
    if (info.lastModified() != FStamp || (info.exists() ? info.size() : -1) != FSize)
        FValues = ReadValues();
}

const TSettingsIni::TValue* TSettingsFile::Find(const QString& Key) const
{
    const auto found = FValues.find(Key);
    return found == FValues.end() ? nullptr : &found->second;
}

void TSettingsFile::Set(const QString& Key, const QString& Text)
{
    TSettingsIni::TValue value;
    value.Text = Text;
    FValues[Key] = value;
    FChanges[Key] = value;
}

void TSettingsFile::Erase(const QString& Key)
{
    for (auto i = FValues.begin(); i != FValues.end();) {
        if (Below(i->first, Key)) {
            FChanges[i->first] = std::nullopt;
            i = FValues.erase(i);
        } else {
            ++i;
        }
    }
    for (auto& [key, change] : FChanges)
        if (Below(key, Key))
            change.reset();
}

void TSettingsFile::Write()
{
    if (!Pending())
        return;
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    // Another process saving its settings at the same moment waits its turn. A
    // folder that takes no lock file may still hold a settings file that can
    // be written: then the save goes on without the lock.
    QLockFile lock(FPath + QStringLiteral(".lock"));
    lock.tryLock(LockWaitMs);
    // What other processes wrote meanwhile stays, unless this one changed it.
    TSettingsIni::TEntries values = ReadValues();
    for (const auto& [key, change] : FChanges)
        if (change)
            values[key] = *change;
        else
            values.erase(key);
    FValues = values;
    TFileWriter::WriteFile(FilePathBytes(FPath), TSettingsIni::Write(values).toStdString());
    FChanges.clear();
    const QFileInfo info(FPath);
    FStamp = info.lastModified();
    FSize = info.size();
}
