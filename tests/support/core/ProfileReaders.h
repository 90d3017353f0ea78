#pragma once
// Strict readers of the profile's CSV and JSON, written here from the
// formats' rules and not from the writer, so that a profile parsed back
// proves the writer's quoting and escaping. Each raises std::runtime_error
// naming the first thing that breaks the format. Standard C++ only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// CSV records as RFC 4180 has them: CR LF after every record, fields in
// double quotes where they hold commas, quotes or line ends, quotes doubled.
using TCSVRecords = std::vector<std::vector<std::string>>;
TCSVRecords ReadCSV(std::string_view text);

// A JSON value (RFC 8259). Strings come back as UTF-8; the text must be
// valid UTF-8 as a whole.
struct TJSONValue {
    enum TKind { jkNull, jkBool, jkNumber, jkString, jkArray, jkObject };
    TKind Kind = jkNull;
    bool Bool = false;
    std::string Number; // the number as written
    std::string String;
    std::vector<TJSONValue> Items;
    std::vector<std::pair<std::string, TJSONValue>> Members;

    bool IsNull() const { return Kind == jkNull; }
    // The member of an object; raises when there is none.
    const TJSONValue& operator[](const std::string& key) const;
    // A whole number; raises for anything else.
    std::int64_t Int() const;
    double Real() const;
};
TJSONValue ReadJSON(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
