/*
 * Moves records between MIX memory and a list of text lines, five characters to a word. Input,
 * Output and Control each demand a ready device, do their whole work at once and then set the busy
 * count, which Tick or Advance brings down to zero. Input units also keep the lines they have read
 * in FUndoBuffer, and Rewind, ResetData and Restore use it to rebuild the medium.
 */
#include "devices/MIXDevice.h"

#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXMemory.h"
#include "model/MIXWord.h"
#include <algorithm>
#include <vector>

const char* const TMIXDevice::FormFeedLine = "{{{{{{{{{{ <Form Feed> }}}}}}}}}}";

namespace {

// Words per record, by unit 16 to 20.
constexpr int BlockSizes[MIXUnitCount] = {16, 16, 24, 14, 14};

bool IsValidUnit(int unit) { return unit >= TMIXDevice::FirstUnit && unit <= TMIXDevice::LastUnit; }

bool IsInputUnit(int unit) { return unit == 16 || unit == 19 || unit == 20; }

[[noreturn]] void Fail(const std::string& message) { throw EMIXRTError(message); }

} // namespace

TMIXDevice::TMIXDevice(TMIXMemory& memory, int unitNumber) : FMemory(memory), FUnitNumber(unitNumber), FBlockSize(0)
{
    if (!IsValidUnit(unitNumber))
        Fail(std::to_string(unitNumber) + " is not a valid MIX device");
    FBlockSize = BlockSizes[unitNumber - FirstUnit];
    // Having this buffer is what makes a unit an input unit: IsInput tests the pointer, not the
    // unit number.
    if (IsInputUnit(unitNumber))
        FUndoBuffer = std::make_unique<TMIXStringList>();
}

void TMIXDevice::Init()
{
    FBusyCount = 0;
    FLockedAddress = -1;
    FBlankReads = 0;
}

void TMIXDevice::Validate() const
{
    // Runs for every JBUS and JRED: the message is built only when it fails.
    if (!IsValidUnit(FUnitNumber)) [[unlikely]]
        Fail("Device " + std::to_string(FUnitNumber) + " is not implemented in this release");
    if (FData == nullptr) [[unlikely]]
        Fail("Data object not set for device " + std::to_string(FUnitNumber));
}

void TMIXDevice::Unlock()
{
    // The address must be used before it is cleared, since it tells which block to release.
    FMemory.SetLockedState(FLockedAddress, FBlockSize, -1);
    FLockedAddress = -1;
}

void TMIXDevice::StartOperation(int address)
{
    // Called once the transfer is done, so an exception raised earlier leaves the device ready and
    // no block locked by it. A printer record locks 24 words and keeps the unit busy for 24 ticks.
    FMemory.SetLockedState(address, FBlockSize, FUnitNumber);
    FLockedAddress = address;
    FBusyCount = FBlockSize;
}

void TMIXDevice::CheckLineLimit() const
{
    // The line that would pass the limit is refused whole and the device stays
    // ready: what is on the medium stays, and the failing OUT can be retried
    // once the medium has room.
    if (FLineLimit > 0 && FData->Count() >= FLineLimit) [[unlikely]]
        Fail("Device " + std::to_string(FUnitNumber) + " reached its output limit of " + std::to_string(FLineLimit) +
            " lines");
}

void TMIXDevice::Input(int address)
{
    // IsReady also raises when no medium is attached, so FData can be used without a null test
    // from here on.
    if (!IsReady())
        Fail("Internal Error: Device Input called before device was ready");
    if (!IsInput())
        Fail("Attempting to get input from an output-only device: " + std::to_string(FUnitNumber));

    std::string line;
    if (FData->Count() > 0) {
        line = FData->Line(0);
        FData->RemoveFirst();
        // The line is kept as it was read, before PrepareLine changes it, so a rewind restores the
        // original text.
        FUndoBuffer->Append(line);
    } else {
        ++FBlankReads;
    }
    // The whole line is checked, even beyond the record; it has left the
    // medium already, so a rewind still brings it back.
    line = PrepareLine(line, MIXTabWidth);
    // Pads a short line with blanks and cuts a long one, so that the loop below finds five
    // characters for every word: 80 for the card reader, 70 for units 19 and 20.
    line.resize(static_cast<size_t>(FBlockSize) * 5, ' ');

    for (int i = 0; i < FBlockSize; ++i) {
        std::uint32_t value = 0;
        // The first character ends up in the highest six bits. Codes 1, 2, 3, 4, 5 give 1, 66,
        // 4227, 270532 and finally 17314053.
        for (int k = 0; k < 5; ++k)
            value = value * 64 + static_cast<std::uint32_t>(MIXCharCode(line[static_cast<size_t>(5 * i + k)]));
        FMemory.StoreBits(address + i, value);
    }
    StartOperation(address);
}

