#pragma once
#include "machine/MIXMachineSnapshot.h"
#include <cstdint>
#include <deque>

// The checkpoints of a run: the machine's whole state every so many
// instructions, from the history's start on, within a memory limit (the
// oldest go first). Going back to an instruction restores the nearest
// checkpoint at or before it and replays forward from there.
class TMIXHistory {
public:
    struct TCheckpoint {
        std::int64_t Instructions;
        TMIXMachineSnapshot Snapshot;
        std::int64_t Bytes;
    };

    bool Empty() const { return FCheckpoints.empty(); }
    void Clear();
    // Clears, then the machine's state now is the first checkpoint.
    void Start(const TMIXMachine& machine);
    // A checkpoint of the machine now, when it is past the newest one;
    // the oldest go while the limit is exceeded (the newest always stays).
    void Take(const TMIXMachine& machine);
    // The instruction count at which the next checkpoint is due.
    std::int64_t NextDue() const;
    // Forgets the checkpoints past count (the run goes on differently from there).
    void DropAfter(std::int64_t count);
    // The newest checkpoint at or before count; nullptr when none.
    const TCheckpoint* AtOrBefore(std::int64_t count) const;
    // The newest checkpoint before the one at or before count, nullptr when none.
    const TCheckpoint* Before(std::int64_t count) const;
    std::int64_t Oldest() const { return FCheckpoints.empty() ? 0 : FCheckpoints.front().Instructions; }
    std::int64_t Newest() const { return FCheckpoints.empty() ? 0 : FCheckpoints.back().Instructions; }
    // Whether the limit made the history drop checkpoints since its start.
    bool Dropped() const { return FDropped; }

    std::int64_t Bytes() const { return FBytes; }
    std::int64_t Limit() const { return FLimit; }
    void SetLimit(std::int64_t bytes);
    std::int64_t Interval() const { return FInterval; }
    void SetInterval(std::int64_t instructions) { FInterval = instructions > 0 ? instructions : 1; }

private:
    void Trim();

    std::deque<TCheckpoint> FCheckpoints;
    std::int64_t FBytes = 0;
    std::int64_t FLimit = std::int64_t{256} << 20;
    // Wide enough that taking checkpoints costs a run little (each is fresh
    // memory), near enough that a replay to any instruction is quick.
    std::int64_t FInterval = std::int64_t{1} << 22;
    bool FDropped = false;
};
