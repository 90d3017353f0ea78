#pragma once
// The program's start, in its fixed order: the application's title, the splash thread, the main window,
// the devices, CPU and memory windows, then the message loop until the main window has closed.
#include <QString>
#include <functional>
#include <memory>

class TApplication;
class TfrmMain;

// The four long-lived windows: the main window first, then the devices, CPU and memory windows, which
// it owns. Each restores its placement as it is created; none is shown yet.
std::unique_ptr<TfrmMain> CreateIdeWindows();

// Runs the IDE on the application object: FileName, when not empty, is opened at start in place of the
// most recent file; BeforeShow, when given, gets the main window just before it is first shown (the
// start-up benchmark's stopwatch hangs there). Returns the exit status. The splash never outlives the
// start-up: it goes when the start-up fails, and at the latest when the main window closes.
int RunIde(TApplication& App, const QString& FileName, const std::function<void(TfrmMain&)>& BeforeShow = {});

// The whole program on its command line: help, version and usage errors answered without a display, then
// the application object and RunIde. Returns the exit status.
int RunProgram(int argc, char** argv, const std::function<void(TfrmMain&)>& BeforeShow = {});
