#pragma once
// Runs of the IDE on one settings folder, as the program starts and ends them: the windows created in
// the start-up order and the main window shown (which reads the settings), then closed as the person
// closes it (which writes them). Several runs in a row on one TTempSettings are restarts of the program.
// Errors that reach the application's error box are recorded instead of shown.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TfrmCPU;
class TfrmDevices;
class TfrmMain;
class TfrmMemory;
class TfrmOptions;

class TIdeRun {
public:
    // StartupFile: as `vortik FILE` gives it. BeforeShow runs between creation and the first showing.
    explicit TIdeRun(const QString& StartupFile = QString(), const std::function<void(TIdeRun&)>& BeforeShow = {});
    ~TIdeRun();
    TIdeRun(const TIdeRun&) = delete;
    TIdeRun& operator=(const TIdeRun&) = delete;

    // Closes the main window as its close box would; the settings and placements are written. The
    // windows are destroyed, as at the end of the program, so the recent files list saves itself too.
    void Close();

    // Opens the Options dialog from the View menu's command, lets Answer work it as a person would, and
    // returns once it has closed.
    void Options(const std::function<void(TfrmOptions*)>& Answer);

    std::unique_ptr<TfrmMain> Main;
    TfrmDevices* Devices = nullptr;
    TfrmCPU* CPU = nullptr;
    TfrmMemory* Memory = nullptr;
    QStringList Errors;
};

// Runs Then once a modal window of type T is up: polls, as a person's eyes would.
void WhenModalShows(const char* ClassName, const std::function<void(QWidget*)>& Then);
