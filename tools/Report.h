#pragma once
#include <string>
#include <vector>

#include "tools/Verdict.h"

// The verdicts of a whole pile for a gradebook or a CI job: one record per
// source with file, verdict, line, message, instructions, cycles, seconds.
// JSON is an array of objects, so the reports of a pile split across
// machines join with `jq -s add`; CSV (RFC 4180, CR LF) has a header row.
enum TReportFormat { rfNone, rfJSON, rfCSV };

// By the file's extension, ".json" or ".csv" in any case; rfNone otherwise.
TReportFormat ReportFormatOf(const std::string& path);

struct TReportRow {
    std::string File;
    TVerdict Verdict;
};

std::string ReportText(TReportFormat format, const std::vector<TReportRow>& rows);

// Text as UTF-8: kept when it is UTF-8 already (a file name), else each
// byte as the Latin-1 character of its code (the 8-bit text of a source).
std::string Utf8Text(const std::string& text);
