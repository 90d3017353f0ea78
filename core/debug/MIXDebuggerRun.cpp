/*
 * Drives the machine forward in slices, and goes back by restoring a checkpoint and replaying from
 * it. A forward command calls GoLive, BeginRun, the machine, AfterInstructions, the stop check and
 * EndRun in that order; Expected records where it left the machine, which is how Current notices
 * that something else has moved it. GoTo reaches an earlier count from the checkpoint at or before
 * it. RunBackward probes the stretches between checkpoints from the newest to the oldest and then
 * goes to the stop it found.
 */
#include "debug/MIXDebuggerImpl.h"
#include "model/MIXExceptions.h"
#include <algorithm>

namespace {

// While a replay runs, the machine asks no one, tells no one of a halt and
// checks nothing but what the probe wants.
class TReplayGuard {
public:
    TReplayGuard(TMIXMachine& machine, TMIXDialogRecorder& recorder)
        : FMachine(machine), FRecorder(recorder), FOnHalt(std::move(machine.OnHalt))
    {
        // A moved-from std::function has no specified content, so it is emptied outright.
        FMachine.OnHalt = nullptr;
        FRecorder.SetReplaying(true);
    }
    ~TReplayGuard()
    {
        FRecorder.SetReplaying(false);
        FMachine.OnHalt = std::move(FOnHalt);
    }
    TReplayGuard(const TReplayGuard&) = delete;
    TReplayGuard& operator=(const TReplayGuard&) = delete;

private:
    TMIXMachine& FMachine;
    TMIXDialogRecorder& FRecorder;
    std::function<void(TMIXMachine&)> FOnHalt;
};

} // namespace

bool TMIXDebugger::TImpl::Current() const
{
    // Compares counts alone: an edit that leaves the count as it was goes unnoticed here and needs
    // CutHistory.
    return Owner.FHistoryEnabled && !History.Empty() && Expected == Machine.Instructions();
}

void TMIXDebugger::TImpl::GoLive()
{
    const std::int64_t now = Machine.Instructions();
    if (!Owner.FHistoryEnabled) {
        History.Clear();
        return;
    }
    if (!Current()) {
        // Something else moved the machine (a load, a reset, its own Step):
        // a new start.
        History.Start(Machine);
        Recorder.Clear();
    } else {
        // After going back, a run forward may take another path, so later checkpoints and the
        // answers from here on no longer belong to it.
        History.DropAfter(now);
        Recorder.DropFrom(now);
    }
}

void TMIXDebugger::TImpl::AfterInstructions()
{
    // No checkpoint is taken while the state is msExecuting; it stays due, and the next call tries
    // again.
    if (Owner.FHistoryEnabled && Machine.State() != msExecuting && Machine.Instructions() >= History.NextDue())
        History.Take(Machine);
    Expected = Machine.Instructions();
}

bool TMIXDebugger::TImpl::SliceStopped(bool more)
{
    // A slice that ran its whole count with no watched write has nothing to look at.
    if (Machine.CheckStopped())
        return true;
    if (more && Machine.Memory().WatchHits().empty())
        return false;
    return Evaluate(more, false);
}

void TMIXDebugger::TImpl::Failed(TMIXStopReason& last, const EMIXError& error)
{
    // The callers rethrow and do not reach their own EndRun, so the check must come off here.
    EndRun();
    Expected = Machine.Instructions();
    last.Kind = srError;
    last.Message = error.what();
}

bool TMIXDebugger::Step()
{
    FLastStop = {};
    if (FMachine.State() == msEnded) {
        FLastStop.Kind = srEnded;
        return false;
    }
    // Both come before the instruction: the state it starts from goes into the history, and the
    // registers go into Base for comparison.
    FImpl->GoLive();
    FImpl->BeginRun();
    bool more;
    try {
        more = FMachine.Step();
    } catch (const EMIXError& error) {
        FImpl->Failed(FLastStop, error);
        throw;
    }
    FImpl->AfterInstructions();
    if (FImpl->Evaluate(more, true))
        FLastStop = FImpl->Found;
    FImpl->EndRun();
    FLastStop.Instructions = FMachine.Instructions();
    return more;
}

