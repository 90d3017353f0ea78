#pragma once
#include "app/SettingsIni.h"
#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <optional>

// One settings file as this process sees it: its values as last read, with
// the changes not yet written on top. Every store of the file shares one.
class TSettingsFile {
public:
    // The one object of the file at Path, read now if no store holds it.
    static std::shared_ptr<TSettingsFile> Open(const QString& Path);

    const QString& Path() const { return FPath; }
    // The value of a key as the settings name it ("Section/Name"); nullptr
    // when there is none.
    const TSettingsIni::TValue* Find(const QString& Key) const;
    void Set(const QString& Key, const QString& Text);
    // Removes the key and every key below it; an empty key removes all.
    void Erase(const QString& Key);
    // Writes the changes into the file as it is now, whole or not at all;
    // throws EFileError, and the changes stay pending.
    void Write();
    bool Pending() const { return !FChanges.empty(); }

    explicit TSettingsFile(const QString& Path);

private:
    // The file's values now; a file that cannot be read, or is absurdly
    // large, has none (every value then takes its default).
    TSettingsIni::TEntries ReadValues();
    // Reads the file again when another process changed it.
    void Refresh();

    QString FPath;
    TSettingsIni::TEntries FValues;
    // By key: the new value, or none for a removed key.
    std::map<QString, std::optional<TSettingsIni::TValue>> FChanges;
    QDateTime FStamp;
    qint64 FSize = -1;
};
