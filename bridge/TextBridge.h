#pragma once
#include <QString>
#include <string>
#include <string_view>

// The core's 8-bit text as Qt's text and back; the rules live in the core
// (model/MIXText.h), so the GUI and the headless runner agree on them.

// Latin-1, except that a character beyond Latin-1 that the core carries as
// its UTF-8 bytes (a character the person typed) is that character again.
QString ToQString(std::string_view text);
// One byte per Latin-1 character; a character beyond Latin-1 becomes its
// UTF-8 bytes, never '?', so it still fails the MIX character check.
std::string FromQString(const QString& text);
