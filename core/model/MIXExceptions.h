#pragma once
#include <stdexcept>
#include <string>

// Every error of the data model, the machine, the devices and the character
// set conversion, also when the assembler runs those operations.
class EMIXRTError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Errors the assembler itself finds in the source; nothing else raises it.
class EMIXCompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
