#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

// What a modal window showed before it was answered.
struct TModalSeen {
    QString ClassName; // "TfrmHalt", "QMessageBox", ...
    QString Title;
    QString Text; // a message box's text; empty for other windows
};

// Answers modal windows of any kind (the HLT dialog, message boxes) as a
// person would, one queued action per window, in the order they appear, and
// records what each showed. A window that appears with nothing queued is
// recorded and answered with Stop (the HLT dialog) or Escape (a message
// box), so a test that goes wrong ends instead of hanging.
class TModalAnswerer : public QObject {
public:
    using TAction = std::function<void(QWidget* Modal)>;
    TModalAnswerer();
    void Queue(TAction Action) { FActions.push_back(std::move(Action)); }
    const std::vector<TModalSeen>& Seen() const { return FSeen; }
    int Count() const { return static_cast<int>(FSeen.size()); }
    int Pending() const { return static_cast<int>(FActions.size()); }

    // Actions: click the button with this caption (mnemonic "&" ignored), or
    // press a key on the window.
    static TAction Click(const QString& Caption);
    static TAction Key(int Key);

private:
    void Poll();
    std::deque<TAction> FActions;
    std::vector<TModalSeen> FSeen;
    QTimer FTimer;
};
