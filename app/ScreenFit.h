#pragma once
#include <QList>
#include <QRect>

// Where a window (or a floating toolbar) whose place comes from the settings
// may go. The numbers may be anything a 32-bit integer holds, so all the
// arithmetic is done in 64 bits and the rectangle is made only at the end.
//
// The rectangle keeps its place when a good part of it lies on a screen's
// available area with its top edge there (so its title bar can be grabbed);
// else it moves, whole, onto the screen it overlaps most or, overlapping
// none, the nearest. Its size never exceeds that screen's available area,
// and a rectangle cut down to it (or with Whole, any) lies wholly on that
// screen. Sizes below 1 become 1; with no screen at all, the rectangle is
// only brought into a range the window system takes.
QRect FitOnScreens(
    qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QList<QRect>& Screens, bool Whole = false);

// Whether any part of the rectangle lies on one of the screens.
bool OnAnyScreen(qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QList<QRect>& Screens);

// The available areas of the screens the program can show windows on.
QList<QRect> AvailableScreens();
