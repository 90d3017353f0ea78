#pragma once
// The devices window's own glyphs and those of the CPU and memory windows' buttons, in the 16 x 16 design
// space of ArtKit. The devices window's edit and file glyphs are the main window's (MainGlyphs).

class QPainter;

namespace DeviceGlyphs {

void CardReader(QPainter& p);
void CardPunch(QPainter& p);
void LinePrinter(QPainter& p);
void Typewriter(QPainter& p);
void PaperTape(QPainter& p);
void Busy(QPainter& p);
void EditWord(QPainter& p);
void CountsInfo(QPainter& p);

} // namespace DeviceGlyphs
