/*
 * Packs MIX instruction words, loads them into a machine, and turns its registers and memory into
 * text that tests can set and compare. RandomInstruction draws its fields and builds on Op, and
 * LoadWords puts such words in cells together with their source lines. set and has both read their
 * lists through ParseState and RegisterNamed, so an assignment and an expectation are spelled
 * alike. MachineState writes its lines in a fixed order, which lets FirstDifference walk two such
 * lists side by side.
 */
#include "tests/machine/machine_fixture.h"
#include "assembler/ASMLexicon.h"
#include "devices/MIXDevice.h"
#include "model/MIXExceptions.h"
#include "model/MIXProgram.h"
#include <cstdlib>
#include <sstream>
#include <stdexcept>

std::uint32_t Op(const std::string& mnemonic, int address, int index, int field, bool negativeZero)
{
    static const TASMLexicon lexicon;
    const TASMToken* token = lexicon.Find(mnemonic);
    if (!token || token->Kind() != tkInstruction)
        throw std::invalid_argument("no instruction " + mnemonic);
    TMIXWord word;
    word.SetField(0, 2, address);
    // An int cannot hold -0, so the sign gets its own write. It must follow the address, because
    // field (0:2) includes the sign and would overwrite it.
    if (negativeZero)
        word.SetField(0, 0, -1);
    word.SetField(3, 3, index);
    word.SetField(4, 4, field >= 0 ? field : token->F());
    word.SetField(5, 5, token->C());
    return word.Bits();
}

std::uint32_t RandomInstruction(std::mt19937& rng, const TRandomMix& mix)
{
    // Gives 0..n-1, so n must be above zero. Draws come straight from rng in a fixed order, so an
    // added or moved draw changes the programs that existing seeds produce.
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (below(mix.WildWord) == 0)
        return rng() & (TMIXWord::SignBit | TMIXWord::MagnitudeMask);
    const int C = below(64);
    const int L = below(6);
    // Picks R from L to 5: L = 2 with a draw of 3 gives 16 + 2 + 3 = 21, the field (2:5).
    int F = 8 * L + L + below(6 - L); // a valid field
    // For the codes singled out here F selects a variant or a unit rather than a field; codes 34
    // to 38, for example, get units 16 to 20.
    if (C == 5)
        F = std::vector<int>{0, 1, 2, 6, 7}[static_cast<size_t>(below(5))];
    else if (C == 6 || (C >= 40 && C <= 47))
        F = below(8);
    else if (C == 7)
        F = below(12);
    else if (C >= 34 && C <= 38)
        F = 16 + below(5);
    else if (C == 39)
        F = below(10);
    else if (C >= 48 && C <= 55)
        F = below(4);
    else if ((C <= 4 || C == 56) && below(4) == 0)
        F = 6;
    // Comes after the choices above so that it can replace any of them, with F anywhere in 0..63.
    if (below(mix.WildField) == 0)
        F = below(64);
    const int I = below(2) == 0 ? 0 : below(mix.WildIndex) == 0 ? 7 + below(57) : 1 + below(6);
    const int A = mix.IocZero && C == 35 && below(2) == 0 ? 0 : below(40) == 0 ? below(8191) - 4095 : below(mix.Reach);
    // The NOP word supplies sign and address and must be zero in its lower three bytes, where I, F
    // and C are merged: I = 2, F = 5, C = 8 adds 8192 + 320 + 8 = 8520.
    return Op("NOP", A) | static_cast<std::uint32_t>(I << 12 | F << 6 | C);
}

bool TScriptedDialogs::ConfirmNonASM(int address, const std::string& question)
{
    Log.push_back("confirm " + std::to_string(address) + ": " + question);
    if (WhileOpen)
        WhileOpen();
    // Read after WhileOpen, so an answer the hook adds still counts. The emptiness tests are
    // needed because front and pop_front require a non-empty deque.
    bool answer = !Confirms.empty() && Confirms.front();
    if (!Confirms.empty())
        Confirms.pop_front();
    return answer;
}

void TScriptedDialogs::InvalidLocation(int address, const std::string& message)
{
    Log.push_back("invalid " + std::to_string(address) + ": " + message);
    if (WhileOpen)
        WhileOpen();
}

TMIXHaltAnswer TScriptedDialogs::Halt(int address)
{
    Log.push_back("halt " + std::to_string(address));
    if (WhileOpen)
        WhileOpen();
    TMIXHaltAnswer answer = Halts.empty() ? haStop : Halts.front();
    if (!Halts.empty())
        Halts.pop_front();
    return answer;
}

MachineTest::MachineTest()
{
    session.SetDialogs(&dialogs);
    machine.SetClock(&clock);
}

void LoadWords(TMIXMachine& machine, const std::vector<std::uint32_t>& words, int start)
{
    TMIXProgram program;
    for (size_t i = 0; i < words.size(); ++i) {
        TMIXWord word;
        word.SetBits(words[i]);
        program.Instructions().Add(static_cast<int>(i), word, start + static_cast<int>(i));
        program.Lines().Append("line " + std::to_string(i));
    }
    program.SetStartAddress(start);
    machine.Load(program);
}

void MachineTest::poke(int address, const std::string& word) { machine.Memory().Cell(address).Word().SetBits(W(word)); }

bool MachineTest::step(int n)
{
    bool result = false;
    for (int i = 0; i < n; ++i) {
        result = machine.Step();
        if (!result)
            break;
    }
    return result;
}

