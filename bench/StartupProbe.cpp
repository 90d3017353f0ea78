// The real program with a stopwatch: it writes one line to standard output as soon as the main window has
// been shown and the main loop falls idle, "shown rss-kb=N" (its resident memory then), and quits without
// saving the settings. A message box that the start-up opens is written as "box TITLE: TEXT" (its line
// breaks as \r and \n) and answered with Escape, so that the start-up goes on.
#include "app/Application.h"
#include "program/StartUp.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include <QFile>
#include <QMessageBox>
#include <QThread>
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

void InstallProbe(TfrmMain& Main)
{
    TApplication::Instance()->AddIdleHook([&Main] {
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
        // The main loop itself, not a box's loop within the first showing.
        if (QThread::currentThread()->loopLevel() != 1 || !Main.isVisible())
            return;
        reported = true;
        std::printf("shown rss-kb=%ld\n", ResidentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, InstallProbe); }
