#include "shell/ThreadSplash.h"
#include "shell/FormSplash.h"
#include <QCoreApplication>
#include <QDeadlineTimer>

TSplashThread::TSplashThread(QObject* Owner) : QThread(Owner)
{
    setObjectName(QStringLiteral("SplashThread"));
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TSplashThread::~TSplashThread() { Finish(); }

bool TSplashThread::Finishing()
{
    QMutexLocker lock(&FLock);
    return FFinishing;
}

void TSplashThread::run()
{
    if (Finishing())
        return;
    QMetaObject::invokeMethod(this, &TSplashThread::ShowSplash, Qt::BlockingQueuedConnection);
    {
        QMutexLocker lock(&FLock);
        const QDeadlineTimer deadline(FDuration);
        while (!FFinishing && !deadline.hasExpired())
            FWake.wait(&FLock, deadline);
        // Finish has taken the window away already and is waiting for this thread: asking the main thread
        // for anything now would wait for ever.
        if (FFinishing)
            return;
    }
    QMetaObject::invokeMethod(this, &TSplashThread::HideSplash, Qt::BlockingQueuedConnection);
}

void TSplashThread::ShowSplash()
{
    // A request that arrives after Finish shows nothing.
    if (Finishing() || SplashForm)
        return;
    SplashForm = new TfrmSplash(nullptr);
    SplashForm->ShowAsSplash();
}

void TSplashThread::HideSplash() { delete SplashForm.data(); }

void TSplashThread::Finish()
{
    {
        QMutexLocker lock(&FLock);
        FFinishing = true;
        FWake.wakeAll();
    }
    HideSplash();
    // The thread may be inside its request to show the splash, waiting for this thread to serve it: serve
    // such requests (they now do nothing) and nothing else while waiting for it to end.
    while (!wait(QDeadlineTimer(5)))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
