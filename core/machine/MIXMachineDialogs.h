#pragma once
#include <cstdint>
#include <string>

// The answer to the HLT dialog: Stop ends the program, Break pauses it after
// the HLT, Continue lets the Run or Step that executed the HLT go on.
enum TMIXHaltAnswer : std::uint8_t { haStop = 0, haBreak = 1, haContinue = 2 };

// The three points where the machine reaches a person. Each call is modal: it
// returns only when the person has answered, and the machine's step goes on
// with that answer. The shell answers with message boxes and the HLT window,
// tests and vortik-run from a script. The machine keeps the time a dialog is
// open out of its elapsed time (the HLT dialog only while IncludeHLTTime is off).
class TMIXMachineDialogs {
public:
    virtual ~TMIXMachineDialogs() = default;

    // The cell at Address, where the location counter stands, holds no
    // assembled instruction. Question is the text to show with Yes and No
    // buttons (confirmation icon); true (Yes) executes the cell, false stops.
    virtual bool ConfirmNonASM(int Address, const std::string& Question) = 0;

    // After a step the location counter (value Address) names no memory cell;
    // the machine has ended. Message is the text to show with an OK button
    // (error icon).
    virtual void InvalidLocation(int Address, const std::string& Message) = 0;

    // The HLT dialog, shown after the machine's OnHalt has let the views
    // refresh. Address is the HLT instruction's cell.
    virtual TMIXHaltAnswer Halt(int Address) = 0;
};
