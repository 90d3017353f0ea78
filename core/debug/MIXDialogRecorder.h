#pragma once
#include "machine/MIXMachineDialogs.h"
#include <cstdint>
#include <vector>

class TMIXMachine;

// Stands between the machine and the person's dialogs: records each answer
// to the HLT dialog and the unassembled-cell question by the instruction
// count at which it was asked, and while replaying gives the recorded
// answer without asking, so a replay takes the path the run took.
class TMIXDialogRecorder : public TMIXMachineDialogs {
public:
    explicit TMIXDialogRecorder(const TMIXMachine& machine) : FMachine(machine) { }

    TMIXMachineDialogs* Live() const { return FLive; }
    void SetLive(TMIXMachineDialogs* dialogs) { FLive = dialogs; }
    bool Replaying() const { return FReplaying; }
    void SetReplaying(bool on) { FReplaying = on; }
    // Forgets the answers given at count or later: the run goes on live from there.
    void DropFrom(std::int64_t count);
    void Clear() { FAnswers.clear(); }
    // Whether the last answer, given at the machine's present count, paused
    // the run (HLT Break, a declined cell).
    bool PausedNow() const;

    bool ConfirmNonASM(int Address, const std::string& Question) override;
    void InvalidLocation(int Address, const std::string& Message) override;
    TMIXHaltAnswer Halt(int Address) override;

private:
    enum TKind : std::uint8_t { kConfirm, kHalt };
    struct TAnswer {
        std::int64_t Count;
        TKind Kind;
        std::uint8_t Value; // bool for kConfirm, TMIXHaltAnswer for kHalt
    };
    // The recorded answer at the present count, or nullptr.
    const TAnswer* Recorded(TKind kind) const;
    void Record(TKind kind, std::uint8_t value);

    const TMIXMachine& FMachine;
    TMIXMachineDialogs* FLive = nullptr;
    bool FReplaying = false;
    std::vector<TAnswer> FAnswers; // by count, in the order given
};
