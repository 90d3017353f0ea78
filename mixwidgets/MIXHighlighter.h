#pragma once
#include "mixwidgets/MIXLineSpans.h"
#include <QColor>
#include <QPalette>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QPlainTextEdit;

// Colours MIX source line by line, by the assembler's own rules (MIXLineSpans):
// location, known and unknown operations, the parts of the address, remarks,
// characters outside the MIX set. Each line is coloured on its own, so a
// keystroke re-colours one line. Only colours and underlines change: the
// text, its layout widths and the undo history stay as they are.
class TMIXHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TMIXHighlighter(QTextDocument* document);

    // Colours the editor's document, in the colours of the editor's palette
    // from then on. The document owns the highlighter.
    static TMIXHighlighter* Attach(QPlainTextEdit* editor);
    // The highlighter attached to the editor's document, or nullptr.
    static TMIXHighlighter* Of(const QPlainTextEdit* editor);

    // Takes the colours that read well on the palette's base (dark or light);
    // re-colours the document when that choice changes.
    void SetPalette(const QPalette& palette);
    bool Dark() const { return FDark; }
    const QTextCharFormat& Format(TMIXSpanKind kind) const { return FFormats[kind]; }
    // The text colour of a kind on a light or a dark base.
    static QColor ColorOf(TMIXSpanKind kind, bool dark);

protected:
    void highlightBlock(const QString& text) override;
    // Follows the palette of the editor it was attached to.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFormats();

    bool FDark = false;
    QTextCharFormat FFormats[skBadChar + 1];
};
