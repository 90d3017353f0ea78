#pragma once
// The IDE as the program starts it (CreateIdeWindows): the main window, then the devices, CPU and memory
// windows, which it owns; the main window shown, which reads the settings, and active. Closed as the
// person closes it, it writes them; several IDEs one after another on one TTempSettings are restarts
// of the program. Errors that reach the application's error box are recorded instead of shown.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class TSortGrid;
class TfrmCPU;
class TfrmDevices;
class TfrmMain;
class TfrmMemory;
class TfrmOptions;

// The program most main-window tests run: a comment, then a loop that runs
// three times and halts.
inline const QString Countdown = "* COUNT DOWN\n" // 1
                                 " ORIG 100\n"    // 2
                                 "START ENT1 3\n" // 3: 100, once
                                 "LOOP DEC1 1\n"  // 4: 101, three times
                                 " J1P LOOP\n"    // 5: 102, three times
                                 " HLT\n"         // 6: 103, once
                                 " END START";    // 7

class TIde {
public:
    // StartupFile: as `vortik FILE` gives it. BeforeShow runs between creation and the first showing.
    explicit TIde(const QString& StartupFile = QString(), const std::function<void(TIde&)>& BeforeShow = {});
    ~TIde();
    TIde(const TIde&) = delete;
    TIde& operator=(const TIde&) = delete;

    // Closes the main window as its close box would; the settings and placements are written. The
    // windows are destroyed, as at the end of the program, so the recent files list saves itself too.
    void Close();
    // Opens the Options dialog from the View menu's command, lets Answer work it as a person would, and
    // returns once it has closed.
    void Options(const std::function<void(TfrmOptions*)>& Answer);

    // The application falls idle: enabling, ticks, title and status bar.
    void Idle() const;
    // Whether the action is enabled once the idle updates have run.
    bool Enabled(QAction* Action) const;
    // A key pressed where the focus is, as a person would; shortcuts act.
    void Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) const;
    // Text typed into the editor at the caret, "\n" as Enter.
    void Type(const QString& Text) const;
    // The editor's whole text replaced, as a file would load it.
    void SetSource(const QString& Text) const;
    // The source set and F6 pressed; true when the program is in the listing.
    bool Assemble(const QString& Text) const;
    TSortGrid* Grid() const;
    QString Panel(int Index) const;
    QPoint CellCentre(int Col, int Row) const;
    // Presses F9 or F7 after the idle update.
    void Run() const;
    void Step() const;

    std::unique_ptr<TfrmMain> Main;
    TfrmDevices* Devices = nullptr;
    TfrmCPU* CPU = nullptr;
    TfrmMemory* Memory = nullptr;
    // Messages the application's error box showed, oldest first.
    QStringList Errors;
};
