#pragma once
// The source editor's gutter marks after an assembly, painted in the 16 x 16 design space of ArtKit.

class QPainter;

namespace MarkGlyphs {

void ErrorMark(QPainter& p);   // a red disc with a white cross
void WarningMark(QPainter& p); // an amber triangle with a dark exclamation mark

} // namespace MarkGlyphs
