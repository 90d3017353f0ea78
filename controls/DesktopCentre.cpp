/*
 * Centres the window's outer frame, title bar and borders included, because move() places the
 * frame's corner; without a screen nothing moves.
 */
#include "controls/DesktopCentre.h"
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void CentreOnDesktop(QWidget* Window)
{
    const QWidget* owner = Window->parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r(QPoint(0, 0), Window->frameGeometry().size());
    r.moveCenter(screen->availableGeometry().center());
    Window->move(r.topLeft());
}
