// Runs arbitrary memory images and register states on the machine for a
// bounded number of instructions, every device holding media (the layout of
// the bytes is in FuzzImage.h). The program's own errors are normal
// outcomes; any other exception, a sanitizer report or a hang is a finding.
#include "fuzz/FuzzImage.h"
#include "fuzz/FuzzRig.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TFuzzRig& rig = TFuzzRig::Shared();
    if (FuzzImage::Apply(data, size, rig))
        rig.Run();
    return 0;
}
