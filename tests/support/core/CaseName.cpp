/*
 * Reduces text to a short name in one pass over its characters, and makes a name unique by
 * numbering it from 2 up against a set the caller keeps.
 */
#include "tests/support/core/CaseName.h"
#include <cctype>

std::string CaseWords(const std::string& Text)
{
    constexpr size_t MaxLength = 64;
    std::string words;
    bool gap = false; // a run of other characters since the last word
    const auto add = [&](const std::string& piece) {
        if (gap && !words.empty())
            words += '_';
        gap = false;
        words += piece;
    };
    // A gap is only noted, and written when a word follows. "A-1" has none, so the sign brings its
    // own underscore: "A_minus1".
    for (const char c : Text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            add(std::string(1, c));
        else if (c == '+' || c == '-')
            add(std::string(gap || words.empty() ? "" : "_") + (c == '+' ? "plus" : "minus"));
        else
            gap = true;
        if (words.size() >= MaxLength)
            break;
    }
    words.resize(std::min(words.size(), MaxLength));
    while (!words.empty() && words.back() == '_')
        words.pop_back();
    return words.empty() ? "empty" : words;
}

std::string TCaseName::Unique(const std::string& Name, std::set<std::string>& Taken)
{
    std::string unique = Name;
    // The insertion both tests the name and reserves it.
    for (int n = 2; !Taken.insert(unique).second; ++n)
        unique = Name + "_" + std::to_string(n);
    return unique;
}
