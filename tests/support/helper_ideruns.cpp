/*
 * Starts the IDE's windows, shows the main one and tears them down again, so that a test can run
 * the program several times in one process. While a run lives, the application's error box is
 * redirected into its Errors list. WhenModalShows supplies the hand that works a modal dialog
 * while the code that opened it is blocked.
 */
#include "tests/support/helper_ideruns.h"
#include "app/Application.h"
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormOptions.h"
#include "program/StartUp.h"
#include <QAction>
#include <QTest>
#include <QTimer>

void WhenModalShows(const char* ClassName, const std::function<void(QWidget*)>& Then)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    const QString name = QLatin1String(ClassName);
    QObject::connect(timer, &QTimer::timeout, [timer, name, Then] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->inherits(qPrintable(name)))
            return;
        // Stopped before Then runs, because Then may enter an event loop in which the timer would
        // fire again for the same window.
        timer->stop();
        timer->deleteLater();
        Then(modal);
    });
    timer->start();
}

TIdeRun::TIdeRun(const QString& StartupFile, const std::function<void(TIdeRun&)>& BeforeShow)
{
    TApplication* app = TApplication::Instance();
    app->SetTitle(QStringLiteral("Vortik"));
    app->ErrorBox = [this](const QString&, const QString& Message) { Errors << Message; };
    Main = CreateIdeWindows();
    Devices = Main->Devices();
    CPU = Main->CPUView();
    Memory = Main->MemoryView();
    Main->SetStartupFile(StartupFile);
    // The windows exist but the settings are not read yet, so this is the place to prepare them.
    if (BeforeShow)
        BeforeShow(*this);
    Main->show();
    if (!QTest::qWaitForWindowExposed(Main.get()))
        qWarning("the main window was not shown");
    app->DoIdle();
}

TIdeRun::~TIdeRun()
{
    // Main is already null when Close has run.
    if (Main)
        Main->Editor->SetModified(false); // nothing may ask about unsaved text on the way out
    Main.reset();
    // The handler captures this, so it must not outlive the run.
    TApplication::Instance()->ErrorBox = nullptr;
}

void TIdeRun::Close()
{
    Main->Editor->SetModified(false);
    Main->close();
    Main.reset();
    Devices = nullptr;
    CPU = nullptr;
    Memory = nullptr;
}

void TIdeRun::Options(const std::function<void(TfrmOptions*)>& Answer)
{
    // The watcher must be in place first, since ExecuteAction returns only after the dialog has
    // closed. The class name it waits for is what justifies the cast.
    WhenModalShows("TfrmOptions", [Answer](QWidget* w) { Answer(static_cast<TfrmOptions*>(w)); });
    Main->ExecuteAction(Main->Options1);
}
