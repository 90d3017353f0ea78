#include "controls/ModalOnTop.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

TModalOnTop::TModalOnTop(QObject* Owner) : QObject(Owner) { qApp->installEventFilter(this); }

TModalOnTop::~TModalOnTop() { qApp->removeEventFilter(this); }

bool TModalOnTop::AnyOnTop(const QWidget* Except)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [Except](const QWidget* w) {
        return w != Except && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

bool TModalOnTop::eventFilter(QObject* Watched, QEvent* Event)
{
    // The show event comes before the window is mapped, so the window manager
    // learns the flag with the window itself.
    if (Event->type() != QEvent::Show || !Watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(Watched);
    if (!window->isWindow() || !window->isModal() || (window->windowFlags() & Qt::WindowStaysOnTopHint) ||
        !AnyOnTop(window))
        return false;
    // Not setWindowFlags: it would hide the window in the middle of its showing.
    const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
    return false;
}
