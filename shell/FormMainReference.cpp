// TfrmMain: Help > MIXAL Reference, and the keys it lists, read from the
// commands themselves.
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormReference.h"
#include <QMenuBar>

namespace {

// The title without its mnemonic marks: "&File" gives "File". Every ampersand goes, so a doubled
// one would vanish too.
QString MenuName(const QMenu* Menu)
{
    QString name = Menu->title();
    name.remove(QLatin1Char('&'));
    return name;
}

// The commands with a key in a menu and its submenus, in menu order.
void CommandsWithKeys(const QMenu* Menu, const QString& Place, QList<TKeyRow>& Rows)
{
    for (QAction* action : Menu->actions()) {
        // The action that opens a submenu is not a row itself. Its commands keep the Place passed
        // in, so nested ones are listed under the top menu's name.
        if (action->menu())
            CommandsWithKeys(action->menu(), Place, Rows);
        else if (!action->isSeparator() && !action->shortcut().isEmpty())
            Rows.append({Place, action});
    }
}

} // namespace

QList<TKeyGroup> TfrmMain::KeyGroups() const
{
    TKeyGroup main{QStringLiteral("Main window"), {}};
    for (QAction* entry : menuBar()->actions())
        if (entry->menu())
            CommandsWithKeys(entry->menu(), MenuName(entry->menu()), main.Rows);
    // The list copies main, so its rows must be complete by here.
    QList<TKeyGroup> groups{main};
    if (FDevices) {
        TKeyGroup devices{QStringLiteral("Devices window"), {}};
        // A pop-up has no menu bar title to show, hence the empty Place.
        CommandsWithKeys(FDevices->PopupMenu(), QString(), devices.Rows);
        groups.append(devices);
    }
    return groups;
}

TfrmReference* TfrmMain::Reference() const { return FReference; }

void TfrmMain::ShowReference()
{
    // The keys are gathered once, when the window is first made; later calls show the same rows.
    if (!FReference) {
        FReference = new TfrmReference(this);
        FReference->SetKeys(KeyGroups());
    }
    FReference->show();
    // For a window already open behind others, show() alone changes nothing.
    FReference->raise();
    FReference->activateWindow();
}
