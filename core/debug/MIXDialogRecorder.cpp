/*
 * Sits between the machine and the live dialogs: a question goes through to FLive, and the answer
 * is stored in FAnswers under the machine's instruction count. While replaying, the answer is
 * looked up by count and kind instead, and nothing is asked or recorded. This works only if a
 * replay meets each question at the same count as the run did.
 */
#include "debug/MIXDialogRecorder.h"
#include "machine/MIXMachine.h"
#include <algorithm>

void TMIXDialogRecorder::DropFrom(std::int64_t count)
{
    std::erase_if(FAnswers, [count](const TAnswer& answer) { return answer.Count >= count; });
}

bool TMIXDialogRecorder::PausedNow() const
{
    // A halt answer is stored one count below where the machine then stands: HLT asked at 41 is
    // matched when Instructions() is 42. A declined cell leaves the count unchanged.
    if (FAnswers.empty() || FAnswers.back().Count != FMachine.Instructions() - (FAnswers.back().Kind == kHalt))
        return false;
    const TAnswer& last = FAnswers.back();
    return last.Kind == kConfirm ? last.Value == 0 : last.Value == haBreak;
}

const TMIXDialogRecorder::TAnswer* TMIXDialogRecorder::Recorded(TKind kind) const
{
    const std::int64_t count = FMachine.Instructions();
    // Searched from the newest, so a cell declined and later accepted at the same count yields the
    // later answer.
    for (auto it = FAnswers.rbegin(); it != FAnswers.rend(); ++it)
        if (it->Count == count && it->Kind == kind)
            return &*it;
    return nullptr;
}

void TMIXDialogRecorder::Record(TKind kind, std::uint8_t value)
{
    FAnswers.push_back({FMachine.Instructions(), kind, value});
}

bool TMIXDialogRecorder::ConfirmNonASM(int Address, const std::string& Question)
{
    if (FReplaying) {
        // A replay passes only the questions the run answered Yes.
        const TAnswer* answer = Recorded(kConfirm);
        return answer ? answer->Value != 0 : true;
    }
    const bool yes = FLive && FLive->ConfirmNonASM(Address, Question);
    Record(kConfirm, yes ? 1 : 0);
    return yes;
}

void TMIXDialogRecorder::InvalidLocation(int Address, const std::string& Message)
{
    if (!FReplaying && FLive)
        FLive->InvalidLocation(Address, Message);
}

TMIXHaltAnswer TMIXDialogRecorder::Halt(int Address)
{
    if (FReplaying) {
        const TAnswer* answer = Recorded(kHalt);
        return answer ? static_cast<TMIXHaltAnswer>(answer->Value) : haContinue;
    }
    const TMIXHaltAnswer answer = FLive ? FLive->Halt(Address) : haStop;
    Record(kHalt, answer);
    return answer;
}
