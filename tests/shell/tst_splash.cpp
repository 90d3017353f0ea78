// The splash window and the About box, and the splash thread that shows the window for two seconds
// without ever holding the main thread or outliving a start-up that failed. The whole test runs on a
// screen scaled by two, where the pictures must be painted at twice the pixels, not blown up.
#include "art/Pictures.h"
#include "controls/ModalResult.h"
#include "shell/FormSplash.h"
#include "shell/ThreadSplash.h"

#include "tests/support/widgets/TestMain.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

QList<TfrmSplash*> SplashWindows()
{
    QList<TfrmSplash*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmSplash*>(w))
            found << s;
    return found;
}

bool IsBlack(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }
bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Whatever a test left behind (a thread asking for the window) is done before the next one starts.
        QTRY_VERIFY(SplashWindows().isEmpty());
    }

    void windowHasItsPicturesInPlace()
    {
        TfrmSplash splash;
        QCOMPARE(splash.objectName(), QStringLiteral("frmSplash"));
        QCOMPARE(splash.windowTitle(), QStringLiteral("About Vortik"));
        QCOMPARE(splash.size(), QSize(400, 260));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash.imgMIX->geometry(), QRect(0, 0, 400, 107));
        QCOMPARE(splash.imgIcon->geometry(), QRect(4, 4, 32, 32));
        QCOMPARE(splash.Image1->geometry(), QRect(121, 110, 247, 52));
        QCOMPARE(splash.Shape1->geometry(), QRect(0, 0, 400, 260));
        QCOMPARE(splash.btnOK->text(), QStringLiteral("OK"));
        QVERIFY(splash.btnOK->isDefault());
        QVERIFY(splash.btnOK->isHidden());
        QVERIFY(splash.btnOK->geometry().contains(QRect(24, 228, 75, 25)));
        QVERIFY(splash.lblVersion->text().startsWith(QStringLiteral("Version ")));
        QVERIFY(QRect(0, 0, 400, 260).contains(splash.lblVersion->geometry()));
        QVERIFY(!splash.lblVersion->geometry().intersects(splash.Image1->geometry()));
    }

    // On the doubled screen each picture has twice the pixels of its size, and the window shows them so:
    // the banner's own pixels, the black frame over it, white below.
    void picturesAreCrispAndFramed()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        TfrmSplash splash;
        splash.ShowAsSplash();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        for (QLabel* picture : {splash.imgMIX, splash.imgIcon, splash.Image1}) {
            const QPixmap pm = picture->pixmap();
            QCOMPARE(pm.devicePixelRatio(), 2.0);
            QCOMPARE(pm.deviceIndependentSize().toSize(), picture->size());
        }
        QCOMPARE(splash.imgMIX->pixmap().toImage(), VortikIcons::SplashBanner(2).toImage());
        const QImage shot = splash.grab().toImage();
        QCOMPARE(shot.size(), QSize(800, 520));
        for (QPoint p :
            {QPoint(0, 0), QPoint(3, 3), QPoint(400, 1), QPoint(799, 519), QPoint(1, 300), QPoint(400, 518)})
            QVERIFY2(IsBlack(shot.pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (QPoint p : {QPoint(4, 300), QPoint(795, 300), QPoint(100, 400)})
            QVERIFY2(IsWhite(shot.pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        const QImage banner = splash.imgMIX->pixmap().toImage().convertToFormat(shot.format());
        QCOMPARE(shot.copy(200, 100, 100, 50), banner.copy(200, 100, 100, 50));
    }

    void aboutBoxShowsOKAndClosesOnEnter_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Enter") << false;
        QTest::newRow("OK clicked") << true;
    }
    void aboutBoxShowsOKAndClosesOnEnter()
    {
        QFETCH(bool, click);
        TfrmSplash about;
        bool okShown = false;
        QTimer::singleShot(0, &about, [&] {
            okShown = about.btnOK->isVisible() && about.isModal();
            if (click)
                QTest::mouseClick(about.btnOK, Qt::LeftButton);
            else
                QTest::keyClick(&about, Qt::Key_Return);
        });
        QCOMPARE(about.ExecuteAbout(), int(mrOk));
        QVERIFY(okShown);
    }

    // Shown by the thread, the splash has no OK button, stays above other windows and goes by itself a
    // little over two seconds after it appeared; the thread then frees itself.
    void splashGoesByItselfAfterTwoSeconds()
    {
        QPointer<TSplashThread> thread = new TSplashThread;
        QCOMPARE(thread->Duration(), 2000);
        QElapsedTimer started;
        started.start();
        thread->start();
        QTRY_VERIFY(thread->SplashForm);
        QPointer<TfrmSplash> splash = thread->SplashForm;
        QVERIFY(splash->isVisible());
        QVERIFY(splash->btnOK->isHidden());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        QVERIFY(!splash->isModal());
        QTRY_VERIFY_WITH_TIMEOUT(!splash, 6000);
        // Two seconds of sleep after the window appeared, and then only as long as the request takes.
        QVERIFY2(started.elapsed() >= 2000, qPrintable(QString::number(started.elapsed())));
        QTRY_VERIFY(!thread);
    }

    // Start-up failed, or the program closed at once: Finish takes the splash away now and returns once
    // the thread has ended, without waiting out the two seconds.
    void finishTakesTheSplashAwayAtOnce()
    {
        QPointer<TSplashThread> thread = new TSplashThread;
        thread->start();
        QTRY_VERIFY(thread->SplashForm);
        QPointer<TfrmSplash> splash = thread->SplashForm;
        QElapsedTimer t;
        t.start();
        thread->Finish();
        QVERIFY2(t.elapsed() < thread->Duration(), qPrintable(QString::number(t.elapsed())));
        QVERIFY(!splash);
        QVERIFY(thread->isFinished());
        thread->Finish(); // again: nothing more happens
        QTRY_VERIFY(!thread);
    }

    // Finished before the main thread ever served the request to show: no splash appears at all, and
    // the thread, blocked in that request, is not left waiting for ever.
    void finishBeforeTheSplashWasShown()
    {
        auto* thread = new TSplashThread;
        thread->start();
        QTest::qSleep(50); // the thread is now waiting for the main thread to show the window
        thread->Finish();
        QVERIFY(thread->isFinished());
        QCoreApplication::processEvents();
        QVERIFY(SplashWindows().isEmpty());
    }

    // The application object owns the thread at start-up; destroying it mid-sleep ends the showing
    // cleanly instead of destroying a running thread.
    void destroyingTheThreadEndsTheShowing()
    {
        auto* owner = new QObject;
        auto* thread = new TSplashThread(owner);
        thread->start();
        QTRY_VERIFY(thread->SplashForm);
        QPointer<TfrmSplash> splash = thread->SplashForm;
        delete owner;
        QVERIFY(!splash);
    }
};

// Set before the application object exists, which reads it.
[[maybe_unused]] const bool ScaledTwice = qputenv("QT_SCALE_FACTOR", "2");

VORTIK_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
