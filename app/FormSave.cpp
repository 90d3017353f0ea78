#include "app/FormSave.h"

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
    FForm->setWindowState(Qt::WindowNoState);
    FForm->setGeometry(left, top, width, height);
    FForm->setWindowState(QtState(static_cast<TWindowState>(state)));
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
