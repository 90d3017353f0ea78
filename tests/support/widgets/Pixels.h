#pragma once
// Reading what a window painted: how many pixels of a rectangle match a colour test.
#include <QColor>
#include <QImage>
#include <QRect>

int CountPixels(const QImage& Image, const QRect& Rect, bool (*Match)(QColor));
// The red of the breakpoint sign, the green of the current-line arrow.
bool Reddish(QColor c);
bool Greenish(QColor c);