bool TMIXDebugger::RunSteps(std::int64_t count)
{
    FLastStop = {};
    if (FMachine.State() == msEnded) {
        FLastStop.Kind = srEnded;
        return false;
    }
    if (count < 1)
        return false;
    FImpl->GoLive();
    FImpl->BeginRun();
    const std::int64_t target = FMachine.Instructions() + count;
    bool result = true;
    try {
        for (;;) {
            const std::int64_t start = FMachine.Instructions();
            std::int64_t slice = target - start;
            if (slice <= 0)
                break;
            // Ends the slice where the next checkpoint is due: from 900, with target 2000 and a
            // checkpoint due at 1000, it runs 100. An overdue checkpoint gives 0 or less, which
            // the lower bound lifts to 1 so that the run moves on.
            if (FHistoryEnabled)
                slice = std::clamp<std::int64_t>(FImpl->History.NextDue() - start, 1, slice);
            FImpl->Found = {};
            const bool more = FMachine.RunSteps(slice);
            FImpl->AfterInstructions();
            // A breakpoint whose condition does not hold also ends the slice; with no stop the
            // loop goes on with what is left of the count.
            bool stop = FImpl->SliceStopped(more);
            // A stop no entry claims that made no progress would come again.
            if (!stop && !more && FMachine.Instructions() == start) {
                FImpl->Found = {};
                FImpl->Found.Kind = srPaused;
                stop = true;
            }
            if (stop) {
                if (FImpl->Found.Kind == srNone)
                    FImpl->Found.Kind = srPaused; // a check someone else set
                FLastStop = FImpl->Found;
                result = false;
                break;
            }
        }
    } catch (const EMIXError& error) {
        FImpl->Failed(FLastStop, error);
        throw;
    }
    FImpl->EndRun();
    FLastStop.Instructions = FMachine.Instructions();
    return result;
}

// ---- Going back

void TMIXDebugger::TImpl::Replay(std::int64_t count)
{
    TReplayGuard guard(Machine, Recorder);
    // RunSteps may come back early, at a breakpoint for one, so it is called until the count is
    // reached. The end of the program or a call without progress ends the loop.
    while (Machine.Instructions() < count) {
        const std::int64_t start = Machine.Instructions();
        const bool more = Machine.RunSteps(count - start);
        if (!more && (Machine.State() == msEnded || Machine.Instructions() == start))
            break;
    }
}

void TMIXDebugger::TImpl::GoTo(std::int64_t count)
{
    // The count must not lie below History.Oldest(), so that there is a checkpoint to find; the
    // callers keep to that.
    const TMIXHistory::TCheckpoint* checkpoint = History.AtOrBefore(count);
    Machine.SetInstructionCheck(nullptr);
    Machine.Restore(checkpoint->Snapshot);
    Replay(count);
    Expected = Machine.Instructions();
}

