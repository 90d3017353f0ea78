#include "shell/SourceWatch.h"
#include <QPlainTextEdit>
#include <QTextDocument>

TSourceWatch::TSourceWatch(QPlainTextEdit* Editor, QObject* Owner) : QObject(Owner), FEditor(Editor)
{
    connect(Editor->document(), &QTextDocument::contentsChanged, this, [this] { FChanged = true; });
}

void TSourceWatch::Assembled()
{
    FAssembled = FEditor ? FEditor->toPlainText() : QString();
    FHasProgram = true;
    FChanged = false;
    FStale = false;
}

void TSourceWatch::Forget()
{
    FAssembled.clear();
    FHasProgram = false;
    FStale = false;
}

bool TSourceWatch::Stale() const
{
    if (!FHasProgram || !FEditor)
        return false;
    // A change of colours alone also counts as a change here; the comparison
    // then finds the text the same.
    if (FChanged) {
        FChanged = false;
        FStale = FEditor->toPlainText() != FAssembled;
    }
    return FStale;
}
