#pragma once
#include <QMetaType>
#include <string>
#include <vector>

// The records a line control holds.
using TLines = std::vector<std::string>;
Q_DECLARE_METATYPE(TLines)

// The rows of a data-driven test of text typed into a line control and the
// records it makes (columns "text" and "lines"): a break after the last line
// makes no empty record, empty lines and blanks are kept.
void AddTextRecordRows();
