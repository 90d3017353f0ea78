// TfrmMain: Find, Replace and Go to Line in the editor, the find bar below
// it, and the jump from an undefined symbol's warning to its first use.
#include "assembler/MIXAssembler.h"
#include "bridge/TextBridge.h"
#include "controls/FindBar.h"
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include <QInputDialog>
#include <QListWidget>
#include <QTabWidget>

void TfrmMain::CreateFindActions()
{
    const QString edit = QStringLiteral("Edit");
    // Each goes to the editor first: the listing has nothing to find in.
    const auto inEditor = [this](std::function<void()> Execute) {
        return [this, Execute] {
            PageCtrl->setCurrentWidget(tabEditor);
            Execute();
            // The bar may have made the tabs taller than the error pane leaves them.
            pnlClientResize();
        };
    };
    actEditFind = MakeAction("actEditFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F), -1, "Find", edit,
        inEditor([this] { FindBar->ShowFind(); }));
    actEditFindNext = MakeAction("actEditFindNext", "Find &Next", QKeySequence(Qt::Key_F3), -1, "Find Next", edit,
        inEditor([this] { FindBar->FindNext(); }));
    actEditFindPrevious = MakeAction("actEditFindPrevious", "Find &Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3), -1,
        "Find Previous", edit, inEditor([this] { FindBar->FindPrevious(); }));
    actEditReplace = MakeAction("actEditReplace", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_H), -1, "Replace",
        edit, inEditor([this] { FindBar->ShowReplace(); }));
    actEditGoToLine = MakeAction("actEditGoToLine", "&Go to Line...", QKeySequence(Qt::CTRL | Qt::Key_G), -1,
        "Go to Line", edit, inEditor([this] { actEditGoToLineExecute(); }));
}

void TfrmMain::actEditGoToLineExecute()
{
    const int lines = Editor->document()->blockCount();
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("GoToLineDlg"));
    dialog.setWindowTitle(QStringLiteral("Go to Line"));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(QStringLiteral("&Line number (1 - %1):").arg(lines));
    dialog.setIntRange(1, lines);
    dialog.setIntValue(Editor->textCursor().blockNumber() + 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The caret at the start of the line, nothing selected.
    Editor->GoToLine(dialog.intValue() - 1, false);
    Editor->centerCursor();
    Editor->setFocus();
}

bool TfrmMain::FindUndefinedSymbol(const TMIXDiagnostic& d)
{
    static const std::string prefix = "Undefined symbol: ";
    if (!d.IsGlobal() || d.Kind != dkWarning || d.Text.rfind(prefix, 0) != 0)
        return false;
    // The first use of the symbol, as a word of its own in any case.
    PageCtrl->setCurrentWidget(tabEditor);
    FindBar->FindWord(ToQString(d.Text.substr(prefix.size())));
    pnlClientResize();
    Editor->setFocus();
    return true;
}
