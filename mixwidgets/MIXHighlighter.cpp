#include "mixwidgets/MIXHighlighter.h"
#include <QEvent>
#include <QPlainTextEdit>

namespace {

// Text colours on a light base and on a dark one. Colour only, no bold or
// italic: a MIX line is laid out in columns, and every glyph keeps the width
// of the font's plain face.
struct TKindColors {
    QRgb Light;
    QRgb Dark;
};

constexpr TKindColors KindColors[skBadChar + 1] = {
    {0x6A737D, 0x8B949E}, // skRemark: grey
    {0x00707A, 0x4FC8D0}, // skLocation: teal
    {0x0033B3, 0x7AA7FF}, // skInstruction: blue
    {0x871094, 0xD79BFF}, // skPseudoOp: purple
    {0xC00000, 0xFF6B6B}, // skUnknown: red, with a wavy underline
    {0x067D17, 0x8FCF8F}, // skNumber: green
    {0x00707A, 0x4FC8D0}, // skSymbol: teal, like the location that defines it
    {0x8A6200, 0xE6C35C}, // skLocalSymbol: amber
    {0xA0522D, 0xE0A07A}, // skLiteral: sienna
    {0xA0522D, 0xE0A07A}, // skCharacters: sienna, the text of ALF
    {0xC00000, 0xFF8080}, // skBadChar: red on a red tint
};

} // namespace

TMIXHighlighter::TMIXHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) { BuildFormats(); }

TMIXHighlighter* TMIXHighlighter::Attach(QPlainTextEdit* editor)
{
    auto* highlighter = new TMIXHighlighter(editor->document());
    highlighter->SetPalette(editor->palette());
    editor->installEventFilter(highlighter);
    return highlighter;
}

TMIXHighlighter* TMIXHighlighter::Of(const QPlainTextEdit* editor)
{
    return editor->document()->findChild<TMIXHighlighter*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TMIXHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        if (auto* editor = qobject_cast<QPlainTextEdit*>(watched))
            SetPalette(editor->palette());
    return QSyntaxHighlighter::eventFilter(watched, event);
}

QColor TMIXHighlighter::ColorOf(TMIXSpanKind kind, bool dark)
{
    return QColor::fromRgb(dark ? KindColors[kind].Dark : KindColors[kind].Light);
}

void TMIXHighlighter::SetPalette(const QPalette& palette)
{
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    if (dark == FDark)
        return;
    FDark = dark;
    BuildFormats();
    rehighlight();
}

void TMIXHighlighter::BuildFormats()
{
    for (int k = 0; k <= skBadChar; ++k) {
        QTextCharFormat& f = FFormats[k];
        f = QTextCharFormat();
        f.setForeground(ColorOf(TMIXSpanKind(k), FDark));
    }
    FFormats[skUnknown].setUnderlineStyle(QTextCharFormat::WaveUnderline);
    FFormats[skUnknown].setUnderlineColor(ColorOf(skUnknown, FDark));
    FFormats[skBadChar].setBackground(FDark ? QColor(0x6B, 0x1E, 0x1E) : QColor(0xFF, 0xD0, 0xD0));
}

void TMIXHighlighter::highlightBlock(const QString& text)
{
    for (const TMIXSpan& s : MIXLineSpans(text))
        setFormat(s.Start, s.Length, FFormats[s.Kind]);
}
