/*
 * Converts between MIX words and their text, and turns a raised EMIXRTError into its message. W
 * tells the two forms apart by counting the parts between blanks, six or one, and builds the word
 * through TMIXWord.
 */
#include "support/core/Words.h"
#include "model/MIXExceptions.h"
#include <sstream>
#include <stdexcept>
#include <vector>

std::uint32_t W(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string part; in >> part;)
        parts.push_back(part);
    TMIXWord word;
    if (parts.size() == 6) {
        if (parts[0] != "+" && parts[0] != "-")
            throw std::invalid_argument("bad sign in " + text);
        for (int b = 1; b <= 5; ++b)
            word.SetField(b, b, std::stoi(parts[static_cast<size_t>(b)]));
        word.SetField(0, 0, parts[0] == "-" ? -1 : 1);
    } else if (parts.size() == 1) {
        word.SetValue(std::stoll(parts[0]));
        // "-0" parses to plain 0, so the minus has to be put back from the text.
        if (parts[0][0] == '-')
            word.SetField(0, 0, -1);
    } else {
        throw std::invalid_argument("bad word " + text);
    }
    return word.Bits();
}

TMIXWord WordOf(const std::string& text)
{
    TMIXWord word;
    word.SetBits(W(text));
    return word;
}

std::string Text(std::uint32_t bits)
{
    std::string text = (bits & TMIXWord::SignBit) ? "-" : "+";
    // Five bytes of six bits, highest first: bits of 66 end in "1 2", as 66 >> 6 is 1 and 66 & 63
    // is 2.
    for (int shift = 24; shift >= 0; shift -= 6)
        text += " " + std::to_string((bits >> shift) & 63);
    return text;
}

std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EMIXRTError& error) {
        return error.what();
    }
    return NoError;
}
