#pragma once
// The word MIX in the program's own slab-serif letters, shared by the application icon and the splash banner.

#include <QPainterPath>

class QPainter;

namespace Lettering {

// "MIX" as one filled outline, 282 units wide and 100 high, its top-left corner at (0, 0).
QPainterPath MixWord();
constexpr qreal MixWordWidth = 282;
constexpr qreal MixWordHeight = 100;

// The application icon in the 16 x 16 design space of the glyphs; `pixels` is its size on the device.
void AppIconArt(QPainter& p, int pixels);

} // namespace Lettering