std::vector<TStateItem> ParseState(const std::string& text)
{
    std::vector<TStateItem> items;
    std::istringstream in(text);
    // A final ';' adds no item, but blanks after it do, and they throw for want of '='.
    for (std::string item; std::getline(in, item, ';');) {
        size_t eq = item.find('=');
        if (eq == std::string::npos)
            throw std::invalid_argument("bad state item " + item);
        std::string key = item.substr(0, eq);
        // Only the key is trimmed here. A blank key ends up empty, since erasing npos characters
        // clears it and npos + 1 wraps to 0.
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        items.push_back({key, item.substr(eq + 1)});
    }
    return items;
}

namespace {

// The register of a name, or nullptr.
TMIXWord* RegisterNamed(TMIXCPU& cpu, const std::string& key)
{
    if (key == "A")
        return &cpu.A();
    if (key == "X")
        return &cpu.X();
    if (key == "J")
        return &cpu.J();
    if (key == "LC")
        return &cpu.LC();
    if (key.size() == 2 && key[0] == 'I' && key[1] >= '1' && key[1] <= '6')
        return &cpu.I(key[1] - '0');
    return nullptr;
}

std::string Trimmed(std::string s)
{
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The position is the comparison value: L is 0, E is 1, G is 2. set searches this string and has
// indexes it, so the order matters to both.
const char ComparisonLetters[] = "LEG";

} // namespace

void MachineTest::set(const std::string& assignments)
{
    for (const TStateItem& item : ParseState(assignments)) {
        if (TMIXWord* reg = RegisterNamed(cpu(), item.Key))
            reg->SetBits(W(item.Value));
        else if (item.Key == "OV")
            cpu().SetOverflow(Trimmed(item.Value) == "1");
        else if (item.Key == "CI")
            cpu().SetComparison(static_cast<int>(std::string(ComparisonLetters).find(Trimmed(item.Value))));
        else if (item.Key[0] == 'M')
            poke(std::stoi(item.Key.substr(1)), item.Value);
        else
            throw std::invalid_argument("unknown state item " + item.Key);
    }
}

::testing::AssertionResult MachineTest::has(const std::string& expected)
{
    // Gathers the mismatches instead of stopping at the first, so one failure shows them together.
    std::string mismatches;
    for (const TStateItem& item : ParseState(expected)) {
        std::string want = Trimmed(item.Value);
        std::string got;
        if (TMIXWord* reg = RegisterNamed(cpu(), item.Key)) {
            want = Norm(want);
            got = Text(*reg);
        } else if (item.Key == "OV") {
            got = cpu().Overflow() ? "1" : "0";
        } else if (item.Key == "CI") {
            int c = cpu().Comparison();
            got = c >= 0 && c <= 2 ? std::string(1, ComparisonLetters[c]) : std::to_string(c);
        } else if (item.Key[0] == 'M') {
            want = Norm(want);
            got = Text(machine.Memory().Peek(std::stoi(item.Key.substr(1))));
        } else {
            return ::testing::AssertionFailure() << "unknown state item " << item.Key;
        }
        if (got != want)
            mismatches += "\n  " + item.Key + " is " + got + ", expected " + want;
    }
    if (mismatches.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches;
}

std::vector<std::string> MachineState(TMIXMachine& machine, bool wordChanges)
{
    std::vector<std::string> lines;
    TMIXCPU& cpu = machine.CPU();
    for (int r = 0; r < TMIXCPU::RegisterCount; ++r)
        lines.push_back("register " + std::to_string(r) + " " + Text(cpu.Register(r)));
    std::ostringstream counters;
    counters << "OV " << cpu.Overflow() << " CI " << cpu.Comparison() << " state " << int(machine.State()) << " cycles "
             << machine.Cycles() << " instructions " << machine.Instructions();
    lines.push_back(counters.str());
    const TMIXMemory& memory = machine.Memory();
    for (int a = 0; a < MIXMemorySize; ++a) {
        std::ostringstream line;
        line << "cell " << a << " " << Text(memory.Peek(a));
        if (wordChanges)
            line << " changes " << memory.WordChanges(a);
        line << " lock " << memory.LockedBy(a) << " passes " << memory.PassCount(a) << " cycles " << memory.Cycles(a)
             << " line " << memory.SourceLine(a);
        lines.push_back(line.str());
    }
    for (int unit = MIXFirstUnit; unit <= MIXLastUnit; ++unit) {
        const TMIXDevice& device = machine.Device(unit);
        lines.push_back("device " + std::to_string(unit) + " busy " + std::to_string(device.BusyCount()) + " locked " +
            std::to_string(device.LockedAddress()));
        // Data() is tested before Count(), so a unit without a medium adds no lines here instead
        // of going through a null pointer.
        for (int i = 0; device.Data() && i < device.Data()->Count(); ++i)
            lines.push_back("medium " + std::to_string(unit) + ": " + device.Data()->Line(i));
        for (int i = 0; device.UndoBuffer() && i < device.UndoBuffer()->Count(); ++i)
            lines.push_back("read " + std::to_string(unit) + ": " + device.UndoBuffer()->Line(i));
    }
    return lines;
}

std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    if (i == expected.size() && i == actual.size())
        return "";
    // A list that ended early shows as (end): {a, b} against {a} gives "item 1: expected b, got
    // (end)".
    auto at = [i](const std::vector<std::string>& v) { return i < v.size() ? v[i] : std::string("(end)"); };
    return "item " + std::to_string(i) + ": expected " + at(expected) + ", got " + at(actual);
}
