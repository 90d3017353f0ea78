#pragma once
#include <QString>
#include <memory>

class TSettingsFile;

// The roots a settings key can live under. Only the current user's root is
// used by the program; the others map to separate stores so that they never
// mix with it.
enum TRegRootKey { rkClassesRoot, rkCurrentUser, rkLocalMachine, rkUsers, rkCurrentConfig };

// The per-user settings store: one INI file reached through a key such as
// "\Software\Corvane\Vortik" (organisation "Corvane", application "Vortik"),
// where QSettings keeps it. Sections are groups; the empty section is the key
// itself. Every value is written as text; reading is forgiving: a missing
// value, or an integer or Boolean whose text is not a decimal integer, gives
// the default, and a Boolean is true for any integer other than 0. A garbage
// or hand-edited file never fails: it just reads as defaults.
//
// The stores of one file share what was written: each sees the others'
// values at once. The last of them to go writes the file; the file is
// replaced whole or not at all, merged with what other processes wrote.
class TSettingsStore {
public:
    explicit TSettingsStore(const QString& key, TRegRootKey root = rkCurrentUser);
    // Writes pending changes when it is the last store of its file; a failure
    // then is not reported (Flush reports it).
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    bool ValueExists(const QString& section, const QString& name) const;
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    int ReadInteger(const QString& section, const QString& name, int def) const;
    bool ReadBool(const QString& section, const QString& name, bool def) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

    // Removes the section with all its values.
    void EraseSection(const QString& section);
    // Writes the changes made through every store of the file now; throws
    // EFileError with the reason when the file cannot be written, and the
    // changes stay pending.
    void Flush();

    // The key of the program's own settings.
    static inline const QString ProgramKey = QStringLiteral("\\Software\\Corvane\\Vortik");

    // The path of the INI file behind the store.
    QString FileName() const;

    // A decimal integer with an optional sign and surrounding blanks, nothing
    // else; false when the text is anything else or leaves the 32-bit range.
    static bool ParseInteger(const QString& text, int& value);

private:
    bool ReadText(const QString& section, const QString& name, QString& text) const;
    // The file's values and the changes not yet written, shared by its stores.
    std::shared_ptr<TSettingsFile> FFile;
};
