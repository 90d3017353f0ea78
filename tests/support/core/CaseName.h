#pragma once
// Names for the cases of a parameterised test: readable words, the same on
// every run, taken from what the case's printer (PrintTo or operator<<) says.
// gtest and ctest show them, so that one case can be run by its name
// (`ctest -R 'Instructions.*SUB_of_minus0'`) and no name holds raw bytes.
#include <gtest/gtest.h>
#include <set>
#include <string>

// "SUB of -0 from +0" as "SUB_of_minus0_from_plus0": letters and digits kept,
// signs spelled out, any other run of characters one underscore; "empty" for
// nothing, at most 64 characters.
std::string CaseWords(const std::string& Text);

// The name generator of INSTANTIATE_TEST_SUITE_P. A name that comes twice in
// one instantiation gets "_2", "_3" and so on.
struct TCaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& Info) const
    {
        // gtest names one instantiation's cases in order, from index 0.
        static std::set<std::string> taken;
        if (Info.index == 0)
            taken.clear();
        return Unique(CaseWords(testing::PrintToString(Info.param)), taken);
    }
    static std::string Unique(const std::string& Name, std::set<std::string>& Taken);
};
