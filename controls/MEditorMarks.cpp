// The source editor's marks after an assembly: set, asked for, and kept with
// their lines while the text is edited.
#include "controls/LineMarkData.h"
#include "controls/MEditor.h"
#include <QTextDocument>

// Replaces all marks. Marks that name the same line share one data object: std::max keeps the
// larger kind and the messages stack up, one per row of the tooltip.
void TMEditor::SetLineMarks(const QList<TLineMark>& marks)
{
    ClearLineMarks();
    for (const TLineMark& m : marks) {
        // Line counts from 0, as block numbers do; the gutter shows it plus 1.
        const QTextBlock block = document()->findBlockByNumber(m.Line);
        if (m.Kind == lmNone || m.Line < 0 || !block.isValid())
            continue;
        TLineMarkData* data = TLineMarkData::Of(block);
        if (!data) {
            data = new TLineMarkData;
            // KeepMarks compares this copy with the block's text later to tell whether the marked
            // line was edited.
            data->LineText = block.text();
            QTextBlock(block).setUserData(data); // the block owns it
        }
        data->Kind = std::max(data->Kind, m.Kind);
        if (!data->ToolTip.isEmpty())
            data->ToolTip += QLatin1Char('\n');
        data->ToolTip += (m.Kind == lmError ? QStringLiteral("Error: ") : QStringLiteral("Warning: ")) + m.Message;
        FHasMarks = true;
    }
    Gutter()->update();
}

void TMEditor::ClearLineMarks()
{
    if (!FHasMarks)
        return;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        if (b.userData())
            b.setUserData(nullptr);
    FHasMarks = false;
    Gutter()->update();
}

TLineMarkKind TMEditor::LineMarkKind(int line) const
{
    const TLineMarkData* data = line < 0 ? nullptr : TLineMarkData::Of(document()->findBlockByNumber(line));
    return data ? data->Kind : lmNone;
}

QString TMEditor::LineMarkText(int line) const
{
    const TLineMarkData* data = line < 0 ? nullptr : TLineMarkData::Of(document()->findBlockByNumber(line));
    return data ? data->ToolTip : QString();
}

// Runs after the edit, so position and added refer to the new text. Suppose a line break goes in
// before a marked "X" and the data stays on the line that is now empty: its text differs from
// LineText, the mark is taken off, and the second pass puts it on the next line, where "X" stands.
void TMEditor::KeepMarks(int position, int removed, int added)
{
    if (!FHasMarks || (removed == 0 && added == 0))
        return;
    // The lines the edit touched; lines removed took their marks with them.
    const QTextBlock first = document()->findBlock(position);
    QTextBlock last = document()->findBlock(position + added);
    if (!last.isValid())
        last = document()->lastBlock();
    if (!first.isValid())
        return;
    const QTextBlock end = last.next();
    struct TDisplaced {
        TLineMarkKind Kind;
        QString ToolTip, LineText;
    };
    // All changed lines give up their marks before any is placed, so a line freed here can take
    // another's mark. The values are copied because setUserData(nullptr) deletes the original.
    QList<TDisplaced> displaced;
    for (QTextBlock b = first; b != end; b = b.next()) {
        const TLineMarkData* data = TLineMarkData::Of(b);
        if (data && b.text() != data->LineText) {
            displaced.append({data->Kind, data->ToolTip, data->LineText});
            b.setUserData(nullptr);
        }
    }
    // A mark whose text now stands whole on another touched line moves there.
    for (const TDisplaced& mark : displaced) {
        for (QTextBlock b = first; b != end; b = b.next()) {
            // The first unmarked line with equal text wins, and a mark already there is not
            // overwritten. Without a match the mark is dropped.
            if (!b.userData() && b.text() == mark.LineText) {
                auto* data = new TLineMarkData;
                data->Kind = mark.Kind;
                data->ToolTip = mark.ToolTip;
                data->LineText = mark.LineText;
                b.setUserData(data); // the block owns it
                break;
            }
        }
    }
    if (!displaced.isEmpty())
        Gutter()->update();
}
