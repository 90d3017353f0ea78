#pragma once
#include "controls/LineMark.h"
#include <QList>
#include <QStringList>
#include <string>
#include <vector>

// The marks of the assembler's message lines: "Error - (12): {message}" and
// "Warning - (3):{message}" mark line 11 and line 2. Messages tied to no line
// ("Global") and lines of any other form give no mark; the order is kept.
QList<TLineMark> LineMarksOfMessages(const std::vector<std::string>& messages);
QList<TLineMark> LineMarksOfMessages(const QStringList& messages);
// The mark of one message line; Kind is lmNone when it marks no line.
TLineMark LineMarkOfMessage(const QString& message);
