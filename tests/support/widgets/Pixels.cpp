/*
 * Runs a colour test on each pixel of a rectangle and counts the matches.
 */
#include "tests/support/widgets/Pixels.h"

int CountPixels(const QImage& Image, const QRect& Rect, bool (*Match)(QColor))
{
    int n = 0;
    // QRect's bottom() and right() lie inside the rectangle, hence <=; an empty one counts 0.
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            n += Match(Image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool Reddish(QColor c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; }

bool Greenish(QColor c) { return c.green() > 120 && c.red() < 110 && c.blue() < 110; }
