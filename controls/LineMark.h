#pragma once
#include <QString>

// What a tool said about one line of the text. An error outranks a warning
// when a line has both.
enum TLineMarkKind { lmNone = 0, lmWarning = 1, lmError = 2 };

struct TLineMark {
    int Line = -1; // counted from 0
    TLineMarkKind Kind = lmNone;
    QString Message; // the message alone, without "Error - (12): "

    bool operator==(const TLineMark&) const = default;
};
