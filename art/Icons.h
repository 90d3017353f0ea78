#pragma once
// The program's glyphs. Each is painted as vector shapes at whatever size and device pixel ratio is asked,
// so QIcon::pixmap(16, 2.0) is as sharp as QIcon::pixmap(32); each also has a greyed image for the Disabled
// mode, which toolbars and buttons show for a disabled command. An index out of range gives a null QIcon.
// The fixed-size pictures (hourglass, splash banner, product name) are in Pictures.h, included here.

#include <QIcon>

#include "art/Pictures.h"

namespace VortikIcons {

constexpr int MainGlyphCount = 24;
constexpr int DeviceGlyphCount = 12;

// The main window's image list: actions, menus, page tabs and the listing's gutter marks.
enum TMainGlyph : int {
    mgCopy = 0,             // two sheets, one over the other
    mgCut = 1,              // scissors
    mgPaste = 2,            // a clipboard with a sheet
    mgNew = 3,              // a blank sheet with a sparkle
    mgOpen = 4,             // an open folder
    mgSave = 5,             // a floppy disk
    mgUndo = 6,             // an arrow curving back to the left
    mgAssemble = 7,         // a source sheet with a cog
    mgRun = 8,              // a green play triangle
    mgStep = 9,             // a play triangle against a bar: one step forward
    mgBreakpoint = 10,      // a listing with a stop sign (Toggle Breakpoint)
    mgCpu = 11,             // a chip
    mgDevices = 12,         // a printer fed with a punched card
    mgMemory = 13,          // a table of memory cells, one row selected
    mgEditorTab = 14,       // a sheet and a pencil
    mgDebuggerTab = 15,     // a bug
    mgErrors = 16,          // a message list with a red badge
    mgBreakpointMark = 17,  // a red octagonal stop sign (the listing's gutter)
    mgCurrentLineMark = 18, // a green arrow pointing right (the listing's gutter)
    mgGoToAddress = 19,     // an arrow pointing at a memory cell
    mgGoToSourceLine = 20,  // an arrow pointing at a line of source
    mgStepBack = 21,        // a bar, then a blue triangle pointing back: one step back
    mgRunBackward = 22,     // two blue triangles pointing back: run backward
    mgBreakpoints = 23      // a list of stops (the Breakpoints window)
};

// The devices window's image list.
enum TDeviceGlyph : int {
    dgCardReader = 0,  // a deck of punched cards
    dgCardPunch = 1,   // a punch coming down on a card
    dgLinePrinter = 2, // a printer with fan-fold paper
    dgTypewriter = 3,  // a typewriter with a sheet in it
    dgPaperTape = 4,   // paper tape running off its reel
    dgBusy = 5,        // a red prohibition sign: the device is busy
    dgOpen = 6,        // the main window's glyphs from here on
    dgSave = 7,
    dgCut = 8,
    dgCopy = 9,
    dgPaste = 10,
    dgUndo = 11
};

QIcon MainGlyph(int index);
QIcon DeviceGlyph(int index);

// The two-image glyphs of the flat buttons of the CPU and memory windows: the icon's Normal mode is the
// button's usual image, its Disabled mode the greyed second image.
QIcon EditWordGlyph();   // the edit button (CPU and memory windows): a word's fields under a magnifying glass
QIcon CountsInfoGlyph(); // the memory window's counts button: a blue disc with a white "i"

// The source editor's gutter marks for a line the assembler reported on.
QIcon ErrorMarkGlyph();   // a red disc with a white cross
QIcon WarningMarkGlyph(); // an amber triangle with an exclamation mark

// The program's icon (32 x 32 by design; a simpler form below 24 pixels): a blue tile with the word MIX.
QIcon AppIcon();

} // namespace VortikIcons
