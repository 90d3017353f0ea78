#pragma once
#include <QFont>
#include <QString>

// The fixed-pitch font the windows are laid out in and the settings name by
// default: Courier New at 13 pixels. A machine without it shows another
// fixed-pitch font, never a proportional one.
inline const QString DefaultFixedFontName = QStringLiteral("Courier New");

inline QFont DefaultFixedFont()
{
    QFont font(DefaultFixedFontName);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}
