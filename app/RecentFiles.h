#pragma once
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

// The most recently used file names, most recent first, kept in the settings
// store under RegKey, section "RecentFiles", as File0, File1, ... It fills a
// sub-menu with one entry per name; clicking an entry reports the full name.
// Names are compared without regard to letter case.
class TRecentFiles : public QObject {
    Q_OBJECT
public:
    explicit TRecentFiles(QObject* owner = nullptr);
    ~TRecentFiles() override; // saves the list when RegKey is set

    int NumFiles() const { return FNumFiles; }
    // Trims the list to the new limit (never below 0) and rebuilds the menu.
    void SetNumFiles(int n);
    QString RegKey() const { return FRegKey; }
    void SetRegKey(const QString& key) { FRegKey = key; }
    QMenu* MenuItem() const { return FMenu; }
    // Empties the old sub-menu, then empties the new one and fills it.
    void SetMenuItem(QMenu* menu);

    // Raised with this list as Sender when an entry of the sub-menu is clicked.
    std::function<void(QObject* Sender, const QString& FileName)> OnFileClick;

    int Count() const { return static_cast<int>(FFiles.size()); }
    // The name at index i (0 is the most recent); empty outside the list.
    QString Files(int i) const { return FFiles.value(i); }
    // Moves name to the top (dropping an entry equal to it), trims, rebuilds.
    void AddFile(const QString& name);
    bool RemoveFile(const QString& name);
    int IndexOfFile(const QString& name) const;

    // The owner calls this once it has set RegKey: loads the list.
    void Loaded();
    // Reads File0, File1, ... up to the first missing or empty value.
    void LoadFromStore();
    // Replaces the section with exactly the names of the list.
    void SaveToStore() const;

    static inline const QString Section = QStringLiteral("RecentFiles");

private:
    void Trim();
    void BuildMenu();
    bool HasStore() const { return !FRegKey.trimmed().isEmpty(); }

    QStringList FFiles;
    int FNumFiles = 5;
    QString FRegKey;
    QPointer<QMenu> FMenu;
};
