/*
 * Keeps settings as text values in an INI file, addressed by section and name. The constructor
 * turns a registry-style key and root into a file path and opens that file. Reads of all types go
 * through ReadText and fall back to the caller's default, numbers and flags also passing
 * ParseInteger. Writes change the opened file object through WriteString, and reach the disk on
 * Flush or when its last holder is destroyed.
 */
#include "app/Settings.h"
#include "app/SettingsFile.h"
#include "files/FileError.h"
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
    // A key of "Software" alone keeps it as the organisation. With more parts it is dropped, so
    // "\Software\A\B\C" gives organisation "A" and application "B/C".
    if (parts.size() > 1 && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    organisation = parts.isEmpty() ? QStringLiteral("Vortik") : parts.takeFirst();
    application = parts.join(QLatin1Char('/'));
}

// The prefix keeps equal keys under different roots in separate files. The local machine root gets
// none, since the constructor sets it apart by scope.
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
    // Where QSettings keeps the file (a test may have moved it), read and written here.
    const QString path =
        QSettings(QSettings::IniFormat, scope, RootFolder(root) + organisation, application).fileName();
    FFile = TSettingsFile::Open(path);
}

TSettingsStore::~TSettingsStore()
{
    // While another owner holds the same file object, writing is left to the last one.
    if (FFile.use_count() > 1)
        return;
    // An exception leaving a destructor would end the program.
    try {
        FFile->Write();
    } catch (const EFileError&) {
        // Only Flush reports: whoever saves the settings asks it.
    }
}

bool TSettingsStore::ReadText(const QString& section, const QString& name, QString& text) const
{
    // WriteString must build the name the same way, or stored values would not be found again.
    const TSettingsIni::TValue* value =
        FFile->Find(TSettingsIni::NormalKey(section.isEmpty() ? name : section + QLatin1Char('/') + name));
    if (!value)
        return false;
    switch (value->Kind) {
    case TSettingsIni::TValue::vkText: text = value->Text; return true;
    case TSettingsIni::TValue::vkList: // a hand-written value with unquoted commas
        text = value->List.join(QLatin1Char(','));
        return true;
    default: // a value of some other kind that no one of ours wrote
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
    // Any integer but 0 counts as true, so "2" and "-1" do, while "true" is no number and gives
    // the default.
    return ReadText(section, name, text) && ParseInteger(text, value) ? value != 0 : def;
}

void TSettingsStore::WriteString(const QString& section, const QString& name, const QString& value)
{
    FFile->Set(TSettingsIni::NormalKey(section.isEmpty() ? name : section + QLatin1Char('/') + name), value);
}

void TSettingsStore::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TSettingsStore::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::EraseSection(const QString& section) { FFile->Erase(TSettingsIni::NormalKey(section)); }

void TSettingsStore::Flush() { FFile->Write(); }

QString TSettingsStore::FileName() const { return FFile->Path(); }

// Leaves value untouched when it returns false.
bool TSettingsStore::ParseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    // Blank text or a lone sign has no digits.
    if (i == t.size())
        return false;
    long long magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked at each digit, so a long number cannot overflow the 64-bit sum. The one extra
        // lets 2147483648 through for the sake of -2147483648.
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const long long v = negative ? -magnitude : magnitude;
    // Refuses 2147483648 without a minus sign, which the loop let pass.
    if (v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}
