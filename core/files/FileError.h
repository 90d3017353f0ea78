#pragma once
#include <stdexcept>
#include <string>

// A file that could not be read or written. The message is the reason alone,
// as a person reads it ("No space left on device"); whoever shows it names
// the file.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The system's text for an errno value; never "Unknown error" for 0.
    static EFileError FromErrno(int Error);
};
