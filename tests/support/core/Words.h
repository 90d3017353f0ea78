#pragma once
// Helpers the core tests share: words written as text, and the message of
// an error. Standard C++ only, linked into vortik_core_tests.
#include "model/MIXWord.h"
#include <cstdint>
#include <functional>
#include <string>

// A word from text: a signed value ("-0", "+12977700", "17") or a sign and
// five bytes ("- 1 2 3 4 5"). Anything else is a mistake in the test and
// raises std::invalid_argument.
std::uint32_t W(const std::string& text);
// The same word as a TMIXWord (with no OnChange handler).
TMIXWord WordOf(const std::string& text);

// A word as "- 1 2 3 4 5", the form failures are easiest to read in.
std::string Text(std::uint32_t bits);
inline std::string Text(const TMIXWord& word) { return Text(word.Bits()); }
// The word given in either form, as Text shows it.
inline std::string Norm(const std::string& text) { return Text(W(text)); }

// What ErrorOf answers for an action that raises nothing.
inline const std::string NoError = "(no error)";
// The message of the EMIXRTError the action raises, or NoError.
std::string ErrorOf(const std::function<void()>& action);
