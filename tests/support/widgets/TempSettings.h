#pragma once
#include "app/Settings.h"
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the settings store at a fresh temporary folder for as long as it
// lives, so no test reads or writes the real per-user file. Each instance
// uses its own folder: Qt caches settings files by path.
class TTempSettings {
public:
    TTempSettings();
    // The file behind the key "\Software\Corvane\Vortik".
    QString IniPath() const;
    void WriteRaw(const QByteArray& bytes) const;
    QByteArray ReadRaw() const;

    static inline const QString Key = TSettingsStore::ProgramKey;

private:
    QTemporaryDir FDir;
};

// A value written to and read from the store as the program sees it (under
// TTempSettings::Key); "<missing>" for a value that is not there.
void Store(const QString& Section, const QString& Name, const QString& Text);
QString Stored(const QString& Section, const QString& Name);
