#pragma once
// The quoting of the data formats the reports are written in, for text that
// is UTF-8 already: the execution profile and the runner's verdicts share it.
#include <string>
#include <string_view>
#include <vector>

// A CSV record (RFC 4180) with the CR LF line end the format prescribes. A
// field is quoted when it holds a comma, a quote, a control character (a
// line end among them) or a blank at either end (which some readers would
// trim), its quotes doubled.
std::string CSVRecord(const std::vector<std::string>& fields);

// A JSON string with its quotes: quotes, backslashes and control characters
// escaped.
std::string JSONString(std::string_view utf8);
