/*
 * Builds the board in layers, each painted over the last: a diagonal gradient, two buses,
 * wandering traces, chips, small parts, grain, then a darkening toward the edges. PaintBoard runs
 * the order and the helpers draw one element each. A single TSequence is handed by reference to
 * the traces, the part positions and the grain, so each draw depends on how many came before it.
 * An extra draw, or two steps swapped, therefore rearranges what follows.
 */
#include "art/CircuitArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QtMath>
#include <cstdint>

namespace CircuitArt {

namespace {

// A small fixed generator (xorshift): the board must look the same on every machine and every run.
class TSequence {
public:
    // The seed must not be zero: shifts and xors of zero give zero, so the state would never leave
    // it.
    explicit TSequence(uint32_t seed) : FState(seed) { }
    uint32_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return FState;
    }
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero; the remainder is taken
    // unsigned so that the result can't be negative.
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint32_t FState;
};

const QColor Copper(176, 180, 184);
const QColor Etch(62, 65, 70);
constexpr qreal Pitch = 8;

void Pad(QPainter& p, QPointF c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Etch);
    p.drawEllipse(c + QPointF(0.8, 0.8), r, r);
    p.setBrush(QColor(196, 200, 204));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(52, 54, 58));
    p.drawEllipse(c, r * 0.4, r * 0.4);
}

void Trace(QPainter& p, const QPainterPath& path, qreal width)
{
    // Pad leaves a brush set, and an open path drawn with a brush is filled as if closed, so it is
    // cleared here. The dark copy goes first, 0.8 down and right, as a shadow.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Etch, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(0.8, 0.8));
    p.setPen(QPen(Copper, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A wandering trace: straight runs along the grid with 45-degree bends, ending in pads.
void RandomTrace(QPainter& p, const QRectF& r, TSequence& seq)
{
    // Even entries run along the axes and odd ones diagonally, so a turn of one entry is 45
    // degrees. The board must be at least one Pitch wide and high, or Below gets zero.
    static const QPointF dirs[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    QPointF at(
        r.left() + Pitch * seq.Below(int(r.width() / Pitch)), r.top() + Pitch * seq.Below(int(r.height() / Pitch)));
    int dir = seq.Below(4) * 2;
    QPainterPath path(at);
    const int runs = 2 + seq.Below(3);
    for (int i = 0; i < runs; ++i) {
        // A diagonal run is 1 to 3 cells and a straight one 2 to 8.
        const int len = (dir % 2 ? 1 : 2) + seq.Below(dir % 2 ? 3 : 7);
        at += dirs[dir] * Pitch * len;
        path.lineTo(at);
        // Adding 7 modulo 8 turns back by one without going negative: 0 becomes 7, right becomes
        // up and right. Straight and diagonal runs thus alternate.
        dir = (dir + (seq.Below(2) ? 1 : 7)) % 8;
    }
    Trace(p, path, 1.8);
    Pad(p, path.elementAt(0), 2.6);
    Pad(p, at, 2.6);
}

// A bus of parallel traces that crosses the board with one bend.
void Bus(QPainter& p, qreal y, qreal x0, qreal bend, qreal x1, int lines, bool up)
{
    for (int i = 0; i < lines; ++i) {
        const qreal off = i * 5;
        QPainterPath path(QPointF(x0, y + off));
        // Shifting the bend by the line's own offset keeps the slanted parts apart: about 7 units
        // between them, where a common bend would leave 3.5.
        path.lineTo(bend + (up ? off : -off), y + off);
        path.lineTo(bend + (up ? off : -off) + 14, y + off + (up ? -14 : 14));
        path.lineTo(x1, y + off + (up ? -14 : 14));
        Trace(p, path, 1.6);
    }
}

void Chip(QPainter& p, const QRectF& body)
{
    p.setPen(Qt::NoPen);
    // The legs reach one unit under the body, which is painted later and hides their ends. A body
    // 54 wide gets eight on each side, at 4, 10 and so on to 46.
    for (qreal x = body.left() + 4; x < body.right() - 3; x += 6) {
        p.setBrush(QColor(200, 204, 208));
        p.drawRect(QRectF(x, body.top() - 4, 3, 5));
        p.drawRect(QRectF(x, body.bottom() - 1, 3, 5));
    }
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(body.translated(2, 2));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(72, 75, 80));
    g.setColorAt(1, QColor(40, 42, 46));
    p.setBrush(g);
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setBrush(QColor(96, 100, 106));
    p.drawEllipse(QPointF(body.left() + 5, body.top() + 5), 1.8, 1.8);
    p.fillRect(QRectF(body.left() + 12, body.center().y() - 1, body.width() * 0.45, 2), QColor(110, 114, 120));
}

void Part(QPainter& p, QPointF c, bool light)
{
    Pad(p, c - QPointF(7, 0), 2);
    Pad(p, c + QPointF(7, 0), 2);
    p.setPen(QPen(QColor(30, 32, 36), 0.8));
    p.setBrush(light ? QColor(214, 206, 186) : QColor(70, 72, 78));
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 2.5, 10, 5), 1.5, 1.5);
}

void Grain(QPainter& p, const QRectF& r, qreal dpr, TSequence& seq)
{
    const QSize pixels(qCeil(r.width() * dpr), qCeil(r.height() * dpr));
    QImage grain(pixels, QImage::Format_ARGB32_Premultiplied);
    if (grain.isNull())
        return; // out of memory: a board without grain
    for (int y = 0; y < grain.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(grain.scanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            const int v = seq.Below(2) ? 255 : 0;
            const int a = seq.Below(22);
            // The format is premultiplied, so no channel may exceed alpha: a light dot has all
            // three equal to a, a dark one has zero.
            line[x] = qRgba(v * a / 255, v * a / 255, v * a / 255, a);
        }
    }
    // Without the ratio, a grain made for two pixels per unit would be drawn twice as large as r.
    grain.setDevicePixelRatio(dpr);
    p.drawImage(r.topLeft(), grain);
}

} // namespace

