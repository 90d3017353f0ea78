#pragma once
// The program's fixed-size pictures. Each is painted for the given device pixel ratio: the pixmap has the
// stated size in device-independent pixels and size x dpr real pixels. An index out of range gives a null
// pixmap, as does a ratio that is not in (0, 16].

#include <QPixmap>
#include <QSize>

namespace VortikIcons {

constexpr int HourglassFrameCount = 15;
constexpr QSize HourglassSize(32, 32);
constexpr QSize SplashBannerSize(400, 107);
constexpr QSize ProductNameSize(247, 52);

// The Break Execution dialog's animation on a transparent ground: frames 0 to 10 an upright hourglass whose
// sand runs from the top bulb to the bottom one, 11 all the sand below, 12 to 14 the glass turning over
// (tilted, on its side, tilted the other way), after which frame 0 starts again with the sand on top.
QPixmap HourglassFrame(int index, qreal dpr = 1);

// The splash window's banner: the word MIX in ornamental white letters over a grey circuit board.
QPixmap SplashBanner(qreal dpr = 1);

// The product name "Vortik" in large black letters on a transparent ground.
QPixmap ProductName(qreal dpr = 1);

} // namespace VortikIcons
