#pragma once
// The splash thread: it has the main thread show the splash window, sleeps two seconds and has the main
// thread destroy the window again. It does no window work itself and never holds up the main thread: the
// windows are created meanwhile, and the requests are served whenever the main thread handles events.
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

class TfrmSplash;

class TSplashThread : public QThread {
    Q_OBJECT
public:
    // The thread frees itself (later, on the main thread) once it has ended.
    explicit TSplashThread(QObject* Owner = nullptr);
    // Finishes first: a thread object is never destroyed while its thread runs.
    ~TSplashThread() override;

    // How long the splash stays up, in milliseconds; set before the thread starts.
    int Duration() const { return FDuration; }

    // Ends the showing now, from the main thread: the splash window goes at once and the thread wakes from
    // its sleep, asks for nothing more and ends; returns when it has ended. For a start-up that failed or a
    // program closed within the two seconds. Safe at any time and more than once.
    void Finish();

    // Run on the main thread at the thread's request: create and show the splash window, and destroy it.
    void ShowSplash();
    void HideSplash();

    // The splash window while it is up, else nullptr. Main thread only.
    QPointer<TfrmSplash> SplashForm;

protected:
    // The thread body: show, sleep, hide.
    void run() override;

private:
    bool Finishing();

    QMutex FLock;
    QWaitCondition FWake;
    bool FFinishing = false;
    int FDuration = 2000;
};
