#pragma once
#include "controls/MIXLineSpans.h"
#include <QColor>
#include <QPalette>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours MIX source line by line, by the assembler's own rules (MIXLineSpans):
// location, known and unknown operations, the parts of the address, remarks,
// characters outside the MIX set. Each line is coloured on its own, so a
// keystroke re-colours one line. Only colours and underlines change: the
// text, its layout widths and the undo history stay as they are.
class TMIXHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TMIXHighlighter(QTextDocument* document);

    // Takes the colours that read well on the palette's base (dark or light);
    // re-colours the document when that choice changes.
    void SetPalette(const QPalette& palette);
    bool Dark() const { return FDark; }
    const QTextCharFormat& Format(TMIXSpanKind kind) const { return FFormats[kind]; }
    // The text colour of a kind on a light or a dark base.
    static QColor ColorOf(TMIXSpanKind kind, bool dark);

protected:
    void highlightBlock(const QString& text) override;

private:
    void BuildFormats();

    bool FDark = false;
    QTextCharFormat FFormats[skBadChar + 1];
};
