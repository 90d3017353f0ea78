#pragma once
#include <QApplication>
#include <QString>
#include <functional>
#include <vector>

// The program's version, "0.1".
QString ProgramVersion();

// The application object: the program's title, the idle hook and the
// standard error box. Any exception that escapes an event handler is caught
// here, its message shown in the error box, and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The running application object, or nullptr when the QApplication is
    // not a TApplication.
    static TApplication* Instance();

    QString Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    // Runs fn whenever the event loop is about to wait for more events (the
    // actions' update handlers and the status bar hang here). Returns an id
    // for RemoveIdleHook.
    int AddIdleHook(std::function<void()> fn);
    void RemoveIdleHook(int id);
    // Runs every idle hook once; a hook that throws goes to the error box.
    void DoIdle();

    // Handles the events that are waiting, without waiting for more.
    void ProcessMessages();

    // Shows message in the standard error box (or whatever ErrorBox does).
    void ShowException(const QString& message);

    // Shows the standard error box: a critical message box captioned with
    // the title. Replaceable, so that tests can watch what is reported.
    std::function<void(const QString& caption, const QString& message)> ErrorBox;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct THook {
        int Id;
        std::function<void()> Fn;
    };
    QString FTitle;
    std::vector<THook> FIdleHooks;
    int FNextHookId = 1;
    bool FInIdle = false;
};
