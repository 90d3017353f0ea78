#pragma once
// The main window's glyphs, each painted in the 16 x 16 design space of ArtKit.

class QPainter;

namespace MainGlyphs {

void Copy(QPainter& p);
void Cut(QPainter& p);
void Paste(QPainter& p);
void New(QPainter& p);
void Open(QPainter& p);
void Save(QPainter& p);
void Undo(QPainter& p);
void Assemble(QPainter& p);
void Run(QPainter& p);
void Step(QPainter& p);
void ToggleBreakpoint(QPainter& p);
void Cpu(QPainter& p);
void Devices(QPainter& p);
void Memory(QPainter& p);
void EditorTab(QPainter& p);
void DebuggerTab(QPainter& p);
void Errors(QPainter& p);
void StopSign(QPainter& p);
void CurrentLineArrow(QPainter& p);
void GoToAddress(QPainter& p);
void GoToSourceLine(QPainter& p);
void StepBack(QPainter& p);
void RunBackward(QPainter& p);
void Breakpoints(QPainter& p);

} // namespace MainGlyphs
