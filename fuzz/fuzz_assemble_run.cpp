// Assembles arbitrary bytes as MIX source; when they assemble, loads the
// program and runs it for a bounded number of instructions with every device
// holding media. The program's own errors are normal outcomes; any other
// exception, a sanitizer report, a hang or a broken promise of the assembler
// is a finding.
#include "assembler/MIXAssembler.h"
#include "fuzz/FuzzRig.h"
#include "model/MIXExceptions.h"
#include "model/MIXLineList.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A promise of the assembler that the fuzzer caught broken.
[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

bool IsError(const std::string& message) { return message.rfind("Error - (", 0) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TMIXStringList source(SplitTextLines(text));
    TMIXAssembler assembler(source);
    const bool ok = assembler.Assemble();

    bool anyError = false;
    for (const std::string& message : assembler.Messages()) {
        anyError = anyError || IsError(message);
        // A message quotes at most 40 characters of a token; no line of the
        // source may blow a message up.
        if (message.size() > 400)
            Broken("a message longer than 400 characters");
    }
    if (ok == anyError)
        Broken("the result disagrees with the error messages");
    if (!ok)
        return 0;

    // Answers vary with the input, so every branch of the dialogs is taken.
    TFuzzRig& rig = TFuzzRig::Shared();
    if (rig.Load(assembler.Program(), size % 2 == 0, static_cast<TMIXHaltAnswer>(size % 3)))
        rig.Run();
    return 0;
}
