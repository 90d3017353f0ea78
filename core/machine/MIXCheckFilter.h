#pragma once
#include <cstdint>

// A comparison the run loop makes itself after each instruction, so that it
// calls the instruction check only when the check may stop the run: a
// register, or a cell's field, pass count or cycles, against a constant.
struct TMIXCheckFilter {
    enum TSource : std::uint8_t { fsRegister, fsCell, fsPasses, fsCycles };
    enum TRelation : std::uint8_t { frEqual, frNotEqual, frLess, frLessEqual, frGreater, frGreaterEqual };

    TSource Source = fsRegister;
    TRelation Relation = frEqual;
    std::uint8_t L = 0, R = 5; // fsCell: the field
    // fsRegister: 0 A, 1..6 I1..I6, 7 X, 8 J; else the cell's address, 0..3999.
    int Number = 0;
    std::int64_t Value = 0;

    bool Holds(std::int64_t v) const
    {
        switch (Relation) {
        case frEqual: return v == Value;
        case frNotEqual: return v != Value;
        case frLess: return v < Value;
        case frLessEqual: return v <= Value;
        case frGreater: return v > Value;
        default: return v >= Value;
        }
    }
};
