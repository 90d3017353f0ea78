#pragma once
#include <stdexcept>
#include <string>

// A condition that does not parse: the message names what is wrong and where
// ("Unknown symbol "BUFF" at column 3"); Column is 1-based, one past the end
// for an error at the end of the text.
class EMIXExpressionError : public std::runtime_error {
public:
    EMIXExpressionError(const std::string& what, int column)
        : std::runtime_error(what + " at column " + std::to_string(column)), FColumn(column)
    { }
    int Column() const { return FColumn; }

private:
    int FColumn;
};
