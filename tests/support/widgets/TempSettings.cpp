/*
 * Sends QSettings' INI files to a temporary folder and reaches the values either as raw bytes or
 * through TSettingsStore. setPath leaves existing QSettings objects alone, so a TTempSettings must
 * come before the settings are opened.
 */
#include "tests/support/widgets/TempSettings.h"
#include "app/Settings.h"
#include <QDir>
#include <QFile>
#include <QSettings>

TTempSettings::TTempSettings()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FDir.path());
    // A folder of its own keeps fallback lookups off the machine-wide files.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, FDir.path() + QStringLiteral("/system"));
}

QString TTempSettings::IniPath() const { return FDir.path() + QStringLiteral("/Corvane/Vortik.ini"); }

void TTempSettings::WriteRaw(const QByteArray& bytes) const
{
    // QFile::open creates no folders.
    QDir().mkpath(FDir.path() + QStringLiteral("/Corvane"));
    QFile f(IniPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TTempSettings::ReadRaw() const
{
    QFile f(IniPath());
    // A missing file and an empty one read alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Store(const QString& Section, const QString& Name, const QString& Text)
{
    TSettingsStore(TTempSettings::Key).WriteString(Section, Name, Text);
}

QString Stored(const QString& Section, const QString& Name)
{
    return TSettingsStore(TTempSettings::Key).ReadString(Section, Name, QStringLiteral("<missing>"));
}
