/*
 * Keeps machine snapshots in a deque ordered by instruction count, with a running total of their
 * bytes. Take appends at the back and Trim removes from the front when over the limit, while
 * DropAfter cuts the back when the run takes a new course. The lookups are binary searches, so the
 * counts must stay strictly increasing.
 */
#include "debug/MIXHistory.h"
#include <algorithm>

namespace {

std::int64_t SizeOf(const TMIXMachineSnapshot& snapshot)
{
    // Capacity is counted rather than size, because that is the memory the vectors hold.
    const TMIXMemoryImage& m = snapshot.Memory;
    return static_cast<std::int64_t>(sizeof(TMIXHistory::TCheckpoint) + m.Words.capacity() * sizeof(m.Words[0]) +
        m.Passes.capacity() * sizeof(m.Passes[0]) + m.Cycles.capacity() * sizeof(m.Cycles[0]) +
        m.SourceLines.capacity() * sizeof(m.SourceLines[0]) + m.LockedBy.capacity() * sizeof(m.LockedBy[0]));
}

} // namespace

void TMIXHistory::Clear()
{
    FCheckpoints.clear();
    FBytes = 0;
    FDropped = false;
}

void TMIXHistory::Start(const TMIXMachine& machine)
{
    Clear();
    Take(machine);
}

void TMIXHistory::Take(const TMIXMachine& machine)
{
    const std::int64_t count = machine.Instructions();
    // A replay passes counts that already have a checkpoint; taking them again would break the
    // strict order.
    if (!FCheckpoints.empty() && count <= FCheckpoints.back().Instructions)
        return;
    TMIXMachineSnapshot snapshot = machine.Snapshot();
    // Measured before the move below, which takes the vectors out of snapshot.
    const std::int64_t bytes = SizeOf(snapshot);
    FCheckpoints.push_back({count, std::move(snapshot), bytes});
    FBytes += bytes;
    Trim();
}

std::int64_t TMIXHistory::NextDue() const
{
    return FCheckpoints.empty() ? 0 : FCheckpoints.back().Instructions + FInterval;
}

void TMIXHistory::DropAfter(std::int64_t count)
{
    while (!FCheckpoints.empty() && FCheckpoints.back().Instructions > count) {
        FBytes -= FCheckpoints.back().Bytes;
        FCheckpoints.pop_back();
    }
}

const TMIXHistory::TCheckpoint* TMIXHistory::AtOrBefore(std::int64_t count) const
{
    // Finds the first checkpoint past count, then steps back one. With checkpoints at 0, 100 and
    // 200, count 100 finds 200 and returns 100.
    auto it = std::upper_bound(FCheckpoints.begin(), FCheckpoints.end(), count,
        [](std::int64_t c, const TCheckpoint& checkpoint) { return c < checkpoint.Instructions; });
    return it == FCheckpoints.begin() ? nullptr : &*std::prev(it);
}

const TMIXHistory::TCheckpoint* TMIXHistory::Before(std::int64_t count) const
{
    const TCheckpoint* at = AtOrBefore(count);
    // With checkpoints at 0, 100 and 200, count 150 gives 100 first, then a search at 99 gives 0.
    return at ? AtOrBefore(at->Instructions - 1) : nullptr;
}

void TMIXHistory::SetLimit(std::int64_t bytes)
{
    FLimit = std::max<std::int64_t>(bytes, 0);
    Trim();
}

void TMIXHistory::Trim()
{
    while (FBytes > FLimit && FCheckpoints.size() > 1) {
        FBytes -= FCheckpoints.front().Bytes;
        FCheckpoints.pop_front();
        FDropped = true;
    }
}
