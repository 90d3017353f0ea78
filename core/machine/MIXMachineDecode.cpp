// Decoding for the run loop: each word once, into the operation that runs it
// and its operands, until the store path clears the cell's code tag.
#include "devices/MIXDevice.h"
#include "machine/MIXDecoded.h"
#include <algorithm>

namespace {

// A jump's condition as the cases it is taken in: bit 0 less (or negative),
// bit 1 equal (zero), bit 2 greater (positive), by the variants L, E, G,
// GE, NE, LE (and N, Z, P, NN, NZ, NP of the register jumps).
constexpr std::uint8_t Conditions[6] = {0b001, 0b010, 0b100, 0b110, 0b101, 0b011};

} // namespace

TMIXMachine::TDecodedCache::TDecodedCache() : Entries(new TDecoded[MIXMemorySize + 1]) { }
TMIXMachine::TDecodedCache::~TDecodedCache() = default;

void TMIXMachine::InvalidateDecoded()
{
    auto& tags = FMemory->FCodeTags;
    std::fill(tags.begin(), tags.end() - 1, std::uint8_t{opTrap});
    tags.back() = opEnd;
    FDecodedConfirm = FConfirmNonASM;
}

bool TMIXMachine::FastLoopAllowed() const
{
    const bool batched = FBatchedListeners;
    if (FMemory->OnCellChange && !batched)
        return false;
    if (FCPU->LC().OnChange && !batched)
        return false;
    return std::none_of(
        std::begin(FRegisters), std::end(FRegisters), [](const TMIXWord* r) { return bool(r->OnChange); });
}

bool TMIXMachine::NeedsCare() const
{
    if (FMemory->FLockedCount > 0 || FMemory->FWatchCount > 0)
        return true;
    return std::any_of(std::begin(FDevices), std::end(FDevices), [](const auto& d) { return d->BusyCount() > 0; });
}

std::uint8_t TMIXMachine::Decode(int address)
{
    const std::uint32_t bits = FMemory->FWords[static_cast<size_t>(address)];
    const int C = static_cast<int>(bits & 63);
    const int F = static_cast<int>((bits >> 6) & 63);
    const int I = static_cast<int>((bits >> 12) & 63);
    const int L = F >> 3, R = F & 7;
    const bool negative = (bits & MIXSignBit) != 0;
    const int A = static_cast<int>((bits >> 18) & 4095);

    TDecoded d;
    d.Address = static_cast<std::int16_t>(negative ? -A : A);
    d.Flags = negative ? TDecoded::Negative : 0;
    // An invalid index goes to Step, which names it; the loop indexes nothing.
    d.I = static_cast<std::uint8_t>(I > 6 ? 0 : I);
    // A field that names bytes: (L:R) with 1 <= R <= 5, L <= R.
    const bool field = L <= R && R >= 1 && R <= 5;
    const bool full = F == 5;
    if (field) {
        d.Shift = static_cast<std::uint8_t>(6 * (5 - R));
        d.Mask = (1u << (6 * (R - std::max(L, 1) + 1))) - 1;
        if (L == 0)
            d.Flags |= TDecoded::FieldSign;
    }
    const int time = FTimes[C][F];
    d.Time = static_cast<std::uint8_t>(C == 7 ? 2 * F + 1 : std::max(time, 0));

    // Pick the operation; Delegate for whatever the loop leaves to Step.
    std::uint8_t op = opDelegate;
    const auto reg = [&d](int r, std::uint8_t a, std::uint8_t x, std::uint8_t i) {
        d.Reg = static_cast<std::uint8_t>(r);
        return r == 0 ? a : r == 7 ? x : i;
    };
    if (I > 6 || time == NoTime || (time == -1 && C != 7))
        op = opDelegate; // an invalid index, an unknown instruction, HLT, IOC, IN, OUT
    else if (C == 0)
        op = opNop;
    else if (C <= 4) {
        if (F != 6 && field)
            op = C == 1  ? (full ? opAddFull : opAddField)
                : C == 2 ? (full ? opSubFull : opSubField)
                : C == 3 ? opMul
                         : opDiv;
    } else if (C == 5) {
        op = F == 0 ? opNum : F == 1 ? opChar : opDelegate;
    } else if (C == 6) {
        if (F <= 7) {
            op = opShift;
            d.Reg = static_cast<std::uint8_t>(F);
        }
    } else if (C == 7) {
        op = opMove;
        d.Reg = static_cast<std::uint8_t>(F);
    } else if (C <= 15) {
        if (field)
            op = reg(C - 8, full ? opLdaFull : opLdaField, full ? opLdxFull : opLdxField, opLdiField);
    } else if (C <= 23) {
        if (field)
            op = reg(C - 16, opLdanField, opLdxnField, opLdinField);
    } else if (C <= 31) {
        if (field)
            op = reg(C - 24, full ? opStaFull : opStaField, full ? opStxFull : opStxField, opStiField);
    } else if (C <= 33) {
        if (field)
            op = C == 32 ? opStjField : opStzField;
    } else if (C == 34 || C == 38) {
        op = C == 34 ? opJumpBusy : opJumpReady;
        d.Reg = static_cast<std::uint8_t>(F);
    } else if (C == 39) {
        if (F <= 3)
            op = F == 0 ? opJmp : F == 1 ? opJsj : F == 2 ? opJov : opJnov;
        else if (F <= 9) {
            op = opJumpCompare;
            d.Cond = Conditions[F - 4];
        }
    } else if (C <= 47) {
        if (F <= 5) {
            op = reg(C - 40, opJaSign, opJxSign, opJiSign);
            d.Cond = Conditions[F];
        } else if (F <= 7) {
            op = reg(C - 40, opJaParity, opJxParity, opJiParity);
            d.Cond = static_cast<std::uint8_t>(F - 6); // the remainder that jumps: 0 even, 1 odd
        }
    } else if (C <= 55) {
        if (F <= 3) {
            op = F <= 1 ? reg(C - 48, opIncA, opIncX, opIncI) : reg(C - 48, opEntA, opEntX, opEntI);
            if (F == 1 || F == 3)
                d.Flags |= TDecoded::Negate;
        }
    } else if (!(C == 56 && F == 6)) {
        if (F == 0)
            op = opCmpEqual;
        else if (field)
            op = reg(C - 56, full ? opCmpaFull : opCmpaField, full ? opCmpxFull : opCmpxField, opCmpiField);
    }
    FDecoded.Entries[static_cast<size_t>(address)] = d;
    FMemory->FCodeTags[static_cast<size_t>(address)] = op;
    return op;
}
