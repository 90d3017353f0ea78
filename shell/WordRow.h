#pragma once
// How the views put MIX words into grids, and the start-up choice of the highlight colours.
#include "model/Globals.h"

#include <QColor>

class TSortGrid;
class TMIXWord;

// Writes "-" into cell (Col, Row) when the word's sign is minus (-0 included), else "+";
// then bytes 1 to 5 as decimal numbers 0 to 63 into cells Col + 1 to Col + 5.
void ShowWordInRow(TSortGrid* Grid, int Col, int Row, const TMIXWord& Word);

// True when a display of that colour depth works through a colour table (256 colours or fewer).
bool IsPaletteDepth(int Depth);

// Switches the three highlight colours to their palette values on a palette display. Run
// once at start-up, before any window exists; Depth is the display's colour depth
// (QPixmap::defaultDepth() unless a test says otherwise).
void ChooseHighlightColors(int Depth);
void ChooseHighlightColors();

// A highlight colour as the grids paint it.
inline QColor ToQColor(TMIXColor Color)
{
    return QColor(int(Color >> 16) & 0xFF, int(Color >> 8) & 0xFF, int(Color) & 0xFF);
}
