// TSortGrid: painting the visible cells, each through the format callback.
#include "controls/SortGrid.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

// ---------------------------------------------------------------- painting

TGridDrawState TSortGrid::CellState(int Col, int Row) const
{
    // A fixed cell gets no other flag, so it is not shown as focused or selected even when the
    // selection covers it.
    if (Col < FFixedCols || Row < FFixedRows)
        return gdFixed;
    TGridDrawState state = 0;
    if (FInside && Col == FCurrentCol && Row == FCurrentRow)
        state |= gdFocused;
    if (Selection().Contains(Col, Row))
        state |= gdSelected;
    return state;
}

void TSortGrid::GetCellFormat(int Col, int Row, TGridDrawState State, TFormatOptions& Format)
{
    const QPalette& pal = palette();
    Format.Font = font();
    // Fixed colours come first. A selected cell is highlighted unless it is also the focused one;
    // that one needs goDrawFocusSelected or goRowSelect, and otherwise keeps the plain background
    // so that it stands out within the selection.
    if (State & gdFixed) {
        Format.Brush = QBrush(FFixedColor);
        Format.FontColor = pal.color(QPalette::ButtonText);
    } else if ((State & gdSelected) && (!(State & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)))) {
        Format.Brush = QBrush(pal.color(QPalette::Highlight));
        Format.FontColor = pal.color(QPalette::HighlightedText);
    } else {
        Format.Brush = QBrush(FColor);
        Format.FontColor = pal.color(QPalette::Text);
    }
    Format.AlignmentHorz = FAlignmentHorz;
    Format.AlignmentVert = FAlignmentVert;
    Format.Bevel = FBevelStyle;
    // A lowered bevel is the raised one with light and dark exchanged, so DrawCell can paint both
    // with the same code.
    switch (FBevelStyle) {
    case cbRaised:
        Format.HilightColor = pal.color(QPalette::Light);
        Format.ShadowColor = pal.color(QPalette::Dark);
        break;
    case cbLowered:
        Format.HilightColor = pal.color(QPalette::Dark);
        Format.ShadowColor = pal.color(QPalette::Light);
        break;
    default: Format.HilightColor = Format.ShadowColor = pal.color(QPalette::Base);
    }
    Format.HideText = false;
    // The callback runs last: it receives a completely filled Format and its changes override the
    // defaults. DrawCell, TextIndexAt and AutoSizeCol all come through here, so a handler affects
    // hit testing and column widths as well as painting.
    if (OnGetCellFormat)
        OnGetCellFormat(this, Col, Row, State, Format);
}

void TSortGrid::DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, TGridDrawState State)
{
    TFormatOptions fmt;
    GetCellFormat(Col, Row, State, fmt);
    // Without default drawing the cell belongs to OnDrawCell alone, with no background, text or
    // bevel from here. The format callback has already run by then.
    if (!FDefaultDrawing) {
        if (OnDrawCell)
            OnDrawCell(this, Canvas, Col, Row, Rect, State);
        return;
    }
    Canvas.fillRect(Rect, fmt.Brush);
    Canvas.setFont(fmt.Font);
    const QString& text = FCells[Row][Col];
    if (!fmt.HideText && !text.isEmpty()) {
        const QFontMetrics fm = Canvas.fontMetrics();
        const int dx = HorzTextOffset(fmt.AlignmentHorz, Rect.width(), fm.horizontalAdvance(text));
        const int dy = VertTextOffset(fmt.AlignmentVert, Rect.height(), fm.height());
        // The clip keeps long text out of the neighbouring cells. Restoring straight afterwards
        // lifts it again before OnDrawCell and the bevel are reached.
        Canvas.save();
        Canvas.setClipRect(Rect);
        Canvas.setPen(fmt.FontColor);
        // drawText expects the baseline, not the top of the text, hence the added ascent.
        Canvas.drawText(Rect.left() + dx, Rect.top() + dy + fm.ascent(), text);
        Canvas.restore();
    }
    // Set again after the restore so that an OnDrawCell handler starts with the cell's own pen and
    // brush.
    Canvas.setPen(fmt.FontColor);
    Canvas.setBrush(fmt.Brush);
    if (OnDrawCell)
        OnDrawCell(this, Canvas, Col, Row, Rect, State);
    // The bevel goes over whatever OnDrawCell painted. The shadow edges are drawn before the
    // highlight edges, so where they share a corner pixel, at the top right and bottom left, the
    // highlight colour wins.
    if (fmt.Bevel != cbNone && !(State & gdFixed)) {
        const int l = Rect.left(), t = Rect.top(), r = Rect.right(), b = Rect.bottom();
        if (FOptions & goFixedVertLine)
            Canvas.fillRect(QRect(r, t, 1, Rect.height()), fmt.ShadowColor);
        if (FOptions & goFixedHorzLine)
            Canvas.fillRect(QRect(l, b, Rect.width(), 1), fmt.ShadowColor);
        if (FOptions & goFixedVertLine)
            Canvas.fillRect(QRect(l, t, 1, Rect.height()), fmt.HilightColor);
        if (FOptions & goFixedHorzLine)
            Canvas.fillRect(QRect(l, t, Rect.width(), 1), fmt.HilightColor);
    }
}

