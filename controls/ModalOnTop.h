#pragma once
#include <QObject>

class QWidget;

// Keeps every modal window of the application above its stay-on-top windows.
// A window manager puts a window that stays on top above every ordinary
// window, a modal dialog included, so a message box or the Options dialog
// would open underneath the tool windows and block the program unseen. While
// a window of the application stays on top, a modal window that opens stays
// on top too; installed on the application, it sees every window shown.
class TModalOnTop : public QObject {
    Q_OBJECT
public:
    explicit TModalOnTop(QObject* Owner = nullptr);
    ~TModalOnTop() override;

    // Whether a window other than Except, shown now, stays on top.
    static bool AnyOnTop(const QWidget* Except);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
