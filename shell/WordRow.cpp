/*
 * Spreads a MIX word over six grid cells and picks the highlight colours by display depth.
 */
#include "shell/WordRow.h"

#include "controls/SortGrid.h"
#include "model/MIXWord.h"

#include <QPixmap>

void ShowWordInRow(TSortGrid* Grid, int Col, int Row, const TMIXWord& Word)
{
    if (!Grid)
        return;
    static const QString plus = QStringLiteral("+"), minus = QStringLiteral("-");
    Grid->SetCells(Col, Row, Word.IsNegative() ? minus : plus);
    const std::uint32_t bits = Word.Bits();
    // Byte 1 is the highest: i = 1 shifts by 24 bits, i = 5 by 0, and 63 keeps the six bits of one
    // byte.
    for (int i = 1; i <= 5; ++i)
        Grid->SetCells(Col + i, Row, QString::number((bits >> (6 * (5 - i))) & 63));
}

bool IsPaletteDepth(int Depth) { return Depth > 0 && Depth <= 8; }

void ChooseHighlightColors(int Depth)
{
    if (IsPaletteDepth(Depth))
        UsePaletteColors();
}

void ChooseHighlightColors() { ChooseHighlightColors(QPixmap::defaultDepth()); }