std::int64_t TMIXDebugger::TImpl::Probe(
    const TMIXHistory::TCheckpoint& checkpoint, std::int64_t end, bool atEnd, TMIXStopReason& reason)
{
    Machine.Restore(checkpoint.Snapshot);
    TReplayGuard guard(Machine, Recorder);
    Probing = true;
    // Comes after Restore, so that Base holds the checkpoint's registers and not those of the
    // present.
    BeginRun();
    std::int64_t last = -1;
    try {
        while (Machine.Instructions() < end) {
            if (BackwardPoll && !BackwardPoll()) {
                Abandoned = true;
                last = -1;
                break;
            }
            const std::int64_t start = Machine.Instructions();
            // A slice of a replay ends as the whole would have at its
            // count, so the probe may stop anywhere to ask the poll.
            const bool more = Machine.RunSteps(std::min(end - start, BackwardPollInstructions));
            const std::int64_t now = Machine.Instructions();
            if (now >= end && !atEnd)
                break;
            const bool stop = SliceStopped(more);
            // Later stops overwrite earlier ones, which leaves the last of the stretch. The end, a
            // pause and an error are not stops to go back to.
            if (stop && Found.Kind != srEnded && Found.Kind != srPaused && Found.Kind != srError) {
                last = now;
                reason = Found;
            }
            if (Machine.State() == msEnded || (!more && now == start && !stop))
                break;
        }
    } catch (...) {
        // Left set, Probing would keep later runs from counting hits.
        Probing = false;
        EndRun();
        throw;
    }
    Probing = false;
    EndRun();
    return last;
}

TMIXStopReason TMIXDebugger::TImpl::HistoryStart(const char* command) const
{
    TMIXStopReason reason;
    reason.Kind = srHistoryStart;
    reason.Instructions = Machine.Instructions();
    const std::string oldest = std::to_string(History.Oldest());
    if (!Owner.FHistoryEnabled)
        reason.Message = std::string(command) + ": the history is off";
    else if (History.Dropped())
        reason.Message = std::string(command) + " stopped at instruction " + oldest +
            ", the oldest the history keeps: the history limit dropped what came before";
    else if (History.Oldest() == 0)
        reason.Message = std::string(command) + " stopped at the start of the run";
    else
        reason.Message = std::string(command) + " stopped at instruction " + oldest + ", where the history starts";
    return reason;
}

bool TMIXDebugger::StepBack(std::int64_t count)
{
    FLastStop = {};
    if (!CanStepBack() || count < 1) {
        if (!FImpl->Current() && FHistoryEnabled)
            FImpl->GoLive(); // the present as the history's start
        FLastStop = FImpl->HistoryStart("Step Back");
        return false;
    }
    // At 500 with 450 as the oldest, 100 back wants 400 and gets 450, so the answer is false; 30
    // back reaches 470.
    const std::int64_t wanted = FMachine.Instructions() - count;
    const std::int64_t target = std::max(wanted, FImpl->History.Oldest());
    FImpl->GoTo(target);
    if (target != wanted) {
        FLastStop = FImpl->HistoryStart("Step Back");
        return false;
    }
    FLastStop.Instructions = FMachine.Instructions();
    return true;
}

bool TMIXDebugger::RunBackward()
{
    FLastStop = {};
    if (!CanStepBack()) {
        FLastStop = FImpl->HistoryStart("Run Backward");
        return false;
    }
    const std::int64_t now = FMachine.Instructions();
    std::int64_t end = now;
    // Looking from end - 1 gives a checkpoint strictly before end, so there is at least one
    // instruction to replay.
    const TMIXHistory::TCheckpoint* checkpoint = FImpl->History.AtOrBefore(end - 1);
    FImpl->Abandoned = false;
    while (checkpoint) {
        TMIXStopReason reason;
        // Now is no stop to go back to; a checkpoint's count may be.
        const std::int64_t found = FImpl->Probe(*checkpoint, end, end != now, reason);
        if (FImpl->Abandoned) {
            FImpl->GoTo(now);
            FLastStop.Kind = srStopRequested;
            FLastStop.Instructions = now;
            return false;
        }
        if (found >= 0) {
            // The probe ran on past the stop to look for a later one, so the machine has to be
            // taken back to it.
            FImpl->GoTo(found);
            FLastStop = reason;
            FLastStop.Instructions = found;
            return true;
        }
        end = checkpoint->Instructions;
        checkpoint = FImpl->History.AtOrBefore(end - 1);
    }
    FImpl->GoTo(FImpl->History.Oldest());
    FLastStop = FImpl->HistoryStart("Run Backward");
    return false;
}
