#pragma once
#include <QString>

// Small programs the Run tests of several windows share.
namespace RunPrograms {

// Two HLTs: the HLT dialog comes twice, with A at 1 and then 2.
inline const QString TwoHalts = " ORIG 100\n"    // 1
                                "START ENTA 1\n" // 2: 100
                                " HLT\n"         // 3: 101
                                " ENTA 2\n"      // 4: 102
                                " HLT\n"         // 5: 103
                                " END START";    // 6

// Never ends: only Break stops it.
inline const QString Forever = " ORIG 100\nSTART INCA 1\n JMP START\n END START";

} // namespace RunPrograms
