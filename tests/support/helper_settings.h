#pragma once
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

    static inline const QString Key = QStringLiteral("\\Software\\Corvane\\Vortik");

private:
    QTemporaryDir FDir;
};
