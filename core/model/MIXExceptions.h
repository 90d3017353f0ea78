#pragma once
#include <stdexcept>
#include <string>

// The common base of the program's own errors: each carries one message a
// person can read. Catching it catches exactly the two classes below.
class EMIXError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every error of the data model, the machine, the devices and the character
// set conversion, also when the assembler runs those operations.
class EMIXRTError : public EMIXError {
public:
    using EMIXError::EMIXError;
};

// Errors the assembler itself finds in the source; nothing else raises it.
class EMIXCompileError : public EMIXError {
public:
    using EMIXError::EMIXError;
};
