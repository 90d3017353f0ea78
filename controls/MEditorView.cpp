// The source editor's gutter: its size, its painting and its tooltips.
#include "art/Icons.h"
#include "controls/LineMarkData.h"
#include "controls/MEditor.h"
#include "controls/MEditorGutter.h"
#include <QHelpEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace {

constexpr int GutterPad = 3;     // left of the mark and between the mark and the number
constexpr int MinimumDigits = 2; // a short program's gutter does not jump at line 10

// Linear mix: t = 0 gives a, t = 1 gives b. The result is opaque, since alpha is not passed on.
QColor Blend(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(
        a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t, a.blueF() * (1 - t) + b.blueF() * t);
}

// Between the number and the text: a digit's width, so that large fonts get room too.
int NumberGap(const QFontMetrics& fm) { return std::max(6, fm.horizontalAdvance(QLatin1Char('9'))); }

// The mark's square: one text line high, less a pixel above and below.
int MarkSide(const QFontMetrics& fm) { return std::max(8, fm.height() - 2); }

} // namespace

QWidget* TMEditor::Gutter() const { return FGutter; }

// With 250 lines, a font height of 16 and digits 8 wide, this is 3 + 14 + 3 + 3 * 8 + 8 = 52
// pixels.
int TMEditor::GutterWidth() const
{
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    const QFontMetrics fm(font());
    return GutterPad + MarkSide(fm) + GutterPad +
        fm.horizontalAdvance(QLatin1Char('9')) * std::max(digits, MinimumDigits) + NumberGap(fm);
}

void TMEditor::UpdateGutterWidth()
{
    const int width = GutterWidth();
    if (width == FGutterWidth)
        return;
    FGutterWidth = width;
    setViewportMargins(width, 0, 0, 0);
    const QRect cr = contentsRect();
    FGutter->setGeometry(QRect(cr.left(), cr.top(), width, cr.height()));
}

// A scroll by dy shifts the pixels already painted, so only the uncovered strip needs painting.
// Otherwise the same rows as in the viewport are repainted; y needs no conversion because the top
// margin is 0.
void TMEditor::UpdateGutter(const QRect& rect, int dy)
{
    if (dy)
        FGutter->scroll(0, dy);
    else
        FGutter->update(0, rect.y(), FGutter->width(), rect.height());
}

void TMEditor::resizeEvent(QResizeEvent* e)
{
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    // The scroll area only leaves the margin free; the gutter has to be placed over it by hand.
    FGutter->setGeometry(QRect(cr.left(), cr.top(), GutterWidth(), cr.height()));
}

void TMEditor::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    switch (e->type()) {
    case QEvent::FontChange:
        FGutter->setFont(font());
        UpdateGutterWidth();
        // UpdateGutterWidth returns early when the new font gives the same width, so the repaint
        // is asked for here.
        FGutter->update();
        break;
    case QEvent::PaletteChange: FGutter->update(); break;
    default: break;
    }
}

bool TMEditor::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        ShowMarkToolTip(static_cast<QHelpEvent*>(e), viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(e);
}

QTextBlock TMEditor::BlockAtY(int y) const
{
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= y) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && y < bottom)
            return block;
        block = block.next();
        top = bottom;
    }
    return QTextBlock();
}

// Serves both the gutter and the viewport, which share their vertical origin. A mark's text shows
// anywhere along its line, while the text hint needs a horizontal position in the text and so is
// asked for only over the viewport.
void TMEditor::ShowMarkToolTip(QHelpEvent* e, QWidget* over)
{
    const QTextBlock block = BlockAtY(e->pos().y());
    const TLineMarkData* data = block.isValid() ? TLineMarkData::Of(block) : nullptr;
    QStringList tips;
    if (data)
        tips << data->ToolTip;
    if (block.isValid() && OnTextHint && over == viewport()) {
        // The character under the mouse: the one before the nearest caret place when the mouse is left of it.
        QTextCursor at = cursorForPosition(e->pos());
        // The index passed on runs from -1, left of the first character, to the text's length,
        // right of the last one, so OnTextHint must accept both ends.
        int index = at.positionInBlock();
        if (at.block() == block && e->pos().x() < cursorRect(at).left())
            --index;
        const QString hint = at.block() == block ? OnTextHint(block.text(), index) : QString();
        if (!hint.isEmpty())
            tips << hint;
    }
    if (!tips.isEmpty())
        QToolTip::showText(e->globalPos(), tips.join(QLatin1Char('\n')), over);
    else
        QToolTip::hideText();
}

// Walks the blocks with the same geometry as BlockAtY, so a tooltip belongs to the line painted at
// that height. Blocks above the event's rectangle are skipped and the walk stops below it, which
// keeps the partial repaints from UpdateGutter short.
void TMEditor::PaintGutter(QPaintEvent* e)
{
    QPainter p(FGutter);
    const QPalette& pal = palette();
    const QColor back = pal.color(QPalette::Window);
    const QColor ink = pal.color(QPalette::WindowText);
    p.fillRect(e->rect(), back);
    p.setPen(Blend(back, ink, 0.25));
    p.drawLine(FGutter->width() - 1, e->rect().top(), FGutter->width() - 1, e->rect().bottom());

    p.setFont(font());
    const QFontMetrics fm(font());
    const int side = MarkSide(fm);
    // Numbers are right-aligned to this edge. In a gutter 52 wide with a gap of 8 they end at 44,
    // clear of the mark, which covers 3 to 17 when its side is 14.
    const int numberRight = FGutter->width() - NumberGap(fm);
    const QColor number = Blend(back, ink, 0.55);
    const int current = textCursor().blockNumber();
    // Cheap to make: the painted images are cached by size.
    const QIcon errorMark = VortikIcons::ErrorMarkGlyph();
    const QIcon warningMark = VortikIcons::WarningMarkGlyph();

    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= e->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= e->rect().top()) {
            const int y = qRound(top);
            // The text's first line: a wrapped line is numbered once.
            const int lineHeight = fm.height();
            p.setPen(block.blockNumber() == current ? ink : number);
            p.drawText(QRect(0, y, numberRight, lineHeight), Qt::AlignRight | Qt::AlignTop,
                QString::number(block.blockNumber() + 1));
            if (const TLineMarkData* data = TLineMarkData::Of(block))
                (data->Kind == lmError ? errorMark : warningMark)
                    .paint(&p, QRect(GutterPad, y + (lineHeight - side) / 2, side, side));
        }
        block = block.next();
        top = bottom;
    }
}
