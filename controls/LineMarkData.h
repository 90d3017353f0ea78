#pragma once
#include "controls/LineMark.h"
#include <QTextBlock>
#include <QTextBlockUserData>

// The mark an assembly left on one editor line, held by the line's block so
// that it moves with the line when lines are inserted or removed above it.
class TLineMarkData : public QTextBlockUserData {
public:
    TLineMarkKind Kind = lmNone;
    QString ToolTip;  // one line per message, in the assembler's order
    QString LineText; // the line as it was assembled: an edit that changes it drops the mark

    static TLineMarkData* Of(const QTextBlock& block) { return dynamic_cast<TLineMarkData*>(block.userData()); }
};
