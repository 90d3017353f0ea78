/*
 * Converts between raw bytes and a machine state, so that a fuzzer's input can become a program
 * with registers, flags and breakpoints. Apply collects the records into a program, loads it
 * through the rig, and only then sets the state from the header. Encode writes a program in the
 * same layout, and both directions put the most significant byte first.
 */
#include "fuzz/FuzzImage.h"
#include "fuzz/FuzzRig.h"
#include "model/MIXMemory.h"
#include "model/MIXProgram.h"

namespace {

// Reads big-endian bytes; beyond the end they are zero.
std::uint32_t Bytes(const std::uint8_t* data, size_t size, size_t at, int count)
{
    std::uint32_t v = 0;
    for (int k = 0; k < count; ++k)
        v = (v << 8) | (at + static_cast<size_t>(k) < size ? data[at + static_cast<size_t>(k)] : 0u);
    return v;
}

// A 2-byte register field as a signed value of at most 12 bits.
int Small(std::uint32_t v) { return (v & 0x8000u ? -1 : 1) * static_cast<int>(v & 0xFFFu); }

void Put(std::string& out, std::uint32_t v, int count)
{
    for (int k = count - 1; k >= 0; --k)
        out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

} // namespace

bool FuzzImage::ConfirmAnswer(const std::uint8_t* data, size_t size) { return size > 0 && (data[0] & 8) != 0; }

TMIXHaltAnswer FuzzImage::HaltAnswer(const std::uint8_t* data, size_t size)
{
    const int answer = size > 0 ? (data[0] >> 4) & 3 : 0;
    return answer == 3 ? haContinue : static_cast<TMIXHaltAnswer>(answer);
}

bool FuzzImage::Apply(const std::uint8_t* data, size_t size, TFuzzRig& rig)
{
    TMIXProgram program;
    TMIXWord word;
    std::vector<int> breakpoints;
    int line = 0;
    // A skipped record still advances the line, so record k stays line k. A cut-off last record is
    // read with zeros for its missing bytes: 27 bytes of input give one address with a zero word.
    for (size_t at = HeaderSize; at < size && line < TMIXInstructionList::Capacity; at += RecordSize, ++line) {
        const std::uint32_t address = Bytes(data, size, at, 2);
        if ((address & 0xFFFu) >= static_cast<std::uint32_t>(MIXMemorySize))
            continue;
        word.SetBits(Bytes(data, size, at + 2, 4));
        program.Instructions().Add(line, word, static_cast<int>(address & 0xFFFu));
        if (address & 0x8000u)
            breakpoints.push_back(static_cast<int>(address & 0xFFFu));
    }
    if (!rig.Load(program, ConfirmAnswer(data, size), HaltAnswer(data, size)))
        return false;

    TMIXMachine& machine = rig.Machine();
    TMIXCPU& cpu = machine.CPU();
    const std::uint32_t flags = Bytes(data, size, 0, 1);
    cpu.SetOverflow(flags & 1);
    cpu.SetComparison((flags >> 1 & 3) == 3 ? 1 : static_cast<int>(flags >> 1 & 3));
    cpu.A().SetBits(Bytes(data, size, 1, 4));
    cpu.X().SetBits(Bytes(data, size, 5, 4));
    TMIXWord* small[] = {&cpu.I(1), &cpu.I(2), &cpu.I(3), &cpu.I(4), &cpu.I(5), &cpu.I(6), &cpu.J(), &cpu.LC()};
    // The array follows the byte layout, so k = 7 reads LC from bytes 23 and 24. A field of 0x8005
    // becomes -5.
    for (size_t k = 0; k < 8; ++k)
        small[k]->SetValue(Small(Bytes(data, size, 9 + 2 * k, 2)));
    // Breakpoints wait until here because the rig's Load clears those in memory.
    for (int address : breakpoints)
        machine.Memory().Cell(address).SetBreakpoint(true);
    return true;
}

std::string FuzzImage::Encode(const TMIXProgram& program)
{
    std::string out;
    out.push_back(static_cast<char>(8 | (3 << 4) | (1 << 1))); // Yes, Continue, comparison equal
    // One flag byte and 22 zeros put the start address at offset 23, where Apply reads LC.
    out.append(HeaderSize - 3, '\0');
    Put(out, static_cast<std::uint32_t>(program.StartAddress()), 2); // LC
    const TMIXInstructionList& instructions = program.Instructions();
    // Records follow list order, so Apply numbers the lines by position and not by the program's
    // own source lines.
    for (int i = 0; i < instructions.Count(); ++i) {
        const TMIXInstruction* instruction = instructions.Items(i);
        Put(out, static_cast<std::uint32_t>(instruction->Address()), 2);
        Put(out, instruction->Word().Bits(), 4);
    }
    return out;
}
