// Vortik's entry point: the application object with its title, then the main
// window and the three tool windows in that order, then the message loop.
#include "app/Application.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/WordRow.h"
#include <memory>

int main(int argc, char** argv)
{
    // The program takes no arguments; Qt's own options still work.
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vortik"));
    TApplication::setApplicationName(QStringLiteral("Vortik"));
    TApplication::setOrganizationName(QStringLiteral("Corvane"));
    ChooseHighlightColors();

    // The main window comes first and owns the tool windows; all four exist
    // before it is first shown, which wires the machine to them.
    auto frmMain = std::make_unique<TfrmMain>();
    auto* frmDevices = new TfrmDevices(frmMain.get());
    auto* frmCPU = new TfrmCPU(frmMain.get());
    auto* frmMemory = new TfrmMemory(frmMain.get());
    frmMain->SetViews(frmDevices, frmCPU, frmMemory);
    frmMain->show();
    return app.exec();
}
