#pragma once
// The grey circuit board behind the splash banner's lettering: traces, pads, chips and a little grain, laid
// out by a fixed pseudo-random sequence so that every run paints the same board.

#include <QRectF>

class QPainter;

namespace CircuitArt {

// Paints the board over r; `dpr` sets the grain to one dot per device pixel.
void PaintBoard(QPainter& p, const QRectF& r, qreal dpr);

} // namespace CircuitArt