// Finds the character under the viewport coordinate X by repeating the offset DrawCell uses. If
// the text starts at 2 and each character is 8 wide, X = 12 is past the first end at 10 but before
// the second at 18, which gives index 1. Positions before or after the text, and cells out of
// view, give -1.
int TSortGrid::TextIndexAt(int Col, int Row, int X)
{
    const QRect rect = CellRect(Col, Row);
    if (rect.isEmpty())
        return -1;
    TFormatOptions fmt;
    GetCellFormat(Col, Row, CellState(Col, Row), fmt);
    const QString& text = FCells[Row][Col];
    const QFontMetrics fm(fmt.Font);
    int left = rect.left() + HorzTextOffset(fmt.AlignmentHorz, rect.width(), fm.horizontalAdvance(text));
    if (X < left)
        return -1;
    for (int i = 0; i < text.size(); ++i) {
        left += fm.horizontalAdvance(text.at(i));
        if (X < left)
            return i;
    }
    return -1;
}

bool TSortGrid::viewportEvent(QEvent* Event)
{
    // Without an OnCellHint handler the event goes to the base class, which leaves the ordinary
    // widget tool tip working.
    if (Event->type() == QEvent::ToolTip && OnCellHint) {
        auto* help = static_cast<QHelpEvent*>(Event);
        int col = -1, row = -1;
        // The handler is asked only when the mouse is over a cell; elsewhere the hint stays empty
        // and a tip still showing is hidden.
        const QString hint = MouseToCell(help->pos().x(), help->pos().y(), col, row)
            ? OnCellHint(this, col, row, help->pos())
            : QString();
        if (hint.isEmpty()) {
            QToolTip::hideText();
            Event->ignore();
        } else {
            // The tip stays while the mouse is over the same cell.
            QToolTip::showText(help->globalPos(), hint, viewport(), CellRect(col, row));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(Event);
}

void TSortGrid::paintEvent(QPaintEvent* Event)
{
    QPainter p(viewport());
    const QRect clip = Event->rect();
    const int width = viewport()->width(), height = viewport()->height();
    const int lineV = LineWidthV(), lineH = LineWidthH();
    const QColor fixedLine = palette().color(QPalette::Shadow);
    const QColor normalLine = palette().color(QPalette::Midlight).darker(110);
    // The right edge of the columns is summed in a pass of its own, because the cell loop below is
    // skipped for rows outside the clip and may not run at all.
    int right = 0;
    for (int c = 0; c < FColCount && right < width; ++c) {
        // After the fixed columns the index jumps to the first scrolled one. This relies on
        // FLeftCol being a valid column, as it is used without a further check; the row loop does
        // the same with FTopRow.
        if (c == FFixedCols)
            c = FLeftCol;
        right += FColWidths[c] + lineV;
    }
    int y = 0;
    for (int r = 0; r < FRowCount && y < height; ++r) {
        if (r == FFixedRows)
            r = FTopRow;
        const int h = FRowHeights[r];
        const int rowBottom = y + h + lineH;
        // Rows outside the update rectangle are not drawn, but y still advances past them so that
        // later rows land in the right place. The columns are treated alike.
        if (rowBottom > clip.top() && y <= clip.bottom()) {
            int x = 0;
            for (int c = 0; c < FColCount && x < width; ++c) {
                if (c == FFixedCols)
                    c = FLeftCol;
                const int w = FColWidths[c];
                if (x + w + lineV > clip.left() && x <= clip.right()) {
                    const QRect cell(x, y, w, h);
                    const TGridDrawState state = CellState(c, r);
                    DrawCell(p, c, r, cell, state);
                    const bool fixed = state & gdFixed;
                    if (fixed && FDefaultDrawing) {
                        // Light top and left edges followed by darker right and bottom ones make
                        // fixed cells look raised; the darker pair is drawn last and takes the
                        // shared corners.
                        p.fillRect(QRect(x, y, w, 1), palette().color(QPalette::Light));
                        p.fillRect(QRect(x, y, 1, h), palette().color(QPalette::Light));
                        p.fillRect(QRect(x + w - 1, y, 1, h), palette().color(QPalette::Mid));
                        p.fillRect(QRect(x, y + h - 1, w, 1), palette().color(QPalette::Mid));
                    }
                    // The focus frame is left out in row-select mode and while the editor is shown
                    // over the cell.
                    if ((state & gdFocused) && FDefaultDrawing && !(FOptions & goRowSelect) && !FEditorShown) {
                        QPen pen(palette().color(QPalette::Text));
                        pen.setStyle(Qt::DotLine);
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        // A one-pixel pen draws a rectangle one pixel wider and taller than its
                        // size, so it is shrunk to stay inside the cell.
                        p.drawRect(cell.adjusted(0, 0, -1, -1));
                    }
                    const bool vLine = fixed ? FOptions & goFixedVertLine : FOptions & goVertLine;
                    const bool hLine = fixed ? FOptions & goFixedHorzLine : FOptions & goHorzLine;
                    const QColor& line = fixed ? fixedLine : normalLine;
                    // A line that is switched off for this kind of cell still takes up its width
                    // and is filled with the grid's colour, otherwise old pixels would remain
                    // there. Both strips cover the crossing, and the horizontal one is painted
                    // last.
                    if (lineV)
                        p.fillRect(QRect(x + w, y, lineV, h + lineH), vLine ? line : FColor);
                    if (lineH)
                        p.fillRect(QRect(x, y + h, w + lineV, lineH), hLine ? line : FColor);
                }
                x += w + lineV;
            }
        }
        y = rowBottom;
    }
    const int bottom = y;
    // The area beyond the last column and row shows the grid's colour.
    if (right < width)
        p.fillRect(QRect(right, 0, width - right, height).intersected(clip), FColor);
    if (bottom < height)
        p.fillRect(QRect(0, bottom, width, height - bottom).intersected(clip), FColor);
}
