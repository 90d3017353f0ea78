// The fast run loop: RunSteps over a pre-decoded copy of memory, with the
// registers in locals. Whatever it does not handle itself (the dialogs, the
// devices' transfers, floating point, every error) it hands to the reference
// step with the registers published, so both paths share one behaviour.
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"

namespace {

constexpr std::uint32_t S = MIXSignBit;
constexpr std::uint32_t Mag = MIXMagnitudeMask;
constexpr std::int64_t Lim = MIXWordLimit;
// Never a word: a key with it never matches, so the cell is looked at each time.
constexpr std::uint32_t NoKey = 0x80000000u;

enum TOp : std::uint8_t {
    opSlow,
    opNop,
    opAdd,
    opSub,
    opMul,
    opDiv,
    opNum,
    opChar,
    opShift,
    opMove,
    opLoad,
    opLoadNeg,
    opStore,
    opJump,
    opRegJump,
    opInc,
    opDec,
    opEnt,
    opEnn,
    opCompare,
    opJumpBusy,
    opJumpReady,
};

// Registers in the loop: 0 A, 1..6 I1..I6, 7 X, 8 J, 9 a constant +0 (STZ).
constexpr int RegZero = 9;

int ValueOf(std::uint32_t bits)
{
    const int m = static_cast<int>(bits & Mag);
    return (bits & S) ? -m : m;
}

std::uint32_t SignOf(bool negative) { return negative ? S : 0u; }

std::uint64_t Abs(std::int64_t v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

std::uint32_t Signed(std::int64_t v, bool negativeZero)
{
    return SignOf(v < 0 || (v == 0 && negativeZero)) | static_cast<std::uint32_t>(Abs(v));
}

} // namespace

struct TMIXMachine::TDecoded {
    std::uint32_t Key = NoKey; // the word this entry was decoded from
    std::uint8_t Op = opSlow;
    std::uint8_t I = 0;
    std::uint8_t F = 0;
    std::uint8_t Reg = 0;
    std::int16_t Address = 0; // M before indexing
    std::uint8_t Shift = 0;   // a field (L:R): 6 (5 - R)
    bool FieldSign = false;   // the field holds the sign (L = 0)
    bool Negative = false;    // the instruction's sign
    std::int16_t Time = 0;
    std::uint32_t Mask = 0; // a field: its bytes, right-aligned
};

TMIXMachine::TDecodedCache::TDecodedCache() : Entries(new TDecoded[MIXMemorySize]) { }
TMIXMachine::TDecodedCache::~TDecodedCache() = default;

void TMIXMachine::InvalidateDecoded()
{
    for (int a = 0; a < MIXMemorySize; ++a)
        FDecoded.Entries[a].Key = NoKey;
    FDecodedTraps = FMemory->FTrapChanges;
    FDecodedConfirm = FConfirmNonASM;
}

void TMIXMachine::Decode(int address)
{
    TDecoded& d = FDecoded.Entries[address];
    const TMIXMemoryCell& cell = FMemory->FCells[address];
    const std::uint32_t bits = cell.FWord.FBits;
    d = TDecoded{};
    d.Key = bits;
    const int C = static_cast<int>(bits & 63);
    const int F = static_cast<int>((bits >> 6) & 63);
    const int I = static_cast<int>((bits >> 12) & 63);
    const int L = F >> 3, R = F & 7;
    // An invalid index goes to Step, which names it; the loop indexes nothing.
    d.I = static_cast<std::uint8_t>(I > 6 ? 0 : I);
    d.F = static_cast<std::uint8_t>(F);
    d.Negative = (bits & S) != 0;
    d.Address = static_cast<std::int16_t>(d.Negative ? -static_cast<int>((bits >> 18) & 4095) : (bits >> 18) & 4095);
    d.Time = FTimes[C][F];
    // A field that names bytes: (L:R) with 1 <= R <= 5, L <= R.
    const bool field = L <= R && R >= 1 && R <= 5;
    if (field) {
        d.Shift = static_cast<std::uint8_t>(6 * (5 - R));
        d.FieldSign = L == 0;
        d.Mask = (1u << (6 * (R - (L == 0 ? 1 : L) + 1))) - 1;
    }
    TOp op = opSlow;
    if (I > 6 || d.Time == NoTime)
        op = opSlow;
    else if (C == 0)
        op = opNop;
    else if (C <= 4)
        op = F == 6 || !field ? opSlow : C == 1 ? opAdd : C == 2 ? opSub : C == 3 ? opMul : opDiv;
    else if (C == 5)
        op = F == 0 ? opNum : F == 1 ? opChar : opSlow;
    else if (C == 6)
        op = F <= 7 ? opShift : opSlow;
    else if (C == 7)
        op = opMove;
    else if (C <= 23) {
        op = !field ? opSlow : C >= 16 ? opLoadNeg : opLoad;
        d.Reg = static_cast<std::uint8_t>((C - 8) & 7);
    } else if (C <= 33) {
        op = field ? opStore : opSlow;
        d.Reg = static_cast<std::uint8_t>(C == 33 ? RegZero : C - 24);
    } else if (C == 34 || C == 38)
        op = C == 34 ? opJumpBusy : opJumpReady;
    else if (C <= 38)
        op = opSlow;
    else if (C == 39)
        op = F <= 9 ? opJump : opSlow;
    else if (C <= 47) {
        op = F <= 7 ? opRegJump : opSlow;
        d.Reg = static_cast<std::uint8_t>(C - 40);
    } else if (C <= 55) {
        op = F == 0 ? opInc : F == 1 ? opDec : F == 2 ? opEnt : F == 3 ? opEnn : opSlow;
        d.Reg = static_cast<std::uint8_t>(C - 48);
    } else {
        op = (C == 56 && F == 6) || !(F == 0 || field) ? opSlow : opCompare;
        d.Reg = static_cast<std::uint8_t>(C - 56);
    }
    d.Op = op;
}

bool TMIXMachine::FastLoopAllowed() const
{
    const bool batched = FBatchedListeners;
    if (FMemory->OnCellChange && !batched)
        return false;
    const TMIXCPU& cpu = *FCPU;
    if (cpu.LC().OnChange && !batched)
        return false;
    for (const TMIXWord* reg : FRegisters)
        if (reg->OnChange)
            return false;
    return true;
}

int TMIXMachine::BusyDevices() const
{
    int busy = 0;
    for (const auto& device : FDevices)
        busy += device->BusyCount() > 0;
    return busy + (FMemory->FLockedCount > 0);
}

bool TMIXMachine::RunFast(std::int64_t count)
{
    // A location counter set outside memory (by an edit): Step's error.
    const int start = FCPU->LC().Value();
    if (start < 0 || start >= MIXMemorySize)
        return StepOnce();
    FState = msExecuting;
    if (FDecodedTraps != FMemory->FTrapChanges || FDecodedConfirm != FConfirmNonASM)
        InvalidateDecoded();

    TMIXCPU& cpu = *FCPU;
    TMIXMemoryCell* const cells = FMemory->FCells.get();
    TDecoded* const cache = FDecoded.Entries.get();
    std::uint32_t R[10];
    int lc = 0;
    bool overflow = false;
    int comparison = 1;
    std::int64_t cycles = 0, instructions = 0;
    int guard = 0; // devices busy or cells locked: tick, and look at locks

    const auto load = [&] {
        for (int r = 0; r < 9; ++r)
            R[r] = FRegisters[r]->FBits;
        R[RegZero] = 0;
        lc = cpu.LC().Value();
        overflow = cpu.Overflow();
        comparison = cpu.Comparison();
        cycles = FCycles;
        instructions = FInstructions;
        guard = BusyDevices();
    };
    const auto publish = [&] {
        for (int r = 0; r < 9; ++r)
            FRegisters[r]->SetBits(R[r]);
        cpu.LC().SetValue(lc);
        cpu.SetOverflow(overflow);
        cpu.SetComparison(comparison);
        FCycles = cycles;
        FInstructions = instructions;
    };
    // The reference step for this instruction (the devices ticked already).
    const auto delegate = [&]() -> bool {
        publish();
        const std::uint64_t traps = FMemory->FTrapChanges;
        const bool result = StepBody();
        load();
        // A dialog may have set a breakpoint.
        if (traps != FMemory->FTrapChanges)
            InvalidateDecoded();
        return result;
    };
    const auto fieldOf = [](const TDecoded& d, std::uint32_t w) {
        int v = static_cast<int>((w >> d.Shift) & d.Mask);
        return d.FieldSign && (w & S) ? -v : v;
    };
    const auto usable = [cells](int m) { return m >= 0 && m < MIXMemorySize && cells[m].FLockedBy == -1; };
    const auto store = [cells](int m, std::uint32_t bits) {
        TMIXMemoryCell& target = cells[m];
        if (target.FWord.FBits != bits) {
            target.FWord.FBits = bits;
            ++target.FWordChanges;
        }
    };

    load();
    bool first = true;
    std::int64_t steps = 0;
    for (;;) {
        TMIXMemoryCell& cell = cells[lc];
        TDecoded* d = &cache[lc];
        if (d->Key != cell.FWord.FBits) [[unlikely]] {
            // The look-ahead of the last step: a breakpoint stops before its cell.
            if (cell.FBreakpoint && !first) {
                publish();
                FState = msStopped;
                return false;
            }
            if (guard) {
                for (auto& device : FDevices)
                    device->Tick();
                guard = BusyDevices();
            }
            if (cell.FBreakpoint || (cell.FSourceLine == -1 && FConfirmNonASM) || cell.FLockedBy != -1) {
                if (!delegate())
                    return false;
                goto next_step;
            }
            Decode(lc);
        } else if (guard) [[unlikely]] {
            for (auto& device : FDevices)
                device->Tick();
            guard = BusyDevices();
            if (cell.FLockedBy != -1) {
                if (!delegate())
                    return false;
                goto next_step;
            }
        }
        {
            const int at = lc;
            int M = d->Address;
            if (d->I != 0)
                M += ValueOf(R[d->I]);
            if (M > MIXAddressLimit || M < -MIXAddressLimit) [[unlikely]] {
                if (!delegate())
                    return false;
                goto next_step;
            }
            int time = d->Time;
            int next = at + 1;
            switch (d->Op) {
            case opNop: break;
            case opAdd:
            case opSub: {
                if (!usable(M))
                    goto slow;
                const std::int64_t V = fieldOf(*d, cells[M].FWord.FBits);
                const std::int64_t r = ValueOf(R[0]) + (d->Op == opAdd ? V : -V);
                if (r > Lim || r < -Lim)
                    overflow = true;
                R[0] = Signed(r % (Lim + 1), (R[0] & S) != 0);
                break;
            }
            case opMul: {
                if (!usable(M))
                    goto slow;
                const std::int64_t V = fieldOf(*d, cells[M].FWord.FBits);
                const std::uint32_t sign = SignOf((V < 0) != ((R[0] & S) != 0));
                const std::uint64_t p = Abs(std::int64_t{ValueOf(R[0])} * V);
                R[0] = sign | static_cast<std::uint32_t>(p >> 30);
                R[7] = sign | static_cast<std::uint32_t>(p & Mag);
                break;
            }
            case opDiv: {
                if (!usable(M))
                    goto slow;
                const std::int64_t V = fieldOf(*d, cells[M].FWord.FBits);
                const bool s = (R[0] & S) != 0;
                const std::uint64_t a = R[0] & Mag;
                const std::uint64_t v = Abs(V);
                if (v == 0 || a >= v) {
                    R[0] = R[7] = S | Mag;
                    overflow = true;
                    break;
                }
                const std::uint64_t D = (a << 30) + (R[7] & Mag);
                R[0] = SignOf((V < 0) != s) | static_cast<std::uint32_t>(D / v);
                R[7] = SignOf(s) | static_cast<std::uint32_t>(D % v);
                break;
            }
            case opNum: {
                std::int64_t n = 0, weight = 1;
                for (const std::uint32_t word : {R[7], R[0]})
                    for (int shift = 0; shift < 30; shift += 6) {
                        n += ((word >> shift) & 63) % 10 * weight;
                        weight *= 10;
                    }
                if (n > Lim)
                    overflow = true;
                R[0] = (R[0] & S) | (static_cast<std::uint32_t>(n) & Mag);
                break;
            }
            case opChar: {
                std::uint32_t n = R[0] & Mag;
                std::uint32_t digits[2] = {0, 0}; // X, A
                for (std::uint32_t& word : digits)
                    for (int shift = 0; shift < 30; shift += 6) {
                        word |= (n % 10 + 30) << shift;
                        n /= 10;
                    }
                R[0] = (R[0] & S) | digits[1];
                R[7] = (R[7] & S) | digits[0];
                break;
            }
            case opShift: {
                if (M < 0)
                    goto slow;
                const int F = d->F;
                const std::uint64_t a = R[0] & Mag;
                if (F <= 1) {
                    const std::uint64_t r = M >= 5 ? 0 : F == 0 ? (a << (6 * M)) & Mag : a >> (6 * M);
                    R[0] = (R[0] & S) | static_cast<std::uint32_t>(r);
                    break;
                }
                constexpr std::uint64_t Mask60 = (std::uint64_t{1} << 60) - 1;
                const std::uint64_t v = (a << 30) | (R[7] & Mag);
                const int n = F >= 6 ? M : 6 * M;
                std::uint64_t r;
                if (F == 2 || F == 6)
                    r = n >= 60 ? 0 : (v << n) & Mask60;
                else if (F == 3 || F == 7)
                    r = n >= 60 ? 0 : v >> n;
                else {
                    int left = n % 60;
                    if (F == 5)
                        left = (60 - left) % 60;
                    r = left == 0 ? v : ((v << left) | (v >> (60 - left))) & Mask60;
                }
                R[0] = (R[0] & S) | static_cast<std::uint32_t>(r >> 30);
                R[7] = (R[7] & S) | static_cast<std::uint32_t>(r & Mag);
                break;
            }
            case opMove: {
                const int F = d->F;
                const int to = ValueOf(R[1]);
                for (int i = 0; i < F; ++i)
                    if (!usable(M + i) || !usable(to + i))
                        goto slow;
                for (int i = 0; i < F; ++i)
                    store(to + i, cells[M + i].FWord.FBits);
                R[1] = Signed(to + F, false);
                time = 2 * F + 1;
                break;
            }
            case opLoad:
            case opLoadNeg: {
                if (!usable(M))
                    goto slow;
                int v = fieldOf(*d, cells[M].FWord.FBits);
                if (d->Op == opLoadNeg)
                    v = -v;
                const int reg = d->Reg;
                if (reg >= 1 && reg <= 6 && (v > MIXAddressLimit || v < -MIXAddressLimit))
                    goto slow;
                R[reg] = SignOf(v < 0) | static_cast<std::uint32_t>(v < 0 ? -v : v);
                break;
            }
            case opStore: {
                if (!usable(M))
                    goto slow;
                const std::uint32_t old = cells[M].FWord.FBits;
                const int v = ValueOf(R[d->Reg]);
                std::uint32_t bits = old;
                if (d->FieldSign)
                    bits = v < 0 ? (bits | S) : (bits & ~S);
                const std::uint32_t mask = d->Mask << d->Shift;
                bits = (bits & ~mask) | ((static_cast<std::uint32_t>(v < 0 ? -v : v) << d->Shift) & mask);
                store(M, bits);
                break;
            }
            case opJump: {
                bool taken;
                switch (d->F) {
                case 0:
                case 1: taken = true; break;
                case 2:
                    taken = overflow;
                    overflow = false;
                    break;
                case 3:
                    taken = !overflow;
                    overflow = false;
                    break;
                case 4: taken = comparison == 0; break;
                case 5: taken = comparison == 1; break;
                case 6: taken = comparison == 2; break;
                case 7: taken = comparison != 0; break;
                case 8: taken = comparison != 1; break;
                default: taken = comparison != 2; break;
                }
                if (taken) {
                    next = M;
                    if (d->F != 1)
                        R[8] = static_cast<std::uint32_t>(at + 1);
                }
                break;
            }
            case opRegJump: {
                const int v = ValueOf(R[d->Reg]);
                bool taken;
                switch (d->F) {
                case 0: taken = v < 0; break;
                case 1: taken = v == 0; break;
                case 2: taken = v > 0; break;
                case 3: taken = v >= 0; break;
                case 4: taken = v != 0; break;
                case 5: taken = v <= 0; break;
                case 6: taken = v % 2 == 0; break;
                default: taken = v % 2 != 0; break;
                }
                if (taken) {
                    next = M;
                    R[8] = static_cast<std::uint32_t>(at + 1);
                }
                break;
            }
            case opInc:
            case opDec: {
                const int reg = d->Reg;
                const std::int64_t r = std::int64_t{ValueOf(R[reg])} + (d->Op == opInc ? M : -M);
                const std::int64_t q = r % (Lim + 1);
                if (reg >= 1 && reg <= 6 && (q > MIXAddressLimit || q < -MIXAddressLimit))
                    goto slow;
                if (r > Lim || r < -Lim)
                    overflow = true;
                R[reg] = Signed(q, (R[reg] & S) != 0);
                break;
            }
            case opEnt: R[d->Reg] = Signed(M, d->Negative); break;
            case opEnn: R[d->Reg] = Signed(-M, !d->Negative); break;
            case opCompare: {
                int result = 1;
                if (d->F != 0) {
                    if (!usable(M))
                        goto slow;
                    const std::uint32_t reg = R[d->Reg], word = cells[M].FWord.FBits;
                    if ((reg & Mag) != 0 || (word & Mag) != 0) {
                        const int a = fieldOf(*d, reg), b = fieldOf(*d, word);
                        result = a < b ? 0 : a > b ? 2 : 1;
                    }
                }
                comparison = result;
                break;
            }
            case opJumpBusy:
            case opJumpReady: {
                const int unit = d->F;
                if (unit < FirstUnit || unit > LastUnit || !FDevices[unit - FirstUnit]->Data())
                    goto slow;
                const bool ready = FDevices[unit - FirstUnit]->BusyCount() == 0;
                if (ready == (d->Op == opJumpReady)) {
                    next = M;
                    R[8] = static_cast<std::uint32_t>(at + 1);
                }
                break;
            }
            default:
            slow:
                if (!delegate())
                    return false;
                goto next_step;
            }
            cycles += time;
            ++instructions;
            ++cell.FPassCount;
            cell.FCycles += time;
            lc = next;
        }
        first = false;
        if (++steps == count || static_cast<unsigned>(lc) >= static_cast<unsigned>(MIXMemorySize)) [[unlikely]] {
            publish();
            return LookAhead();
        }
        continue;
    next_step:
        first = false;
        if (++steps == count)
            return true;
    }
}
