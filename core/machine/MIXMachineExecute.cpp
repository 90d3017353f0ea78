// One step: the instruction unit with decoding, timing and the instructions
// a program runs most; the others are in MIXMachineInstructions.cpp.
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "model/MIXExceptions.h"
#include <string>

namespace {

constexpr std::uint32_t SignBit = MIXSignBit;
constexpr std::uint32_t Magnitude = MIXMagnitudeMask;

// The values of the comparison indicator.
enum : int { Less = 0, Equal = 1, Greater = 2 };

std::uint32_t SignOf(bool negative) { return negative ? SignBit : 0u; }

std::uint64_t Abs(std::int64_t v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

// Stores a signed value whose zero takes the given sign.
void SetSigned(TMIXWord& word, std::int64_t v, bool negativeZero)
{
    word.SetBits(SignOf(v < 0 || (v == 0 && negativeZero)) | static_cast<std::uint32_t>(Abs(v)));
}

// Names the line as the listing's "Line #" column shows it (the source
// index + 1); a cell that was not assembled has no line and says -1.
[[noreturn]] void InvalidIndex(int I, int sourceIndex)
{
    const int line = sourceIndex < 0 ? -1 : sourceIndex + 1;
    throw EMIXRTError("Invalid index (" + std::to_string(I) + ") from source line " + std::to_string(line));
}

[[noreturn]] void AddressTooLarge(int M)
{
    throw EMIXRTError("Address M (after indexing) will not fit into two bytes: " + std::to_string(M));
}

[[noreturn]] void UnknownInstruction() { throw EMIXRTError("Unable to get cycle count for unknown instruction"); }

// The one addition of ADD, SUB, INC and DEC: stores the sum r into reg.
// A sum beyond a word sets the overflow toggle and leaves its low 30 bits;
// a zero sum keeps the register's sign.
void AddInto(TMIXCPU& cpu, TMIXWord& reg, std::int64_t r)
{
    if (r > MIXWordLimit || r < -MIXWordLimit)
        cpu.SetOverflow(true);
    SetSigned(reg, r % (MIXWordLimit + 1), reg.IsNegative());
}

} // namespace

// Keeps the time a dialog is open out of ElapsedTime: what ran before it is
// counted when it opens, the clock starts again when it closes (also when
// the dialog throws).
class TMIXMachine::TDialogPause {
public:
    explicit TDialogPause(TMIXMachine& machine) : FMachine(machine) { FMachine.AccountTime(); }
    ~TDialogPause() { FMachine.FMark = FMachine.Now(); }
    TDialogPause(const TDialogPause&) = delete;
    TDialogPause& operator=(const TDialogPause&) = delete;

private:
    TMIXMachine& FMachine;
};

[[gnu::always_inline]] inline bool TMIXMachine::TickAndStep()
{
    for (auto& device : FDevices)
        device->Tick();
    return StepInline();
}

[[gnu::always_inline]] inline bool TMIXMachine::StepInline()
{
    FState = msExecuting;
    const int address = FCPU->LC().Value();
    TMIXMemory::CheckAddress(address);
    if (FMemory->FSourceLines[static_cast<size_t>(address)] == -1 && FConfirmNonASM) [[unlikely]] {
        if (!AskUnassembled(address)) {
            FState = msStopped;
            return LookAheadInline();
        }
    }
    FMemory->FWatchWriter = address;
    Execute(address);
    ++FInstructions;
    return LookAheadInline();
}

[[gnu::always_inline]] inline bool TMIXMachine::LookAheadInline()
{
    const int next = FCPU->LC().Value();
    if (next < 0 || next >= MIXMemorySize) [[unlikely]]
        return LeaveMemory(next);
    if (FState == msEnded)
        return false;
    if (FState == msStopped || (FMemory->FFlags[static_cast<size_t>(next)] & TMIXMemory::flBreakpoint)) {
        FState = msStopped;
        return false;
    }
    FState = msRunning;
    return true;
}

// Step and RunSteps are here, beside the step's body, so that the whole
// step of each is one function.
bool TMIXMachine::Step()
{
    if (FState == msEnded)
        return false;
    FMemory->ClearWatchHits();
    FCheckStopped = false;
    FMark = Now();
    const bool result = TickAndStep();
    AccountTime();
    return result;
}

bool TMIXMachine::RunSteps(std::int64_t count)
{
    if (count < 1 || FState == msEnded)
        return false;
    FMemory->ClearWatchHits();
    FCheckStopped = false;
    FMark = Now();
    bool result = false;
    try {
        if (FastLoopAllowed()) {
            result = RunFast(count);
        } else {
            for (std::int64_t i = 0; i < count; ++i) {
                if (FCheck)
                    FLastCheckedCell = FCPU->LC().Value();
                result = TickAndStep();
                if (!result || !FMemory->WatchHits().empty())
                    break;
                if (FCheck && FCheck(FCheckContext, *this, FLastCheckedCell, FInstructions)) {
                    FCheckStopped = true;
                    FState = msStopped;
                    result = false;
                    break;
                }
            }
        }
    } catch (...) {
        AccountTime();
        throw;
    }
    AccountTime();
    return result;
}

bool TMIXMachine::StepOnce() { return TickAndStep(); }

bool TMIXMachine::StepBody() { return StepInline(); }

bool TMIXMachine::LookAhead() { return LookAheadInline(); }

[[gnu::cold]] bool TMIXMachine::AskUnassembled(int address)
{
    TDialogPause pause(*this);
    return FDialogs &&
        FDialogs->ConfirmNonASM(address,
            "The location counter references an instruction at address " + std::to_string(address) +
                " that wasn't assembled.\r\n\r\nDo you really want to execute this instruction?");
}

[[gnu::cold]] bool TMIXMachine::LeaveMemory(int next)
{
    std::string message;
    try {
        TMIXMemory::CheckAddress(next);
    } catch (const EMIXRTError& error) {
        message = error.what();
    }
    FState = msEnded;
    if (FDialogs) {
        TDialogPause pause(*this);
        FDialogs->InvalidLocation(next, "The instruction pointer references an invalid memory cell:\r\n\r\n" + message);
    }
    return false;
}

void TMIXMachine::Halt(int address)
{
    if (OnHalt)
        OnHalt(*this);
    TMIXHaltAnswer answer = haStop;
    if (FDialogs) {
        if (FIncludeHLTTime) {
            answer = FDialogs->Halt(address);
        } else {
            TDialogPause pause(*this);
            answer = FDialogs->Halt(address);
        }
    }
    FState = answer == haStop ? msEnded : answer == haBreak ? msStopped : msRunning;
    FCycles += FHaltCycles;
}

void TMIXMachine::Execute(int cell)
{
    const std::uint32_t bits = FMemory->ReadBits(cell);
    const int C = static_cast<int>(bits & 63);
    const int F = static_cast<int>((bits >> 6) & 63);
    const int I = static_cast<int>((bits >> 12) & 63);
    const bool negative = (bits & SignBit) != 0;
    int M = static_cast<int>((bits >> 18) & 4095); // bytes 1 and 2
    if (negative)
        M = -M;
    if (I > 6) [[unlikely]]
        InvalidIndex(I, FMemory->FSourceLines[static_cast<size_t>(cell)]);
    if (I != 0)
        M += FRegisters[I]->Value();
    if (M > MIXAddressLimit || M < -MIXAddressLimit) [[unlikely]]
        AddressTooLarge(M);

    const std::int64_t startCycles = FCycles;
    const int time = FTimes[C][F];
    if (time == NoTime) [[unlikely]]
        UnknownInstruction();
    if (time != -1)
        FCycles += time;

    TMIXCPU& cpu = *FCPU;
    TMIXIndex& LC = cpu.LC();
    const int address = LC.Value();
    bool setsLC = false;
    switch (C) {
    case 0: // NOP
        break;
    case 1:
    case 2: // ADD, SUB, FADD, FSUB
    case 3:
    case 4: // MUL, DIV, FMUL, FDIV
        if (F == 6) {
            FloatArithmetic(C, M);
            break;
        }
        {
            const std::int64_t V = Operand(M, F);
            TMIXWord& A = cpu.A();
            if (C == 1)
                AddInto(cpu, A, std::int64_t{A.Value()} + V);
            else if (C == 2)
                AddInto(cpu, A, std::int64_t{A.Value()} - V);
            else if (C == 3) {
                const std::uint32_t sign = SignOf((V < 0) != A.IsNegative());
                const std::uint64_t p = Abs(std::int64_t{A.Value()} * V);
                A.SetBits(sign | static_cast<std::uint32_t>(p >> 30));
                cpu.X().SetBits(sign | static_cast<std::uint32_t>(p & Magnitude));
            } else {
                TMIXWord& X = cpu.X();
                const bool s = A.IsNegative();
                const std::uint64_t a = Abs(A.Value());
                const std::uint64_t v = Abs(V);
                if (v == 0 || a >= v) {
                    A.SetBits(SignBit | Magnitude);
                    X.SetBits(SignBit | Magnitude);
                    cpu.SetOverflow(true);
                    break;
                }
                const std::uint64_t D = (a << 30) + Abs(X.Value());
                A.SetBits(SignOf((V < 0) != s) | static_cast<std::uint32_t>(D / v));
                X.SetBits(SignOf(s) | static_cast<std::uint32_t>(D % v));
            }
        }
        break;
    case 5: // NUM, CHAR, HLT, FLOT, FIX
        if (F == 2)
            Halt(address);
        else
            Special(F);
        break;
    case 6: Shift(M, F); break;
    case 7: Move(M, F); break;
    // clang-format off
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: // LDA..LDX
    // clang-format on
    // clang-format off
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: { // LDAN..LDXN
        // clang-format on
        TMIXWord& reg = *FRegisters[(C - 8) & 7];
        std::int64_t v = Operand(M, F);
        if (C >= 16)
            v = -v;
        if (F != 0)
            reg.SetValue(v);
        else
            reg.SetBits(SignOf(v < 0)); // the sign alone, bytes zero
        break;
    }
    // clang-format off
    case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: // STA..STX, STJ
    // clang-format on
    case 33: { // STZ
        const TMIXWord* reg = C == 33 ? nullptr : FRegisters[C - 24];
        const int d = reg ? reg->Value() : 0;
        const std::uint32_t target = FMemory->ReadBits(M);
        if (F == 0 && d == 0 && reg)
            FMemory->ProgramWrite(M, TMIXWord::WithField(target, 0, 0, reg->IsNegative() ? -1 : 1));
        else
            FMemory->ProgramWrite(M, TMIXWord::WithField(target, F >> 3, F & 7, d));
        break;
    }
    // clang-format off
    case 34: case 35: case 36: case 37: case 38: // JBUS, IOC, IN, OUT, JRED
        // clang-format on
        setsLC = InputOutput(C, M, F, address);
        break;
    case 39: { // JMP, JSJ, JOV, JNOV, JL, JE, JG, JGE, JNE, JLE
        bool taken;
        const int ci = cpu.Comparison();
        switch (F) {
        // clang-format off
        case 0: case 1: taken = true; break;
        // clang-format on
        case 2:
            taken = cpu.Overflow();
            cpu.SetOverflow(false);
            break;
        case 3:
            taken = !cpu.Overflow();
            cpu.SetOverflow(false);
            break;
        case 4: taken = ci == Less; break;
        case 5: taken = ci == Equal; break;
        case 6: taken = ci == Greater; break;
        case 7: taken = ci != Less; break;
        case 8: taken = ci != Equal; break;
        case 9: taken = ci != Greater; break;
        default: InvalidField(C, F);
        }
        if (!taken)
            LC.SetValue(address + 1);
        else if (F == 1)
            LC.SetValue(M);
        else
            Jump(M, address);
        setsLC = true;
        break;
    }
    // clang-format off
    case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: { // J?N .. J?O
        // clang-format on
        const int v = FRegisters[C - 40]->Value();
        bool taken;
        switch (F) {
        case 0: taken = v < 0; break;
        case 1: taken = v == 0; break;
        case 2: taken = v > 0; break;
        case 3: taken = v >= 0; break;
        case 4: taken = v != 0; break;
        case 5: taken = v <= 0; break;
        case 6: taken = v % 2 == 0; break;
        case 7: taken = v % 2 != 0; break;
        default: InvalidField(C, F);
        }
        if (taken)
            Jump(M, address);
        else
            LC.SetValue(address + 1);
        setsLC = true;
        break;
    }
    // clang-format off
    case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: // INC?, DEC?, ENT?, ENN?
        // clang-format on
        AddressTransfer(C, M, F, negative);
        break;
    default: // 56..63: CMPA..CMPX, FCMP
        if (C == 56 && F == 6)
            FloatCompare(M);
        else
            Compare(C, M, F);
        break;
    }

    // The cell's counts as SetPassCount and SetCycles set them, without
    // their address check (the cell ran) and reporting only real changes.
    TMIXMemory& memory = *FMemory;
    const size_t at = static_cast<size_t>(cell);
    ++memory.FPasses[at];
    memory.Report(cell, ckPassCount);
    if (const std::int64_t spent = FCycles - startCycles; spent != 0) {
        memory.FCycles[at] += spent;
        memory.Report(cell, ckCycles);
    }
    if (!setsLC && FState != msEnded)
        LC.SetValue(LC.Value() + 1);
}

void TMIXMachine::Jump(int M, int address)
{
    FCPU->LC().SetValue(M);
    FCPU->J().SetValue(address + 1);
}

void TMIXMachine::AddressTransfer(int C, int M, int F, bool instructionNegative)
{
    TMIXWord& reg = *FRegisters[C - 48];
    switch (F) {
    case 0: // INC
    case 1: // DEC
        AddInto(*FCPU, reg, std::int64_t{reg.Value()} + (F == 0 ? M : -M));
        break;
    case 2: // ENT: a zero takes the instruction's sign
        SetSigned(reg, M, instructionNegative);
        break;
    case 3: // ENN: a zero takes the opposite sign
        SetSigned(reg, -M, !instructionNegative);
        break;
    default: InvalidField(C, F);
    }
}

void TMIXMachine::Compare(int C, int M, int F)
{
    int result = Equal;
    if (F != 0) {
        const TMIXWord& reg = *FRegisters[C - 56];
        // +0 and -0 are equal in every field.
        if (reg.Value() != 0 || TMIXWord::ValueOf(FMemory->ReadBits(M)) != 0) {
            const int a = reg.GetField(F >> 3, F & 7);
            const int b = Operand(M, F);
            result = a < b ? Less : a > b ? Greater : Equal;
        }
    }
    FCPU->SetComparison(result);
}
