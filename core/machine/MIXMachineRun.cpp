// The fast run loop: RunSteps over the decoded instructions, threaded
// through one handler per operation (computed goto), with the registers in
// locals. Whatever it does not handle itself (the dialogs, the devices'
// transfers, floating point, every error) it hands to the reference step
// with the registers published, so both paths share one behaviour.
#include "devices/MIXDevice.h"
#include "machine/MIXDecoded.h"

namespace {

// The short names serve the loop below, where registers and cells are bare bit patterns: S picks
// the sign, Mag bytes 1 to 5. A word equal to S alone is therefore -0, which many handlers must
// tell from +0.
constexpr std::uint32_t S = MIXSignBit;
constexpr std::uint32_t Mag = MIXMagnitudeMask;
// Kept as an int so that sums stay in plain int arithmetic: two word values add up to at most 2 *
// 1073741823 = 2147483646, which still fits 32 bits. Sum relies on this.
constexpr int Lim = static_cast<int>(MIXWordLimit);
constexpr int Words = MIXMemorySize;
// The sign and bytes 1 and 2 of an instruction: what an STJ rewrites.
constexpr std::uint32_t AddressPart = S | (4095u << 18);
// A device that never becomes ready.
constexpr std::int64_t Never = std::int64_t{1} << 62;

// The loop's ways out of RunLoop.
enum : int { lsFalse, lsTrue, lsSwitch };

// The sign of a -0 is lost here, since an int has only one zero. Code that must keep it looks at
// the sign bit of the word, or at negatives for an index register.
int ValueOf(std::uint32_t bits) { return TMIXWord::ValueOf(bits); }

std::uint32_t SignOf(bool negative) { return negative ? S : 0u; }

// Negating is defined because the values passed in lie within a word or a sum already reduced to
// one, far from the lowest int.
std::uint32_t Magnitude(int v) { return static_cast<std::uint32_t>(v < 0 ? -v : v); }

// A value into a word whose zero takes the given sign.
std::uint32_t Signed(int v, bool negativeZero) { return SignOf(v < 0 || (v == 0 && negativeZero)) | Magnitude(v); }

// The word SetValue gives for the value of bits: a zero is +0.
std::uint32_t Plain(std::uint32_t bits) { return (bits & Mag) ? bits : 0u; }

// An address within two bytes and a sign.
bool InTwoBytes(int m) { return static_cast<unsigned>(m + MIXAddressLimit) <= 2u * MIXAddressLimit; }

// One unsigned comparison covers both ends: -1 becomes 4294967295 and fails just as Words itself
// does.
bool InMemory(int m) { return static_cast<unsigned>(m) < static_cast<unsigned>(Words); }

// Bit 0 negative, 1 zero, 2 positive: the case of a register jump's condition.
unsigned SignCase(int v) { return (v > 0) - (v < 0) + 1; }

// A sum of ADD, SUB, INC or DEC into a word register: its low 30 bits, a
// zero keeping the register's sign; beyond a word it sets the overflow.
std::uint32_t Sum(std::uint32_t reg, int r, bool& overflow)
{
    // Both operands lie within a word, so r overshoots by less than one word's range. The toggle
    // is only ever set here; an addition that fits leaves an earlier overflow standing.
    if (r > Lim || r < -Lim) [[unlikely]] {
        overflow = true;
        // The C++ remainder takes the sign of r, so the sum wraps by magnitude: -(Lim + 5) becomes
        // -4, and Lim + 1 becomes 0.
        r %= Lim + 1;
    }
    // A zero sum takes its sign from reg as it was before the addition: -5 plus 5 gives -0, while
    // 5 plus -5 gives +0. A sum that wrapped to zero is treated the same way.
    return Signed(r, (reg & S) != 0);
}

} // namespace

// Carries the step count from one RunLoop variant to the next when they switch. Count stays fixed,
// because L_Trap compares it with the steps left to recognise the first step of the whole run, not
// of one variant.
struct TMIXMachine::TLoop {
    std::int64_t Count; // steps asked for
    std::int64_t Left;  // steps still to do
};

// Runs up to count steps and returns true if the run may go on. count must be at least 1: the
// steps left are compared with 0 only after one has been taken off.
bool TMIXMachine::RunFast(std::int64_t count)
{
    // A location counter set outside memory (by an edit): Step's error.
    const int start = FCPU->LC().Value();
    // RunLoop indexes its tables with the location counter without testing it, so a bad start must
    // be turned away here, before the loop is entered.
    if (start < 0 || start >= Words)
        return StepOnce();
    FState = msExecuting;
    // L_Trap tests the confirmation setting only when it decodes a cell, and a decoded cell no
    // longer passes through L_Trap. When the setting has changed, the old entries must go so that
    // each cell is tested again.
    if (FDecodedConfirm != FConfirmNonASM)
        InvalidateDecoded();
    TLoop loop{count, count};
    for (;;) {
        // Asked anew on every round, since lsSwitch means that the answer changed while the loop
        // ran. FCheck, by contrast, picks between the checked variants, which hand over only to
        // each other.
        const bool careful = NeedsCare();
        int result;
        if (FCheck)
            result = careful ? RunLoop<true, true>(loop) : RunLoop<false, true>(loop);
        else
            result = careful ? RunLoop<true, false>(loop) : RunLoop<false, false>(loop);
        // Any result but lsSwitch ends the run. On a switch, loop.Left already holds what remains,
        // so the other variant goes on from the same step.
        if (result != lsSwitch)
            return result == lsTrue;
    }
}

