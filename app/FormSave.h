#pragma once
#include "app/Settings.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>

// A component refused to be created or set up.
class EComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// Restores a window's position, size and state from the settings store and
// writes them back on request or when the window is destroyed. Values live
// under RegKey, section RegSection: "Left", "Top", "Width", "Height" (the
// window's normal-state rectangle) and "WindowState" (0 normal, 1 minimized,
// 2 maximized), all as decimal text. A window has at most one saver.
class TFormSave : public QObject {
    Q_OBJECT
public:
    // Throws EComponentError when form is null or already has a saver.
    explicit TFormSave(QWidget* form);

    QWidget* Form() const { return FForm; }

    bool AutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool v) { FAutoLoad = v; }
    // With AutoSave the placement is saved when the form is destroyed.
    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool v);
    TRegRootKey RegRootKey() const { return FRegRootKey; }
    void SetRegRootKey(TRegRootKey v) { FRegRootKey = v; }
    // Empty or blank: no loading or saving.
    QString RegKey() const { return FRegKey; }
    void SetRegKey(const QString& v) { FRegKey = v; }
    QString RegSection() const { return FRegSection; }
    void SetRegSection(const QString& v) { FRegSection = v; }
    int DefaultLeft() const { return FDefaultLeft; }
    void SetDefaultLeft(int v) { FDefaultLeft = v; }
    int DefaultTop() const { return FDefaultTop; }
    void SetDefaultTop(int v) { FDefaultTop = v; }
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int v) { FDefaultWidth = v; }
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int v) { FDefaultHeight = v; }
    TWindowState DefaultWindowState() const { return FDefaultWindowState; }
    void SetDefaultWindowState(TWindowState v) { FDefaultWindowState = v; }

    // The form calls this once it has set the saver up (the end of its own
    // construction): with AutoLoad the placement is restored here.
    void Loaded();
    // Sets the form's rectangle and state from the store; a missing or
    // malformed value takes its default.
    void LoadPlacement();
    // Writes the form's state and its normal-state rectangle, so that a
    // maximized window stores the size it returns to.
    void SavePlacement();

protected:
    // On the form's first showing after a load, its frame (known only then)
    // is brought onto the screen as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Brings the window's frame onto the screen it is on.
    void FitFrame();
    bool Enabled() const { return !FRegKey.trimmed().isEmpty(); }

    QPointer<QWidget> FForm;
    bool FAutoLoad = true;
    bool FAutoSave = false;
    TRegRootKey FRegRootKey = rkCurrentUser;
    QString FRegKey;
    QString FRegSection;
    int FDefaultLeft = 20;
    int FDefaultTop = 20;
    int FDefaultWidth = 600;
    int FDefaultHeight = 440;
    TWindowState FDefaultWindowState = wsNormal;
    QMetaObject::Connection FWatch;
    bool FMoved = false; // the last load had to bring the window onto a screen
};
