#pragma once
#include "machine/MIXMachine.h"
#include "session/MIXSession.h"
#include "model/MIXLineList.h"
#include "support/core/Words.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The bits of an instruction word built from its mnemonic: C and the default
// F come from the opcode table; field >= 0 replaces F. The sign follows the
// address, or is minus with negativeZero for an address of -0.
std::uint32_t Op(
    const std::string& mnemonic, int address = 0, int index = 0, int field = -1, bool negativeZero = false);
// A field (L:R) packed as F.
constexpr int Fld(int L, int R) { return 8 * L + R; }

// The odds of RandomInstruction's wild parts (one in n) and its reach.
struct TRandomMix {
    int WildWord;  // any word at all
    int WildField; // any F at all
    int WildIndex; // an index register beyond I6
    int Reach;     // addresses 0..Reach-1, apart from one in 40 anywhere in -4095..4095
    bool IocZero;  // IOC with address 0 half the time
};
// A word that is mostly a sensible instruction: fields, variants and units
// valid for its operation code, now and then anything.
std::uint32_t RandomInstruction(std::mt19937& rng, const TRandomMix& mix);

// Loads the words at start, start + 1, ... as assembled from lines 0, 1, ...
// and makes start the start address.
void LoadWords(TMIXMachine& machine, const std::vector<std::uint32_t>& words, int start = 0);

// The machine's dialogs answered from a script; every call is logged.
class TScriptedDialogs : public TMIXMachineDialogs {
public:
    // Answers in order; an empty script answers No and Stop.
    std::deque<bool> Confirms;
    std::deque<TMIXHaltAnswer> Halts;
    // "confirm {address}: {question}", "invalid {address}: {message}", "halt {address}".
    std::vector<std::string> Log;
    // Runs while a dialog is open (for example, to let time pass).
    std::function<void()> WhileOpen;

    bool ConfirmNonASM(int address, const std::string& question) override;
    void InvalidLocation(int address, const std::string& message) override;
    TMIXHaltAnswer Halt(int address) override;
};

// A clock that stands still except that every reading is one microsecond
// after the last, and that a test moves on at will: timing without sleeping.
class TFakeClock : public TMIXClock {
public:
    TTimePoint Now() override { return FNow += std::chrono::microseconds(1); }
    void Advance(std::chrono::steady_clock::duration d) { FNow += d; }

private:
    TTimePoint FNow{};
};

// Everything a machine holds, a line per item, for comparing two machines:
// registers, toggles, state and totals, each cell (word, word changes when
// asked, lock, passes, cycles, source line), each device (busy, locked
// block, its medium's lines and the lines it read since a rewind).
std::vector<std::string> MachineState(TMIXMachine& machine, bool wordChanges = true);
// Where two such lists first differ; "" when they are the same.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

// The session's machine with scripted dialogs, a fake clock and the
// session's empty medium on every device.
class MachineTest : public ::testing::Test {
protected:
    MachineTest();

    void machineWith(const std::vector<std::uint32_t>& words, int start = 0) { LoadWords(machine, words, start); }
    // Writes a word into a cell without making it assembled.
    void poke(int address, const std::string& word);
    // Steps n times (at most), stopping at the first false; returns the last result.
    bool step(int n = 1);

    // Sets registers, toggles and cells from "A=-5; X=- 1 2 3 4 5; I1=3;
    // J=2; LC=7; OV=1; CI=L; M1000=+0" (any subset, in any order).
    void set(const std::string& assignments);
    // Checks the same kind of list against the machine; only named items.
    ::testing::AssertionResult has(const std::string& expected);

    TMIXCPU& cpu() { return machine.CPU(); }
    TMIXStringList& medium(int unit) { return session.OwnMedium(unit); }

    TMIXSession session;
    TMIXMachine& machine = session.Machine();
    TScriptedDialogs dialogs;
    TFakeClock clock;
};

// A state or expectation item of MachineTest::set and has.
struct TStateItem {
    std::string Key;
    std::string Value;
};
std::vector<TStateItem> ParseState(const std::string& text);