// Registers, LC, toggles and totals in locals; published into the machine
// when the loop leaves, before a delegated step and before the check. In the
// careful loop the devices' ticks are counted (pending) and given to the
// devices only when something could see them: a delegated step, JBUS, JRED,
// the loop's end, or a device due to become ready.
template <bool Careful, bool Checked> int TMIXMachine::RunLoop(TLoop& loop)
{
    // Indexed by the tag of a cell and by the result of Decode, so the order of the labels must
    // agree with the op values. Each operation in the list needs a label L_ of that name in this
    // function, or it does not compile.
    static void* const Handlers[] = {
#define VORTIK_RUN_LABEL(name) &&L_##name,
        VORTIK_RUN_OPERATIONS(VORTIK_RUN_LABEL)
#undef VORTIK_RUN_LABEL
    };

    // These pointers are taken once and used until the loop leaves, also after StepBody and the
    // check have run. Nothing called from the loop may therefore reallocate the memory's arrays or
    // the decoded entries.
    TMIXMemory& memory = *FMemory;
    std::uint32_t* const words = memory.FWords.data();
    std::int64_t* const passes = memory.FPasses.data();
    std::int64_t* const cellCycles = memory.FCycles.data();
    std::uint64_t* const changes = memory.FWordChanges.data();
    const std::uint8_t* const flags = memory.FFlags.data();
    std::uint8_t* const tags = memory.FCodeTags.data();
    const std::int32_t* const sourceLines = memory.FSourceLines.data();
    TDecoded* const cache = FDecoded.Entries.get();
    // The order of the registers, as load and publish use it: 0 is A, 1 to 6 the index registers,
    // 7 is X, 8 is J and 9 the location counter.
    std::uint32_t* const regs = FCPU->FBits;

    // Held as words rather than values, because a -0 must survive from one instruction to the
    // next.
    std::uint32_t a, x, j;  // A, X and J as words
    int iv[7];              // I1..I6 by value; iv[0] stays 0, the index of none
    unsigned negatives = 0; // bit r: index register r is negative (-0 too)
    int lc;
    bool overflow;
    int comparison;
    std::int64_t cycles, instructions;
    // left counts down, and leftAtLoad remembers where it stood when instructions was last brought
    // up to date. The difference is what the loop has run since, so no separate counter is needed
    // at each step.
    std::int64_t left = loop.Left, leftAtLoad;
    std::int64_t pending = 0, nextEvent = Never; // the careful loop's ticks
    const TDecoded* d;
    int M;
    int lastCell = -1; // the checked loop's last instruction

    // The ticks a device needs to become ready first.
    const auto nextReady = [this] {
        // With no device busy the result stays Never, and the comparison of pending with nextEvent
        // does not stop the loop for a device.
        std::int64_t n = Never;
        for (const auto& device : FDevices)
            if (device->BusyCount() > 0 && device->BusyCount() < n)
                n = device->BusyCount();
        return n;
    };

// Must follow whatever may have changed the machine behind the locals, such as StepBody. Taking
// leftAtLoad from left at the same moment as FInstructions keeps the steps already counted there
// from being added again.
#define VORTIK_LOAD()                                                                                                  \
    do {                                                                                                               \
        a = regs[0];                                                                                                   \
        x = regs[7];                                                                                                   \
        j = regs[8];                                                                                                   \
        iv[0] = 0;                                                                                                     \
        negatives = 0;                                                                                                 \
        for (int r = 1; r <= 6; ++r) {                                                                                 \
            iv[r] = ValueOf(regs[r]);                                                                                  \
            negatives |= ((regs[r] & S) != 0 ? 1u : 0u) << r;                                                          \
        }                                                                                                              \
        lc = ValueOf(regs[9]);                                                                                         \
        overflow = FCPU->FOverflow;                                                                                    \
        comparison = FCPU->FComparison;                                                                                \
        cycles = FCycles;                                                                                              \
        instructions = FInstructions;                                                                                  \
        leftAtLoad = left;                                                                                             \
        if (Careful)                                                                                                   \
            nextEvent = nextReady();                                                                                   \
    } while (0)

// Hands over the ticks saved up and starts counting from zero, so nextEvent has to be worked out
// again: it is measured from the last flush. A second flush straight after finds pending at 0 and
// does nothing, so callers may flush and then publish.
#define VORTIK_FLUSH()                                                                                                 \
    do {                                                                                                               \
        if (Careful && pending > 0) {                                                                                  \
            const int ticks = static_cast<int>(std::min<std::int64_t>(pending, Lim));                                  \
            for (auto& device : FDevices)                                                                              \
                device->Advance(ticks);                                                                                \
            pending = 0;                                                                                               \
            nextEvent = nextReady();                                                                                   \
        }                                                                                                              \
    } while (0)

// Writes every local back, the devices first. May be repeated: with leftAtLoad 100 and left 97 it
// adds 3 instructions, then sets leftAtLoad to 97, so a second call adds 0. The location counter
// goes out without a sign, which is right because starts and jump targets were tested to lie in
// memory.
#define VORTIK_PUBLISH()                                                                                               \
    do {                                                                                                               \
        VORTIK_FLUSH();                                                                                                \
        regs[0] = a;                                                                                                   \
        regs[7] = x;                                                                                                   \
        regs[8] = j;                                                                                                   \
        for (int r = 1; r <= 6; ++r)                                                                                   \
            regs[r] = SignOf((negatives >> r) & 1u) | Magnitude(iv[r]);                                                \
        regs[9] = static_cast<std::uint32_t>(lc);                                                                      \
        FCPU->FOverflow = overflow;                                                                                    \
        FCPU->FComparison = comparison;                                                                                \
        FCycles = cycles;                                                                                              \
        FInstructions = instructions += leftAtLoad - left;                                                             \
        leftAtLoad = left;                                                                                             \
        if (Checked)                                                                                                   \
            FLastCheckedCell = lastCell;                                                                               \
    } while (0)

    // What the check reads: the word registers and the toggles always, the
    // index registers when it asks for them; or everything.
#define VORTIK_PUBLISH_FOR_CHECK()                                                                                     \
    do {                                                                                                               \
        if (FCheckPublish == cpAll) {                                                                                  \
            VORTIK_PUBLISH();                                                                                          \
        } else {                                                                                                       \
            regs[0] = a;                                                                                               \
            regs[7] = x;                                                                                               \
            regs[8] = j;                                                                                               \
            FCPU->FOverflow = overflow;                                                                                \
            FCPU->FComparison = comparison;                                                                            \
            if (FCheckPublish == cpIndexRegisters)                                                                     \
                for (int r = 1; r <= 6; ++r)                                                                           \
                    regs[r] = SignOf((negatives >> r) & 1u) | Magnitude(iv[r]);                                        \
        }                                                                                                              \
    } while (0)

// Saves only the steps left. The registers must already be in the machine, either through a
// publish or because StepBody has just worked on the machine itself.
#define VORTIK_LEAVE(result)                                                                                           \
    do {                                                                                                               \
        loop.Left = left;                                                                                              \
        return (result);                                                                                               \
    } while (0)

// Handlers rely on d being set here. After the last cell lc equals Words, so the tags and the
// entries need one place beyond memory, and its tag has to lead to L_End.
#define VORTIK_DISPATCH()                                                                                              \
    do {                                                                                                               \
        d = &cache[lc];                                                                                                \
        goto* Handlers[tags[lc]];                                                                                      \
    } while (0)

    // The end of an instruction the loop ran: its time, the cell's counts,
    // the location counter; then the next step, or the way out.
#define VORTIK_NEXT(target)                                                                                            \
    do {                                                                                                               \
        const int time_ = d->Time;                                                                                     \
        cycles += time_;                                                                                               \
        passes[lc] += 1;                                                                                               \
        cellCycles[lc] += time_;                                                                                       \
        if (Checked)                                                                                                   \
            lastCell = lc;                                                                                             \
        lc = (target);                                                                                                 \
        --left;                                                                                                        \
        if (Checked && lc < Words && !(flags[lc] & TMIXMemory::flBreakpoint) &&                                        \
            (!Careful || memory.FWatchHits.empty()) && filtersPass()) {                                                \
            VORTIK_PUBLISH_FOR_CHECK();                                                                                \
            if (FCheck(FCheckContext, *this, lastCell, instructions + (leftAtLoad - left)))                            \
                goto L_CheckStop;                                                                                      \
        }                                                                                                              \
        if (left == 0)                                                                                                 \
            goto L_Finish;                                                                                             \
        if (Careful) {                                                                                                 \
            if (pending >= nextEvent)                                                                                  \
                goto L_Calm;                                                                                           \
            ++pending;                                                                                                 \
        }                                                                                                              \
        VORTIK_DISPATCH();                                                                                             \
    } while (0)

    // The operand's address M; a memory operand must lie in memory (and,
    // carefully, be unlocked), or the step goes to StepBody, which fails.
#define VORTIK_ADDRESS() (M = d->Address + iv[d->I])
// Also leaves the address in M for the handler. It must come before the handler changes any
// register or cell, because StepBody runs the whole instruction again from its beginning.
#define VORTIK_READABLE()                                                                                              \
    do {                                                                                                               \
        if (!InMemory(VORTIK_ADDRESS()))                                                                               \
            goto L_Delegate;                                                                                           \
        if (Careful && (flags[M] & TMIXMemory::flLocked))                                                              \
            goto L_Delegate;                                                                                           \
    } while (0)
// For instructions that use M as a number or ignore it: M may lie outside memory, but must still
// fit two bytes and a sign. Like the memory test, it has to come before any change.
#define VORTIK_IN_TWO_BYTES()                                                                                          \
    do {                                                                                                               \
        if (!InTwoBytes(VORTIK_ADDRESS()))                                                                             \
            goto L_Delegate;                                                                                           \
    } while (0)

    // The store path inline: the word, its count, the decoded entry (an
    // address rewritten in place, anything else decoded again), a watched
    // cell noted (and the loop leaves after this instruction).
#define VORTIK_STORE(address, bits)                                                                                    \
    do {                                                                                                               \
        const int at_ = (address);                                                                                     \
        const std::uint32_t new_ = (bits);                                                                             \
        const std::uint32_t old_ = words[at_];                                                                         \
        if (Careful && (flags[at_] & TMIXMemory::flWatch)) {                                                           \
            memory.FWatchHits.push_back({at_, old_, new_, lc});                                                        \
            nextEvent = 0;                                                                                             \
        }                                                                                                              \
        if (new_ != old_) {                                                                                            \
            words[at_] = new_;                                                                                         \
            ++changes[at_];                                                                                            \
            if (((old_ ^ new_) & ~AddressPart) == 0) {                                                                 \
                TDecoded& patched_ = cache[at_];                                                                       \
                const int address_ = static_cast<int>((new_ >> 18) & 4095);                                            \
                patched_.Address = static_cast<std::int16_t>((new_ & S) ? -address_ : address_);                       \
                patched_.Flags = static_cast<std::uint8_t>(                                                            \
                    (patched_.Flags & ~TDecoded::Negative) | ((new_ & S) ? TDecoded::Negative : 0));                   \
            } else {                                                                                                   \
                tags[at_] = opTrap;                                                                                    \
            }                                                                                                          \
        }                                                                                                              \
    } while (0)
// A store asks the same of its cell as a read: inside memory and, in the careful loop, not locked.
#define VORTIK_WRITABLE()                                                                                              \
    do {                                                                                                               \
        VORTIK_READABLE();                                                                                             \
    } while (0)

    // Takes a field out of a word as a number. With Shift 6 and Mask 63 it yields byte 4 alone;
    // the sign counts only when the field includes it. A -0 comes out as plain 0.
    const auto fieldOf = [](const TDecoded& e, std::uint32_t w) {
        const int v = static_cast<int>((w >> e.Shift) & e.Mask);
        return (e.Flags & TDecoded::FieldSign) && (w & S) ? -v : v;
    };
    // Puts v into a field and leaves the rest of w alone. Only as many low bits of v as the field
    // holds are used: -65 into byte 4 (Shift 6, Mask 63) stores 1, and w keeps its own sign unless
    // the field includes the sign.
    const auto withField = [](const TDecoded& e, std::uint32_t w, int v) {
        if (e.Flags & TDecoded::FieldSign)
            w = v < 0 ? (w | S) : (w & ~S);
        const std::uint32_t mask = e.Mask << e.Shift;
        return (w & ~mask) | ((Magnitude(v) << e.Shift) & mask);
    };
    // Rebuilds the register as a word with its sign, so that a field can be taken from it just as
    // from A or X.
    const auto indexBits = [&](int r) { return SignOf((negatives >> r) & 1u) | Magnitude(iv[r]); };
    // An index register gets v, its sign minus for a negative v or a -0.
    const auto setIndex = [&](int r, int v, bool negative) {
        iv[r] = v;
        negatives = (negatives & ~(1u << r)) | ((negative ? 1u : 0u) << r);
    };
    // The codes 0, 1 and 2 for less, equal and greater serve as bit numbers into Cond in
    // L_JumpCompare, in the same order as SignCase.
    const auto compare = [](int p, int q) { return p < q ? 0 : p > q ? 2 : 1; };
    // No filters, or one holds after the instruction: the check must run.
    const auto filtersPass = [&] {
        // Without filters the check runs after every instruction.
        if (FCheckFilters.empty())
            return true;
        // One filter that holds is enough. The values are those after the instruction: VORTIK_NEXT
        // has already raised the cell's passes and cycles and moved lc when it asks.
        for (const TMIXCheckFilter& f : FCheckFilters) {
            std::int64_t v;
            switch (f.Source) {
            case TMIXCheckFilter::fsRegister:
                // Reads the locals, not the machine's registers, which may be out of date here:
                // publishing happens only once a filter holds.
                v = f.Number == 0 ? ValueOf(a) : f.Number == 7 ? ValueOf(x) : f.Number == 8 ? ValueOf(j) : iv[f.Number];
                break;
            case TMIXCheckFilter::fsCell: v = TMIXWord::FieldOf(words[f.Number], f.L, f.R); break;
            case TMIXCheckFilter::fsPasses: v = passes[f.Number]; break;
            default: v = cellCycles[f.Number]; break;
            }
            if (f.Holds(v))
                return true;
        }
        return false;
    };

    VORTIK_LOAD();
    // The tick of a step is counted just before it is dispatched. Each place that dispatches does
    // so, and a step that then does not start has to give its tick back.
    if (Careful)
        ++pending;
    VORTIK_DISPATCH();

// Reached by cells without a usable decoded entry: those not decoded yet, or whose word was
// changed beyond its address. Breakpoints, locks and the confirmation are tested here, so the
// handlers of decoded cells need not look at them.
L_Trap : {
    const std::uint8_t f = flags[lc];
    if (f & TMIXMemory::flBreakpoint) {
        // The look-ahead of the last step: a breakpoint stops before its
        // cell. The first step of a run executes it.
        if (left == loop.Count)
            goto L_Delegate;
        if (Careful)
            --pending; // this step never started
        // The location counter is published still pointing at the breakpoint's cell, so the next
        // run begins there, and as its first step that cell is executed.
        VORTIK_PUBLISH();
        FState = msStopped;
        VORTIK_LEAVE(lsFalse);
    }
    // Both cases go to StepBody before Decode is reached, so such a cell does not get a handler's
    // tag from here.
    if ((f & TMIXMemory::flLocked) || (FConfirmNonASM && sourceLines[lc] == -1))
        goto L_Delegate;
    // d is set again for the handler that is jumped to directly, without passing through
    // VORTIK_DISPATCH.
    d = &cache[lc];
    goto* Handlers[Decode(lc)];
}

// Runs one instruction through the reference step. Handlers jump here before changing anything of
// their own; publishing first gives StepBody the true registers and the devices the tick of this
// very step.
L_Delegate : {
    // Noted before StepBody moves the location counter, and before the publish that copies it to
    // FLastCheckedCell.
    if (Checked)
        lastCell = lc;
    VORTIK_PUBLISH();
    const bool more = StepBody();
    // Must come before the load: leftAtLoad then starts from the lowered count, and the step is
    // not counted a second time beside what FInstructions holds.
    --left;
    VORTIK_LOAD();
    if (!more)
        VORTIK_LEAVE(lsFalse);
    if (Careful && !memory.FWatchHits.empty())
        VORTIK_LEAVE(lsTrue);
    // The filters are not consulted on this path, so the check can be called here even when none
    // of them holds. Nothing has to be published, as the machine is already up to date after
    // StepBody.
    if (Checked && FCheck(FCheckContext, *this, lastCell, instructions))
        goto L_CheckStop;
    if (left == 0)
        VORTIK_LEAVE(lsTrue);
    // A delegated step can change what NeedsCare looks at, and the fast handlers do not ask for
    // themselves, so this is the moment to change loops. It comes after the test for 0, so a run
    // that is over does not start another variant.
    if (NeedsCare() != Careful)
        VORTIK_LEAVE(lsSwitch);
    if (Careful)
        ++pending;
    VORTIK_DISPATCH();
}

// Comes from VORTIK_NEXT before the next step's tick was added, so the flush covers finished steps
// only.
L_Calm : {
    // A device due to become ready, or a watched cell written.
    VORTIK_FLUSH();
    // A store into a watched cell sets nextEvent to 0, which brings the loop here as soon as that
    // instruction is done. With several hits in one MOVE, all of them are noted before the loop
    // leaves.
    if (!memory.FWatchHits.empty()) {
        VORTIK_PUBLISH();
        VORTIK_LEAVE(LookAhead() ? lsTrue : lsFalse);
    }
    if (!NeedsCare()) {
        VORTIK_PUBLISH();
        VORTIK_LEAVE(lsSwitch);
    }
    // The tick that VORTIK_NEXT skipped when it jumped here, for the step now dispatched.
    ++pending;
    VORTIK_DISPATCH();
}

L_CheckStop : {
    VORTIK_PUBLISH(); // the check may have seen only part of it
    // Tells this stop from one at a breakpoint, which sets msStopped alone.
    FCheckStopped = true;
    FState = msStopped;
    VORTIK_LEAVE(lsFalse);
}

L_End:
    // Past the last cell: the look-ahead ends the run before another step.
    if (Careful)
        --pending;
// Reached from VORTIK_NEXT before a tick is taken for a further step, so unlike L_End there is
// none to give back.
L_Finish : {
    VORTIK_PUBLISH();
    VORTIK_LEAVE(LookAhead() ? lsTrue : lsFalse);
}

// Even an instruction without effect has its M tested. VORTIK_NEXT then charges time and passes to
// the cell at the old lc before lc moves on.
L_Nop : {
    VORTIK_IN_TWO_BYTES();
    VORTIK_NEXT(lc + 1);
}

L_AddFull:
L_SubFull : {
    VORTIK_READABLE();
    const int v = ValueOf(words[M]);
    // The two handlers share their code, and the tag tells them apart. It is read before
    // VORTIK_NEXT changes lc.
    a = Sum(a, ValueOf(a) + (tags[lc] == opAddFull ? v : -v), overflow);
    VORTIK_NEXT(lc + 1);
}

L_AddField:
L_SubField : {
    VORTIK_READABLE();
    const int v = fieldOf(*d, words[M]);
    a = Sum(a, ValueOf(a) + (tags[lc] == opAddField ? v : -v), overflow);
    VORTIK_NEXT(lc + 1);
}

L_Mul : {
    VORTIK_READABLE();
    const std::int64_t v = fieldOf(*d, words[M]);
    // The sign comes from A's sign bit, so a -0 in A counts as negative, while a -0 in memory has
    // become a plain 0 in v and counts as positive.
    const std::uint32_t sign = SignOf((v < 0) != ((a & S) != 0));
    const std::int64_t p = std::int64_t{ValueOf(a)} * v;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(p < 0 ? -p : p);
    // The product has up to 60 bits: the upper 30 go to A, the lower 30 to X, both with the same
    // sign. For A = -2 and a field of 536870912 the magnitude is 1073741824, so A becomes -1 and X
    // becomes -0.
    a = sign | static_cast<std::uint32_t>(magnitude >> 30);
    x = sign | static_cast<std::uint32_t>(magnitude & Mag);
    VORTIK_NEXT(lc + 1);
}

L_Div : {
    VORTIK_READABLE();
    const int v = fieldOf(*d, words[M]);
    const bool s = (a & S) != 0;
    const std::uint64_t dividend = a & Mag;
    const std::uint64_t divisor = Magnitude(v);
    // A dividend part in A below the divisor guarantees a quotient below 1073741824, which fits A.
    // Otherwise, and for a zero divisor, the toggle is set and both registers get the largest
    // negative word.
    if (divisor == 0 || dividend >= divisor) {
        a = x = S | Mag;
        overflow = true;
    } else {
        // A and X together form the dividend; X's sign plays no part. With A = -0, X = 17 and a
        // divisor of +3, D is 17, the quotient -5 goes to A and the remainder -2 to X, which takes
        // A's old sign.
        const std::uint64_t D = (dividend << 30) + (x & Mag);
        a = SignOf((v < 0) != s) | static_cast<std::uint32_t>(D / divisor);
        x = SignOf(s) | static_cast<std::uint32_t>(D % divisor);
    }
    VORTIK_NEXT(lc + 1);
}

L_Num : {
    VORTIK_IN_TWO_BYTES();
    std::int64_t n = 0, weight = 1;
    for (const std::uint32_t word : {x, a})
        for (int shift = 0; shift < 30; shift += 6) {
            // Only the last decimal digit of a byte counts, so byte values 9 and 39 both stand for
            // 9. X comes first and gives the five low digits.
            n += ((word >> shift) & 63) % 10 * weight;
            weight *= 10;
        }
    // Ten digits reach 9999999999, more than a word holds. A then keeps the low 30 bits:
    // 1073741824 leaves a magnitude of 0 with the toggle on.
    if (n > Lim)
        overflow = true;
    a = (a & S) | (static_cast<std::uint32_t>(n) & Mag);
    VORTIK_NEXT(lc + 1);
}

L_Char : {
    VORTIK_IN_TWO_BYTES();
    std::uint32_t n = a & Mag;
    // The lowest digit goes to X's byte 5, and ten places are enough for the largest magnitude,
    // 1073741823. For 12345 X gets the bytes 31 32 33 34 35 and A gets 30 five times.
    std::uint32_t digits[2] = {0, 0}; // X, A
    for (std::uint32_t& word : digits)
        for (int shift = 0; shift < 30; shift += 6) {
            word |= (n % 10 + 30) << shift;
            n /= 10;
        }
    a = (a & S) | digits[1];
    x = (x & S) | digits[0];
    VORTIK_NEXT(lc + 1);
}

L_Shift : {
    VORTIK_ADDRESS();
    // A negative M is an error that StepBody reports. An M beyond two bytes is tested in the same
    // place because this handler takes the bare address.
    if (M < 0 || M > MIXAddressLimit)
        goto L_Delegate;
    const int F = d->Reg;
    const std::uint64_t value = a & Mag;
    if (F <= 1) { // SLA, SRA: A's bytes only
        // Five bytes or more shift everything out. The explicit test also keeps the shift count
        // below 64, beyond which the C++ operator is undefined.
        const std::uint64_t r = M >= 5 ? 0 : F == 0 ? (value << (6 * M)) & Mag : value >> (6 * M);
        a = (a & S) | static_cast<std::uint32_t>(r);
        VORTIK_NEXT(lc + 1);
    }
    constexpr std::uint64_t Mask60 = (std::uint64_t{1} << 60) - 1;
    // A's magnitude sits above X's, making one 60-bit number. The signs stay out of it and are put
    // back unchanged at the end.
    const std::uint64_t v = (value << 30) | (x & Mag);
    const int n = F >= 6 ? M : 6 * M; // SLB, SRB count bits
    std::uint64_t r;
    if (F == 2 || F == 6)
        r = n >= 60 ? 0 : (v << n) & Mask60;
    else if (F == 3 || F == 7)
        r = n >= 60 ? 0 : v >> n;
    else { // SLC, SRC: rotations within 60 bits
        // Every rotation is done as a left one. SRC by 1 has n = 6 and turns left by 54, which
        // moves the lowest byte of X to the top of A. The second remainder turns 60 back into 0.
        int shift = n % 60;
        if (F == 5)
            shift = (60 - shift) % 60;
        r = shift == 0 ? v : ((v << shift) | (v >> (60 - shift))) & Mask60;
    }
    a = (a & S) | static_cast<std::uint32_t>(r >> 30);
    x = (x & S) | static_cast<std::uint32_t>(r & Mag);
    VORTIK_NEXT(lc + 1);
}

L_Move : {
    VORTIK_IN_TWO_BYTES();
    const int count = d->Reg;
    const int to = iv[1];
    // Every word must move, or Step moves them up to the failing one.
    for (int i = 0; i < count; ++i) {
        // The whole range is tested before the first store, so a delegated MOVE starts from
        // untouched memory and I1.
        if (!InMemory(M + i) || !InMemory(to + i))
            goto L_Delegate;
        if (Careful && ((flags[M + i] | flags[to + i]) & TMIXMemory::flLocked))
            goto L_Delegate;
    }
    // One word at a time, so a move onto the next cell repeats the first word.
    for (int i = 0; i < count; ++i)
        VORTIK_STORE(to + i, words[M + i]);
    // Done after all the stores; to was read beforehand, so the target address stays fixed while
    // the words move. A result of zero is +0.
    setIndex(1, to + count, to + count < 0);
    VORTIK_NEXT(lc + 1);
}

L_LdaFull : {
    VORTIK_READABLE();
    // A full load goes by value: a cell holding -0 loads as +0.
    a = Plain(words[M]);
    VORTIK_NEXT(lc + 1);
}

L_LdaField : {
    VORTIK_READABLE();
    const int v = fieldOf(*d, words[M]);
    a = Signed(v, false);
    VORTIK_NEXT(lc + 1);
}

L_LdxFull : {
    VORTIK_READABLE();
    x = Plain(words[M]);
    VORTIK_NEXT(lc + 1);
}

L_LdxField : {
    VORTIK_READABLE();
    const int v = fieldOf(*d, words[M]);
    x = Signed(v, false);
    VORTIK_NEXT(lc + 1);
}

L_LdanField : {
    VORTIK_READABLE();
    // Negated as a number, so a zero field gives +0 and not -0.
    const int v = -fieldOf(*d, words[M]);
    a = Signed(v, false);
    VORTIK_NEXT(lc + 1);
}

L_LdxnField : {
    VORTIK_READABLE();
    const int v = -fieldOf(*d, words[M]);
    x = Signed(v, false);
    VORTIK_NEXT(lc + 1);
}

L_LdiField:
L_LdinField : {
    VORTIK_READABLE();
    int v = fieldOf(*d, words[M]);
    if (tags[lc] == opLdinField)
        v = -v;
    // A field may hold more than two bytes, for instance 4096. The test comes before setIndex, so
    // the register is still unchanged when StepBody takes over.
    if (!InTwoBytes(v))
        goto L_Delegate; // the index register's error
    setIndex(d->Reg, v, v < 0);
    VORTIK_NEXT(lc + 1);
}

L_StaFull : {
    VORTIK_WRITABLE();
    // A -0 in A is stored as +0, in keeping with the field stores, which go through ValueOf.
    VORTIK_STORE(M, Plain(a));
    VORTIK_NEXT(lc + 1);
}

L_StxFull : {
    VORTIK_WRITABLE();
    VORTIK_STORE(M, Plain(x));
    VORTIK_NEXT(lc + 1);
}

L_StaField:
L_StxField:
L_StiField:
L_StjField:
L_StzField : {
    VORTIK_WRITABLE();
    const std::uint8_t op = tags[lc];
    const int v = op == opStaField ? ValueOf(a)
        : op == opStxField         ? ValueOf(x)
        : op == opStiField         ? iv[d->Reg]
        : op == opStjField         ? ValueOf(j)
                                   : 0;
    // For an STJ into the sign and bytes 1 and 2, only the address part of the word changes, so
    // the store patches the decoded entry and the target keeps its handler. A field reaching bytes
    // 3 to 5 that changes them sends the target back to L_Trap.
    VORTIK_STORE(M, withField(*d, words[M], v));
    VORTIK_NEXT(lc + 1);
}

L_JumpBusy:
L_JumpReady : {
    VORTIK_IN_TWO_BYTES();
    const int unit = d->Reg;
    if (unit < FirstUnit || unit > LastUnit || !FDevices[unit - FirstUnit]->Data())
        goto L_Delegate; // the device's error
    // The device must have all ticks up to and including this step before its state is read.
    // Should the jump be delegated afterwards, the publish finds nothing pending and gives no tick
    // twice.
    VORTIK_FLUSH();
    const bool ready = FDevices[unit - FirstUnit]->BusyCount() == 0;
    if (ready == (tags[lc] == opJumpReady)) {
        if (!InMemory(M))
            goto L_Delegate;
        j = static_cast<std::uint32_t>(lc + 1);
        VORTIK_NEXT(M);
    }
    VORTIK_NEXT(lc + 1);
}

// A taken jump: to M in memory, J the return address (but for JSJ); a
// jump out of memory goes to StepBody, whose look-ahead ends the run.
#define VORTIK_JUMP(taken, keepJ)                                                                                      \
    do {                                                                                                               \
        if (taken) {                                                                                                   \
            if (!InMemory(VORTIK_ADDRESS()))                                                                           \
                goto L_Delegate;                                                                                       \
            if (!(keepJ))                                                                                              \
                j = static_cast<std::uint32_t>(lc + 1);                                                                \
            VORTIK_NEXT(M);                                                                                            \
        }                                                                                                              \
        VORTIK_IN_TWO_BYTES();                                                                                         \
        VORTIK_NEXT(lc + 1);                                                                                           \
    } while (0)

L_Jmp : {
    VORTIK_JUMP(true, false);
}

L_Jsj : {
    VORTIK_JUMP(true, true);
}

L_Jov:
L_Jnov : {
    // Either one turns the toggle off, whether it jumps or not.
    const bool taken = overflow == (tags[lc] == opJov);
    // Every reason to delegate is tested before the toggle is cleared; StepBody would otherwise
    // see it already off and decide the jump wrongly.
    if (!InTwoBytes(VORTIK_ADDRESS()) || (taken && !InMemory(M)))
        goto L_Delegate;
    overflow = false;
    VORTIK_JUMP(taken, false);
}

L_JumpCompare : {
    // Cond is a set of accepted results, one bit each: 6 has bits 1 and 2 and so jumps on equal or
    // greater.
    VORTIK_JUMP((d->Cond >> comparison) & 1u, false);
}

L_JaSign : {
    // The same kind of set over the sign: 5 has bits 0 and 2 and jumps when A is not zero. A -0
    // counts as zero, because the test goes by value.
    VORTIK_JUMP((d->Cond >> SignCase(ValueOf(a))) & 1u, false);
}

L_JxSign : {
    VORTIK_JUMP((d->Cond >> SignCase(ValueOf(x))) & 1u, false);
}

L_JiSign : {
    VORTIK_JUMP((d->Cond >> SignCase(iv[d->Reg])) & 1u, false);
}

L_JaParity : {
    VORTIK_JUMP((a & 1u) == d->Cond, false);
}

L_JxParity : {
    VORTIK_JUMP((x & 1u) == d->Cond, false);
}

L_JiParity : {
    // Index registers are held by value, so the magnitude is taken first; the parity does not
    // depend on the sign.
    VORTIK_JUMP((Magnitude(iv[d->Reg]) & 1u) == d->Cond, false);
}

L_IncA:
L_IncX : {
    VORTIK_IN_TWO_BYTES();
    const int m = (d->Flags & TDecoded::Negate) ? -M : M;
    if (tags[lc] == opIncA)
        a = Sum(a, ValueOf(a) + m, overflow);
    else
        x = Sum(x, ValueOf(x) + m, overflow);
    VORTIK_NEXT(lc + 1);
}

L_IncI : {
    VORTIK_IN_TWO_BYTES();
    const int r = d->Reg;
    const int v = iv[r] + ((d->Flags & TDecoded::Negate) ? -M : M);
    // Tested on the new value before the register is touched, so the delegated step starts from
    // the old one.
    if (!InTwoBytes(v))
        goto L_Delegate; // the index register's error
    // A zero keeps the register's sign.
    setIndex(r, v, v != 0 ? v < 0 : ((negatives >> r) & 1u) != 0);
    VORTIK_NEXT(lc + 1);
}

L_EntA:
L_EntX:
L_EntI : {
    VORTIK_IN_TWO_BYTES();
    // ENT: a zero takes the instruction's sign; ENN: M negated, a zero the opposite sign.
    const bool negate = (d->Flags & TDecoded::Negate) != 0;
    const int v = negate ? -M : M;
    // Matters when the index cancels the address: an ENTA with address -5 and an index of 5 has M
    // = 0 and leaves -0 in A, while ENNA with the same operand leaves +0.
    const bool negativeZero = ((d->Flags & TDecoded::Negative) != 0) != negate;
    const std::uint8_t op = tags[lc];
    if (op == opEntA)
        a = Signed(v, negativeZero);
    else if (op == opEntX)
        x = Signed(v, negativeZero);
    else
        setIndex(d->Reg, v, v < 0 || (v == 0 && negativeZero));
    VORTIK_NEXT(lc + 1);
}

// The result does not depend on any data, so no cell is read and M needs only to fit two bytes,
// not to lie in memory.
L_CmpEqual : {
    VORTIK_IN_TWO_BYTES();
    comparison = 1;
    VORTIK_NEXT(lc + 1);
}

L_CmpaFull : {
    VORTIK_READABLE();
    // Compared by value, so +0 and -0 are equal here without a special case.
    comparison = compare(ValueOf(a), ValueOf(words[M]));
    VORTIK_NEXT(lc + 1);
}

L_CmpxFull : {
    VORTIK_READABLE();
    comparison = compare(ValueOf(x), ValueOf(words[M]));
    VORTIK_NEXT(lc + 1);
}

L_CmpaField:
L_CmpxField:
L_CmpiField : {
    VORTIK_READABLE();
    const std::uint8_t op = tags[lc];
    const std::uint32_t reg = op == opCmpaField ? a : op == opCmpxField ? x : indexBits(d->Reg);
    const std::uint32_t word = words[M];
    // +0 and -0 are equal in every field.
    comparison = (reg & Mag) == 0 && (word & Mag) == 0 ? 1 : compare(fieldOf(*d, reg), fieldOf(*d, word));
    VORTIK_NEXT(lc + 1);
}

#undef VORTIK_LOAD
#undef VORTIK_FLUSH
#undef VORTIK_PUBLISH
#undef VORTIK_LEAVE
#undef VORTIK_DISPATCH
#undef VORTIK_NEXT
#undef VORTIK_ADDRESS
#undef VORTIK_READABLE
#undef VORTIK_IN_TWO_BYTES
#undef VORTIK_STORE
#undef VORTIK_WRITABLE
#undef VORTIK_JUMP
}

// RunFast chooses among all four combinations at run time, while the flags are constants inside
// each, so the careful and checked branches drop out of the variants that do not need them.
template int TMIXMachine::RunLoop<false, false>(TLoop&);
template int TMIXMachine::RunLoop<true, false>(TLoop&);
template int TMIXMachine::RunLoop<false, true>(TLoop&);
template int TMIXMachine::RunLoop<true, true>(TLoop&);
