#include "program/StartUp.h"
#include "app/Application.h"
#include "art/Icons.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/ThreadSplash.h"
#include "shell/WordRow.h"
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

// The resident memory of this process in kB, from /proc; 0 where there is none.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Quits once the main loop is idle with the main window shown. A modal box that comes up during the
// start-up (a file that cannot be opened) is reported on its own line and answered with Escape, so that
// the start-up can go on; the line is "box TITLE: TEXT" with the text's line breaks written as \r and \n.
void InstallStartupProbe(TApplication& App, TfrmMain* Main, const bool& MainLoopRunning)
{
    if (qEnvironmentVariableIsEmpty(StartupProbeVariable))
        return;
    App.AddIdleHook([Main, &MainLoopRunning] {
        static bool reported = false;
        if (reported)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QString text = box->text();
            text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
            std::printf("box %s: %s\n", qPrintable(box->windowTitle()), qPrintable(text));
            std::fflush(stdout);
            box->reject();
            return;
        }
        if (!MainLoopRunning || !Main->isVisible())
            return;
        reported = true;
        std::printf("shown rss-kb=%ld\n", ResidentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace

std::unique_ptr<TfrmMain> CreateIdeWindows()
{
    auto frmMain = std::make_unique<TfrmMain>();
    auto* frmDevices = new TfrmDevices(frmMain.get());
    auto* frmCPU = new TfrmCPU(frmMain.get());
    auto* frmMemory = new TfrmMemory(frmMain.get());
    frmMain->SetViews(frmDevices, frmCPU, frmMemory);
    return frmMain;
}

int RunIde(TApplication& App, const QString& FileName)
{
    App.SetTitle(QStringLiteral("Vortik"));
    TApplication::setApplicationName(QStringLiteral("Vortik"));
    TApplication::setOrganizationName(QStringLiteral("Corvane"));
    TApplication::setApplicationVersion(ProgramVersion());
    // The desktop entry's name, so that a desktop matches the windows with the installed entry and icon.
    TApplication::setDesktopFileName(QStringLiteral("vortik"));
    TApplication::setWindowIcon(VortikIcons::AppIcon());
    ChooseHighlightColors();

    // Owned by the application object; it frees itself once it has taken the splash away.
    QPointer<TSplashThread> splash = new TSplashThread(&App);
    splash->start();
    const auto endSplash = [&splash] {
        if (splash)
            splash->Finish();
    };

    std::unique_ptr<TfrmMain> frmMain;
    try {
        frmMain = CreateIdeWindows();
    } catch (const std::exception& e) {
        endSplash();
        const QString message = QStringLiteral("Vortik could not start:\r\n\r\n%1").arg(QString::fromUtf8(e.what()));
        std::fprintf(stderr, "vortik: could not start: %s\n", e.what());
        App.ShowException(message);
        return 1;
    }
    frmMain->SetStartupFile(FileName);
    bool mainLoopRunning = false;
    InstallStartupProbe(App, frmMain.get(), mainLoopRunning);
    frmMain->show();
    // Posted now, this runs in the main loop, not in a box that the first showing may have opened.
    QTimer::singleShot(0, &App, [&mainLoopRunning] { mainLoopRunning = true; });
    const int status = TApplication::exec();
    // Closed within the two seconds: the splash goes now, not after the main window.
    endSplash();
    return status;
}
