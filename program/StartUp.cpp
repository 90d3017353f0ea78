#include "program/StartUp.h"
#include "app/Application.h"
#include "program/CommandLine.h"
#include "art/Icons.h"
#include "bridge/FilePath.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/ThreadSplash.h"
#include "shell/WordRow.h"
#include <QPointer>
#include <cstdio>

std::unique_ptr<TfrmMain> CreateIdeWindows()
{
    auto frmMain = std::make_unique<TfrmMain>();
    auto* frmDevices = new TfrmDevices(frmMain.get());
    auto* frmCPU = new TfrmCPU(frmMain.get());
    auto* frmMemory = new TfrmMemory(frmMain.get());
    frmMain->SetViews(frmDevices, frmCPU, frmMemory);
    return frmMain;
}

int RunIde(TApplication& App, const QString& FileName, const std::function<void(TfrmMain&)>& BeforeShow)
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
    if (BeforeShow)
        BeforeShow(*frmMain);
    frmMain->show();
    const int status = TApplication::exec();
    // Closed within the two seconds: the splash goes now, not after the main window.
    endSplash();
    return status;
}

namespace {

// The arguments after the program name, decoded as file names are, so that a
// name in an older encoding still names its file.
QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << FilePathText(argv[i]);
    return args;
}

} // namespace

int RunProgram(int argc, char** argv, const std::function<void(TfrmMain&)>& BeforeShow)
{
    // Help and version are answered before the windowing system is reached: they need no display.
    const TCommandLine early = ParseCommandLine(Arguments(argc, argv));
    if (early.Action == TCommandLine::caHelp || early.Action == TCommandLine::caVersion) {
        std::fputs(qPrintable(early.Action == TCommandLine::caHelp ? UsageText() : VersionText()), stdout);
        return 0;
    }
    // The application object takes Qt's own options (-platform, -style, ...) out of the arguments.
    TApplication app(argc, argv);
    const TCommandLine line = ParseCommandLine(Arguments(argc, argv));
    if (line.Action == TCommandLine::caUsageError) {
        std::fprintf(stderr, "vortik: %s (see --help)\n", qPrintable(line.Error));
        return UsageErrorExit;
    }
    return RunIde(app, line.FileName, BeforeShow);
}
