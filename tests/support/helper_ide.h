#pragma once
// The IDE as the program starts it, for the tests of the main window: the main
// window, then the devices, CPU and memory windows, all four wired together
// when the main window is first shown; settings in a private folder; errors
// that reach the application's error box are recorded instead of shown.
#include "tests/support/helper_settings.h"
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class TSortGrid;
class TfrmCPU;
class TfrmDevices;
class TfrmMain;
class TfrmMemory;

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
    TIde();
    ~TIde();
    TIde(const TIde&) = delete;
    TIde& operator=(const TIde&) = delete;

    TfrmMain* Main;
    TfrmDevices* Devices;
    TfrmCPU* CPU;
    TfrmMemory* Memory;
    // Messages the application's error box showed, oldest first.
    QStringList Errors;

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

private:
    TTempSettings FSettings;
};
