// Writes the seed corpora of the fuzz harnesses from the test programs:
// every *.mix of tests/data, bench and fuzz/corpus/assemble_run goes into
// the assembler's corpus as it is, and each one that assembles into the
// image harness's corpus as its program image.
//
//   build-fuzz/fuzz/make_seeds .
#include "assembler/MIXAssembler.h"
#include "fuzz/FuzzImage.h"
#include "model/MIXLineList.h"
#include "model/MIXText.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? argv[1] : ".";
    const fs::path sources = root / "fuzz/corpus/assemble_run", images = root / "fuzz/corpus/machine_image";
    fs::create_directories(sources);
    fs::create_directories(images);
    for (const fs::path& folder : {root / "tests/data", root / "bench", sources}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".mix")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (folder != sources)
                fs::copy_file(entry.path(), sources / entry.path().filename(), fs::copy_options::overwrite_existing);
            TMIXStringList source(SplitTextLines(text.str()));
            TMIXAssembler assembler(source);
            if (!assembler.Assemble()) {
                std::printf("%s does not assemble: no image\n", entry.path().c_str());
                continue;
            }
            const fs::path image = images / entry.path().filename().replace_extension(".img");
            std::ofstream(image, std::ios::binary) << FuzzImage::Encode(assembler.Program());
            std::printf("%s -> %s\n", entry.path().c_str(), image.c_str());
        }
    }
    return 0;
}
