#include "app/RecentFiles.h"
#include "app/Settings.h"
#include <QAction>

namespace {

// Removes every entry. Entries are deleted later, not at once: the click
// of an entry may be what rebuilds the menu (the file opened goes to the
// top), and the entry must outlive its own click.
void EmptyMenu(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (a->parent() == menu)
            a->deleteLater();
    }
}

} // namespace

TRecentFiles::TRecentFiles(QObject* owner) : QObject(owner) { }

TRecentFiles::~TRecentFiles() { SaveToStore(); }

void TRecentFiles::SetNumFiles(int n)
{
    FNumFiles = std::max(0, n);
    Trim();
    BuildMenu();
}

void TRecentFiles::SetMenuItem(QMenu* menu)
{
    if (FMenu)
        EmptyMenu(FMenu);
    FMenu = menu;
    BuildMenu();
}

void TRecentFiles::AddFile(const QString& name)
{
    FFiles.removeIf([&name](const QString& f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
    FFiles.prepend(name);
    Trim();
    BuildMenu();
}

bool TRecentFiles::RemoveFile(const QString& name)
{
    const int i = IndexOfFile(name);
    if (i < 0)
        return false;
    FFiles.removeAt(i);
    // The entries' indexes would otherwise point at the wrong names.
    BuildMenu();
    return true;
}

int TRecentFiles::IndexOfFile(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FFiles[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TRecentFiles::Loaded() { LoadFromStore(); }

void TRecentFiles::LoadFromStore()
{
    if (!HasStore())
        return;
    const TSettingsStore store(FRegKey);
    for (int i = 0;; ++i) {
        const QString name = store.ReadString(Section, QStringLiteral("File%1").arg(i), QString());
        if (name.isEmpty())
            break;
        FFiles.append(name);
    }
    BuildMenu();
}

void TRecentFiles::SaveToStore() const
{
    if (!HasStore())
        return;
    TSettingsStore store(FRegKey);
    store.EraseSection(Section);
    for (int i = 0; i < Count(); ++i)
        store.WriteString(Section, QStringLiteral("File%1").arg(i), FFiles[i]);
}

void TRecentFiles::Trim()
{
    while (Count() > FNumFiles)
        FFiles.removeLast();
}

void TRecentFiles::BuildMenu()
{
    if (!FMenu)
        return;
    EmptyMenu(FMenu);
    if (FFiles.isEmpty()) {
        QAction* none = FMenu->addAction(QStringLiteral("<None>"));
        none->setData(-1);
        none->setEnabled(false);
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        // "&" would underline the next letter of the path instead of showing.
        QString shown = FFiles[i];
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = FMenu->addAction(QStringLiteral("%1:  %2").arg(QString::number(i + 1), shown));
        entry->setData(i);
        connect(entry, &QAction::triggered, this, [this, entry] {
            const int index = entry->data().toInt();
            if (OnFileClick && index >= 0 && index < Count())
                OnFileClick(this, FFiles[index]);
        });
    }
}
