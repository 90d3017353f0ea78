#include "app/ScreenFit.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Of a window this much in each direction (or all of it, when smaller) must
// be on the screen for a person to find it and take it.
constexpr qint64 MinVisible = 50;

// A span of the screen's axis: [Start, Start + Length).
qint64 Overlap(qint64 Start, qint64 Length, qint64 ScreenStart, qint64 ScreenLength)
{
    return std::max<qint64>(0, std::min(Start + Length, ScreenStart + ScreenLength) - std::max(Start, ScreenStart));
}

// How far the span lies from the screen's span; 0 when they overlap.
qint64 Gap(qint64 Start, qint64 Length, qint64 ScreenStart, qint64 ScreenLength)
{
    if (Start + Length <= ScreenStart)
        return ScreenStart - (Start + Length) + 1;
    if (Start >= ScreenStart + ScreenLength)
        return Start - (ScreenStart + ScreenLength) + 1;
    return 0;
}

} // namespace

QRect FitOnScreens(qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QList<QRect>& Screens, bool Whole)
{
    Width = std::clamp<qint64>(Width, 1, QWIDGETSIZE_MAX);
    Height = std::clamp<qint64>(Height, 1, QWIDGETSIZE_MAX);
    if (Screens.isEmpty())
        return QRect(static_cast<int>(std::clamp<qint64>(Left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)),
            static_cast<int>(std::clamp<qint64>(Top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)), static_cast<int>(Width),
            static_cast<int>(Height));
    // The screen it overlaps most; overlapping none, the nearest.
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    qint64 bestGap = 0;
    for (const QRect& s : Screens) {
        const qint64 area = Overlap(Left, Width, s.x(), s.width()) * Overlap(Top, Height, s.y(), s.height());
        const qint64 dx = Gap(Left, Width, s.x(), s.width());
        const qint64 dy = Gap(Top, Height, s.y(), s.height());
        // Squared distances of far-off numbers would overflow: the larger gap ranks.
        const qint64 gap = std::max(dx, dy);
        if (!best || area > bestArea || (area == 0 && bestArea == 0 && gap < bestGap)) {
            best = &s;
            bestArea = area;
            bestGap = gap;
        }
    }
    const QRect& s = *best;
    // A window cut down to the screen's size fills it rather than hang over its edges.
    const bool cut = Width > s.width() || Height > s.height();
    Width = std::min<qint64>(Width, s.width());
    Height = std::min<qint64>(Height, s.height());
    const bool reachable = !cut && !Whole && Overlap(Left, Width, s.x(), s.width()) >= std::min(Width, MinVisible) &&
        Overlap(Top, Height, s.y(), s.height()) >= std::min(Height, MinVisible) && Top >= s.y();
    if (!reachable) {
        Left = std::clamp<qint64>(Left, s.x(), s.x() + s.width() - Width);
        Top = std::clamp<qint64>(Top, s.y(), s.y() + s.height() - Height);
    }
    return QRect(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Width), static_cast<int>(Height));
}

bool OnAnyScreen(qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QList<QRect>& Screens)
{
    return std::any_of(Screens.begin(), Screens.end(), [&](const QRect& s) {
        return Overlap(Left, Width, s.x(), s.width()) > 0 && Overlap(Top, Height, s.y(), s.height()) > 0;
    });
}

QList<QRect> AvailableScreens()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
