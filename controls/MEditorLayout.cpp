/*
 * Checks each change against the line it starts in and the last block count, and narrows a typed
 * one before the plain layout sees it.
 */
#include "controls/MEditorLayout.h"
#include <QTextBlock>
#include <QTextDocument>

TMEditorLayout::TMEditorLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), FBlockCount(document->blockCount())
{ }

void TMEditorLayout::documentChanged(int from, int removed, int added)
{
    QTextDocument* doc = document();
    const int count = doc->blockCount();
    if (Typing && count == FBlockCount && added > 0) {
        const QTextBlock first = doc->findBlock(from);
        // The removed characters are gone: only the new text tells which lines changed.
        if (first.isValid() && from + added <= first.position() + first.length())
            removed = 0;
    }
    // Updated outside typing too, so the next keystroke compares with the current count.
    FBlockCount = count;
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}
