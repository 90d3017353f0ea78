#include "app/Settings.h"
#include <QSettings>
#include <QStringList>
#include <limits>

namespace {

// "\Software\Corvane\Vortik" -> organisation "Corvane", application "Vortik".
// The leading "Software" is the registry's habit and names no folder.
void SplitKey(const QString& key, QString& organisation, QString& application)
{
    QStringList parts =
        QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = p.trimmed();
    parts.removeAll(QString());
    if (parts.size() > 1 && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    organisation = parts.isEmpty() ? QStringLiteral("Vortik") : parts.takeFirst();
    application = parts.join(QLatin1Char('/'));
}

QString RootFolder(TRegRootKey root)
{
    switch (root) {
    case rkClassesRoot: return QStringLiteral("ClassesRoot/");
    case rkUsers: return QStringLiteral("Users/");
    case rkCurrentConfig: return QStringLiteral("CurrentConfig/");
    default: return QString();
    }
}

} // namespace

TSettingsStore::TSettingsStore(const QString& key, TRegRootKey root)
{
    QString organisation, application;
    SplitKey(key, organisation, application);
    const QSettings::Scope scope = root == rkLocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    FSettings = std::make_unique<QSettings>(QSettings::IniFormat, scope, RootFolder(root) + organisation, application);
}

TSettingsStore::~TSettingsStore() = default;

QString TSettingsStore::KeyOf(const QString& section, const QString& name) const
{
    return section.isEmpty() ? name : section + QLatin1Char('/') + name;
}

bool TSettingsStore::ReadText(const QString& section, const QString& name, QString& text) const
{
    const QVariant v = FSettings->value(KeyOf(section, name));
    switch (v.typeId()) {
    case QMetaType::QString: text = v.toString(); return true;
    case QMetaType::QStringList: // a hand-written value with unquoted commas
        text = v.toStringList().join(QLatin1Char(','));
        return true;
    default: // missing, or a value of some other kind that no one of ours wrote
        return false;
    }
}

bool TSettingsStore::ValueExists(const QString& section, const QString& name) const
{
    QString text;
    return ReadText(section, name, text);
}

QString TSettingsStore::ReadString(const QString& section, const QString& name, const QString& def) const
{
    QString text;
    return ReadText(section, name, text) ? text : def;
}

int TSettingsStore::ReadInteger(const QString& section, const QString& name, int def) const
{
    QString text;
    int value = 0;
    return ReadText(section, name, text) && ParseInteger(text, value) ? value : def;
}

bool TSettingsStore::ReadBool(const QString& section, const QString& name, bool def) const
{
    QString text;
    int value = 0;
    return ReadText(section, name, text) && ParseInteger(text, value) ? value != 0 : def;
}

void TSettingsStore::WriteString(const QString& section, const QString& name, const QString& value)
{
    FSettings->setValue(KeyOf(section, name), value);
}

void TSettingsStore::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TSettingsStore::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::EraseSection(const QString& section) { FSettings->remove(section); }

void TSettingsStore::Flush() { FSettings->sync(); }

QString TSettingsStore::FileName() const { return FSettings->fileName(); }

bool TSettingsStore::ParseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    if (i == t.size())
        return false;
    long long magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}
