#pragma once
// Number texts shared by the numeric edit box and the grid's sorting: one parser and
// one writer, so a number typed, sorted or shown reads the same everywhere.
#include <QString>

// Converts a decimal number text ("12", "-3.5", " 1e3 ", ".5"); surrounding blanks are
// allowed, anything else (empty, "-", ".", "inf", "0x10", "1,5") fails and leaves Value alone.
bool TryTextToFloat(const QString& Text, double& Value);

// The general number form: up to 15 significant digits, no trailing zeros, a decimal
// point only when needed; scientific ("1.5E20", "1E-6") when the integer part needs more
// than 15 digits or the magnitude is below 0.00001.
QString NumberText(double Value);

// Value as a 32-bit integer: halves go to the even neighbour when Round, else truncation
// toward zero; beyond the range the nearest limit.
int FloatToInt(double Value, bool Round);

// Converts a date, a time or both ("2024-03-01", "1/3/2024", "13:45", "2024-03-01 13:45:10")
// to a day count; false when the text is none of these.
bool TryTextToDateTime(const QString& Text, double& Value);