void TMIXDevice::Output(int address)
{
    if (!IsReady())
        Fail("Internal Error: Device Output called before device was ready");
    if (IsInput())
        Fail("Attempting to output to an input-only device: " + std::to_string(FUnitNumber));
    CheckLineLimit();

    std::string line(static_cast<size_t>(FBlockSize) * 5, ' ');
    for (int i = 0; i < FBlockSize; ++i) {
        // The sign has no place in the text: a word and its negative print the same five
        // characters.
        std::uint32_t value = FMemory.ReadBits(address + i) & TMIXWord::MagnitudeMask;
        // Filled from the right, because the lowest six bits hold the word's last character.
        for (int k = 4; k >= 0; --k) {
            // Six bits always name a character: no range check per character.
            line[static_cast<size_t>(5 * i + k)] = MIXCharacters[value & 63];
            value >>= 6;
        }
    }
    FData->Append(line);
    StartOperation(address);
}

void TMIXDevice::Control(int m)
{
    if (!IsReady())
        Fail("Internal Error: Device IOC called before device was ready");
    // Unit 18 is the only output unit that accepts IOC. Its form feed takes up a line of the
    // medium, so it falls under the same limit as a printed record.
    if (m == 0 && FUnitNumber == 18) {
        CheckLineLimit();
        FData->Append(FormFeedLine);
    } else if (m == 0 && IsInput()) {
        Rewind();
    } else {
        Fail("IOC command " + std::to_string(m) + " not supported for device " + std::to_string(FUnitNumber));
    }
    // An IOC keeps the unit busy but locks no block, so FLockedAddress stays -1 and Tick has
    // nothing to release.
    FBusyCount = FBlockSize;
}

void TMIXDevice::Rewind()
{
    if (!FUndoBuffer)
        Fail("Internal Error: Attempt to undo device input with no undo buffer");
    Validate();
    // The read lines go first to restore the reading order: with a and b read and c still waiting,
    // the medium becomes a, b, c.
    std::vector<std::string> lines = FUndoBuffer->Lines();
    for (int i = 0; i < FData->Count(); ++i)
        lines.push_back(FData->Line(i));
    FData->Assign(lines);
    FUndoBuffer->Clear();
}

bool TMIXDevice::HasUndo() const { return FData != nullptr && FUndoBuffer && FUndoBuffer->Count() > 0; }

void TMIXDevice::ResetData()
{
    // Nothing to reset on a medium that was never attached.
    if (FData == nullptr)
        return;
    if (IsInput()) {
        // With nothing read the medium is already whole and is left untouched.
        if (HasUndo())
            Rewind();
    } else {
        FData->Clear();
    }
}

TMIXDeviceState TMIXDevice::State() const
{
    // Only counts are stored, not the lines themselves; Restore depends on the lines still being
    // in the buffer and the medium.
    return {
        FBusyCount, FLockedAddress, FBlankReads, FUndoBuffer ? FUndoBuffer->Count() : 0, FData ? FData->Count() : 0};
}

void TMIXDevice::Restore(const TMIXDeviceState& state)
{
    FBusyCount = state.BusyCount;
    FLockedAddress = state.LockedAddress;
    FBlankReads = state.BlankReads;
    // The counters are restored even without a medium; only the lines need one.
    if (!FData)
        return;
    if (FUndoBuffer) {
        // All the lines in reading order, split again where the state stood.
        std::vector<std::string> lines = FUndoBuffer->Lines();
        for (int i = 0; i < FData->Count(); ++i)
            lines.push_back(FData->Line(i));
        // With 5 lines read, 3 waiting and a state of 2 read, the 8 lines split into 2 for the
        // buffer and 6 for the medium. If fewer lines exist than the state had read, all of them
        // count as read.
        const auto read = lines.begin() + std::min<std::ptrdiff_t>(state.LinesRead, std::ssize(lines));
        // The split already stands where the state had it, so neither list is rewritten.
        if (read - lines.begin() == FUndoBuffer->Count())
            return;
        FUndoBuffer->Assign(std::vector<std::string>(lines.begin(), read));
        FData->Assign(std::vector<std::string>(read, lines.end()));
    } else if (FData->Count() > state.MediumLines) {
        // Keeps the first MediumLines lines: a medium of 7 restored to a state of 4 loses its last
        // 3. A medium that is now shorter than the state is left as it is.
        std::vector<std::string> lines;
        for (int i = 0; i < state.MediumLines; ++i)
            lines.push_back(FData->Line(i));
        FData->Assign(lines);
    }
}
