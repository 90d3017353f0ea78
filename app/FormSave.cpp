#include "app/FormSave.h"
#include "app/ScreenFit.h"
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <algorithm>

namespace {

QWidget* CheckedOwner(QWidget* form)
{
    if (!form)
        throw EComponentError("A TFormSave must belong to a form.");
    if (!form->findChildren<TFormSave*>(Qt::FindDirectChildrenOnly).isEmpty())
        throw EComponentError("Unable to create a new TFormSave.  There can be only one..");
    return form;
}

Qt::WindowStates QtState(TWindowState s)
{
    switch (s) {
    case wsMinimized: return Qt::WindowMinimized;
    case wsMaximized: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

TWindowState StateOf(const QWidget* form)
{
    const Qt::WindowStates s = form->windowState();
    if (s & Qt::WindowMinimized)
        return wsMinimized;
    if (s & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

} // namespace

TFormSave::TFormSave(QWidget* form) : QObject(CheckedOwner(form)), FForm(form) { SetAutoSave(true); }

void TFormSave::SetAutoSave(bool v)
{
    FAutoSave = v;
    disconnect(FWatch);
    // QWidget announces its destruction before it destroys its children
    // (this saver among them), while its geometry is still intact.
    if (v && FForm)
        FWatch = connect(FForm, &QObject::destroyed, this, [this] { SavePlacement(); });
}

void TFormSave::Loaded()
{
    if (FAutoLoad)
        LoadPlacement();
}

void TFormSave::LoadPlacement()
{
    if (!Enabled() || !FForm)
        return;
    const TSettingsStore store(FRegKey, FRegRootKey);
    const int left = store.ReadInteger(FRegSection, "Left", FDefaultLeft);
    const int top = store.ReadInteger(FRegSection, "Top", FDefaultTop);
    int width = store.ReadInteger(FRegSection, "Width", FDefaultWidth);
    int height = store.ReadInteger(FRegSection, "Height", FDefaultHeight);
    // A window of no size could never be found and dragged back again.
    if (width <= 0)
        width = FDefaultWidth;
    if (height <= 0)
        height = FDefaultHeight;
    int state = store.ReadInteger(FRegSection, "WindowState", FDefaultWindowState);
    if (state < wsNormal || state > wsMaximized)
        state = FDefaultWindowState;
    // The size the window will take: a layout's least one wins over a smaller stored size.
    const QSize least = FForm->minimumSize().expandedTo(FForm->minimumSizeHint());
    width = std::max(width, least.width());
    height = std::max(height, least.height());
    FForm->setWindowState(Qt::WindowNoState);
    // A hand-edited or stale place (a screen unplugged) still puts the window where a person can reach it.
    const QRect fitted = FitOnScreens(left, top, width, height, AvailableScreens());
    // Moved onto a screen, it comes wholly onto it once its frame is known.
    FMoved = fitted.x() != left || fitted.y() != top || fitted.width() != width || fitted.height() != height;
    FForm->setGeometry(fitted);
    FForm->installEventFilter(this);
    FForm->setWindowState(QtState(static_cast<TWindowState>(state)));
}

bool TFormSave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FForm && event->type() == QEvent::Show) {
        FForm->removeEventFilter(this);
        // Once the showing is done: a window's own first showing may still change its size.
        QTimer::singleShot(0, this, [this] { FitFrame(); });
    }
    return QObject::eventFilter(watched, event);
}

void TFormSave::FitFrame()
{
    if (!FForm || (FForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    // The size its layout gives it now, not at the next pass of the event loop.
    if (QLayout* layout = FForm->layout())
        layout->activate();
    const QRect frame = FForm->frameGeometry();
    const QRect client = FForm->geometry();
    const QRect fitted = FitOnScreens(frame.x(), frame.y(), frame.width(), frame.height(), AvailableScreens(), FMoved);
    if (fitted != frame)
        FForm->setGeometry(fitted.marginsRemoved(QMargins(client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom())));
}

void TFormSave::SavePlacement()
{
    if (!Enabled() || !FForm)
        return;
    TSettingsStore store(FRegKey, FRegRootKey);
    store.WriteInteger(FRegSection, "WindowState", StateOf(FForm));
    QRect r = FForm->normalGeometry();
    if (!r.isValid()) { // the window system cannot tell the normal rectangle
        if (FForm->windowState() & Qt::WindowMaximized)
            FForm->setWindowState(FForm->windowState() & ~Qt::WindowMaximized);
        r = FForm->geometry();
    }
    store.WriteInteger(FRegSection, "Left", r.left());
    store.WriteInteger(FRegSection, "Top", r.top());
    store.WriteInteger(FRegSection, "Width", r.width());
    store.WriteInteger(FRegSection, "Height", r.height());
}
