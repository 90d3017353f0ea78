#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/MIXLimits.h"
#include "model/MIXLineList.h"

class TMIXMemory;

// What a snapshot keeps of a device: its busy count and locked block, and
// where it stands in its medium (lines read since the last rewind, lines in
// the medium), so a restore can take back what it read and wrote since.
struct TMIXDeviceState {
    int BusyCount = 0;
    int LockedAddress = -1;
    std::int64_t BlankReads = 0;
    int LinesRead = 0;
    int MediumLines = 0;
    bool operator==(const TMIXDeviceState&) const = default;
};

// One MIX character device: card reader 16, card punch 17, line printer 18,
// typewriter 19 or paper tape 20. A transfer happens at once when IN or OUT
// executes; the device then stays busy for BlockSize ticks and keeps the
// memory block locked, so a program that touches its buffer too early fails.
class TMIXDevice {
public:
    static constexpr int FirstUnit = MIXFirstUnit;
    static constexpr int LastUnit = MIXLastUnit;
    // The line the printer appends for IOC 0 (the braces are literal).
    static const char* const FormFeedLine;

    // Raises "{n} is not a valid MIX device" for a unit outside 16 to 20.
    TMIXDevice(TMIXMemory& memory, int unitNumber);
    TMIXDevice(const TMIXDevice&) = delete;
    TMIXDevice& operator=(const TMIXDevice&) = delete;

    int UnitNumber() const { return FUnitNumber; }
    int BlockSize() const { return FBlockSize; }
    int BusyCount() const { return FBusyCount; }
    int LockedAddress() const { return FLockedAddress; }
    bool IsInput() const { return FUndoBuffer != nullptr; }
    // The medium: one line per record, owned by someone else; null until attached.
    TMIXLineList* Data() const { return FData; }
    void SetData(TMIXLineList* data) { FData = data; }
    // The lines read since the last rewind, in reading order; null for output units.
    const TMIXStringList* UndoBuffer() const { return FUndoBuffer.get(); }
    // Blank records an input unit read from its exhausted medium since the
    // last Init: what a headless run reports as read past the end.
    std::int64_t BlankReads() const { return FBlankReads; }
    // The most lines an output unit's medium may hold; 0, the default, sets
    // no limit. A program that prints forever would otherwise take all of
    // the memory of whoever keeps the lines.
    int LineLimit() const { return FLineLimit; }
    void SetLineLimit(int lines) { FLineLimit = lines > 0 ? lines : 0; }

    // Ready, nothing locked; the medium is left alone (the machine's reset
    // clears the memory locks itself).
    void Init();
    // True when not busy; raises when the device has no medium.
    bool IsReady() const
    {
        Validate();
        return FBusyCount == 0;
    }
    // One time unit passes; on becoming ready the locked block is released.
    void Tick()
    {
        if (FBusyCount > 0 && --FBusyCount == 0 && FLockedAddress >= 0)
            Unlock();
    }
    // ticks time units pass at once, as as many Ticks: ticks is at most
    // BusyCount when the device is busy (the run loop counts the ticks up to
    // the next device that becomes ready and gives them all at once).
    void Advance(int ticks)
    {
        if (FBusyCount > 0 && (FBusyCount -= ticks) == 0 && FLockedAddress >= 0)
            Unlock();
    }
    // IN: the next line of the medium (a blank record once it is exhausted)
    // into BlockSize words from address on.
    void Input(int address);
    // OUT: BlockSize words from address on as one new line of the medium.
    void Output(int address);
    // IOC with the effective address m: rewind an input unit or feed the
    // printer's form (m = 0 only).
    void Control(int m);
    // Puts the read lines back into an input medium, empties an output medium.
    void ResetData();

    // The device's state now, and back to it: an input unit puts the lines
    // it read since back in front of its medium (or reads again the ones a
    // rewind put back), an output unit drops the lines it wrote since. The
    // memory's locks are the memory's to restore.
    TMIXDeviceState State() const;
    void Restore(const TMIXDeviceState& state);

    // Raises when the unit is not implemented or the medium is not attached.
    void Validate() const;
    // Puts every line read since the last rewind back in front of the medium.
    void Rewind();
    bool HasUndo() const;

private:
    void StartOperation(int address);
    void Unlock();
    // Raises before a line is written to a medium that holds LineLimit lines.
    void CheckLineLimit() const;

    TMIXMemory& FMemory;
    int FUnitNumber;
    int FBlockSize;
    int FBusyCount = 0;
    int FLockedAddress = -1;
    int FLineLimit = 0;
    std::int64_t FBlankReads = 0;
    std::unique_ptr<TMIXStringList> FUndoBuffer;
    TMIXLineList* FData = nullptr;
};
