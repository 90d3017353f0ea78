#pragma once
// The program's start, in its fixed order: the application's title, the splash thread, the main window,
// the devices, CPU and memory windows, then the message loop until the main window has closed.
#include <QString>
#include <memory>

class TApplication;
class TfrmMain;

// The four long-lived windows: the main window first, then the devices, CPU and memory windows, which
// it owns. Each restores its placement as it is created; none is shown yet.
std::unique_ptr<TfrmMain> CreateIdeWindows();

// Runs the IDE on the application object: FileName, when not empty, is opened at start in place of the
// most recent file. Returns the exit status. The splash never outlives the start-up: it goes when the
// start-up fails, and at the latest when the main window closes.
int RunIde(TApplication& App, const QString& FileName);

// With this variable set in the environment, the program writes one line to standard output as soon as
// the main window has been shown and the main loop falls idle, "shown rss-kb=N" (its resident memory
// then), and quits without saving the settings: the start-up benchmark's stopwatch. A message box that
// the start-up opens is written as "box TITLE: TEXT" and answered with Escape first.
inline constexpr const char* StartupProbeVariable = "VORTIK_STARTUP_PROBE";