void PaintBoard(QPainter& p, const QRectF& r, qreal dpr)
{
    p.save();
    // Buses start and end 4 units outside r and traces may wander off it; the clip cuts them at
    // the edge.
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0, QColor(138, 142, 146));
    base.setColorAt(0.5, QColor(118, 122, 126));
    base.setColorAt(1, QColor(86, 90, 94));
    p.fillRect(r, base);

    TSequence seq(0x5eed1e57u);
    Bus(p, r.top() + 18, r.left() - 4, r.left() + 120, r.right() + 4, 4, false);
    Bus(p, r.bottom() - 34, r.left() - 4, r.left() + 250, r.right() + 4, 5, true);
    for (int i = 0; i < 26; ++i)
        RandomTrace(p, r, seq);
    Chip(p, QRectF(r.left() + 22, r.top() + 52, 54, 24));
    Chip(p, QRectF(r.right() - 84, r.top() + 14, 62, 26));
    Chip(p, QRectF(r.left() + 170, r.bottom() - 22, 44, 18));
    // r must be wider than 32 and higher than 20 for Below to have a range.
    for (int i = 0; i < 9; ++i)
        Part(p, QPointF(r.left() + 16 + seq.Below(int(r.width()) - 32), r.top() + 10 + seq.Below(int(r.height()) - 20)),
            i % 3 == 0);
    // Grain stays the last user of seq: it draws two numbers per pixel, so anything placed after
    // it would move with size and dpr.
    Grain(p, r, dpr, seq);

    // The soft fall-off toward the edges of a photograph.
    QRadialGradient vignette(r.center(), r.width() * 0.62);
    vignette.setColorAt(0.45, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(r, vignette);
    p.restore();
}

} // namespace CircuitArt
