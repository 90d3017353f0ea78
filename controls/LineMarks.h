#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// What the assembler said about one source line. An error outranks a warning
// when a line has both.
enum TLineMarkKind { lmNone = 0, lmWarning = 1, lmError = 2 };

struct TLineMark {
    int Line = -1; // counted from 0
    TLineMarkKind Kind = lmNone;
    QString Message; // the message alone, without "Error - (12): "

    bool operator==(const TLineMark&) const = default;
};

// The marks of the assembler's message lines: "Error - (12): {message}" and
// "Warning - (3):{message}" mark line 11 and line 2. Messages tied to no line
// ("Global") and lines of any other form give no mark; the order is kept.
QList<TLineMark> LineMarksOfMessages(const std::vector<std::string>& messages);
QList<TLineMark> LineMarksOfMessages(const QStringList& messages);
// The mark of one message line; Kind is lmNone when it marks no line.
TLineMark LineMarkOfMessage(const QString& message);
