#pragma once
#include "app/Options.h"
#include <QFont>
#include <QString>

// The fixed-pitch font the windows are laid out in and the settings name by
// default (DefaultFixedFontName) at 13 pixels. A machine without it shows
// another fixed-pitch font, never a proportional one.

inline QFont DefaultFixedFont()
{
    QFont font(DefaultFixedFontName);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}
