#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <map>

// The text of the settings file: "[Section]" lines, each followed by its
// "Name=value" lines; the values of the key itself under "[General]".
// Values are escaped and quoted as the file has always had them (Qt's INI
// layout), so a file written by an earlier version reads the same, and this
// one's files read the same there.
class TSettingsIni {
public:
    // One value as the file holds it.
    struct TValue {
        enum TKind {
            vkText,  // one string
            vkList,  // strings separated by unquoted commas
            vkOther, // "@Rect(...)", "@ByteArray(...)" and the like: no text, kept as written
        };
        TKind Kind = vkText;
        QString Text;
        QStringList List;
        QByteArray Raw; // Other: the characters after "=", as they stood
        bool operator==(const TValue&) const = default;
    };
    // By key: "Name" for the values of the key itself, else "Section/Name".
    using TEntries = std::map<QString, TValue>;

    // Never fails: damaged lines are skipped, a damaged value is what is left.
    static TEntries Parse(QByteArrayView Bytes);
    static QByteArray Write(const TEntries& Entries);
    // A key as the settings know it: no slashes at the ends, none doubled.
    static QString NormalKey(const QString& Key);
};
