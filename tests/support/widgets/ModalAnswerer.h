#pragma once
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

// What a modal window showed before it was answered.
struct TModalSeen {
    QString ClassName; // "TfrmHalt", "QMessageBox", ...
    QString Title;
    // A message box's text, icon, buttons and default button; empty for other windows.
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Answers modal windows as a person would, one queued action per window, in
// the order they appear, and records what each showed. It answers the windows
// of its scope and leaves the others alone, so that two answerers can share a
// test. A window that appears with nothing queued is recorded and answered
// with Escape (a message box) or its Cancel button (any other dialog; Stop on
// the HLT dialog), so that a test that goes wrong ends instead of hanging; a window
// that is still up after its answer gets only the actions queued for it.
class TModalAnswerer : public QObject {
public:
    using TAction = std::function<void(QWidget* Modal)>;
    enum TScope {
        AnyWindow,
        MessageBoxes,
        Dialogs, // every modal window but the message boxes
    };

    explicit TModalAnswerer(TScope Scope = AnyWindow);
    // Answers the modal windows that inherit ClassName ("TfrmOptions", "QFontDialog").
    explicit TModalAnswerer(const char* ClassName);
    // Answers message boxes with these buttons, in turn.
    TModalAnswerer(std::initializer_list<QMessageBox::StandardButton> Buttons);

    void Queue(TAction Action) { FActions.push_back(std::move(Action)); }
    // Clicks the message box's button.
    void Queue(QMessageBox::StandardButton Button);

    const std::vector<TModalSeen>& Seen() const { return FSeen; }
    const TModalSeen& Last() const { return FSeen.back(); }
    int Count() const { return static_cast<int>(FSeen.size()); }
    int Pending() const { return static_cast<int>(FActions.size()); }

    // Actions: click the button with this caption (mnemonic "&" ignored), or
    // press a key on the window where its focus is.
    static TAction Click(const QString& Caption);
    static TAction Key(int Key);

private:
    bool InScope(QWidget* Modal) const;
    void Poll();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TScope FScope = AnyWindow;
    QString FClassName;
    std::deque<TAction> FActions;
    std::vector<TModalSeen> FSeen;
    // The window answered last, while it stays up.
    QPointer<QWidget> FAnswered;
    QTimer FTimer;
};
