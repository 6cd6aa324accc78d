// Runs the fuzz targets without libFuzzer, so that the seeds and the inputs of
// past faults stay a normal test:
//   tralm_fuzz_inputs NAME FOLDER...
// feeds every file in the folders to the target NAME once, in name order.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::map<std::string, fuzz::Target>& targets()
{
    // Made on first use, so that registerTarget can run from a static initialiser in another file,
    // whatever order the files are initialised in.
    static std::map<std::string, fuzz::Target> all;
    return all;
}

} // namespace

bool fuzz::registerTarget(const char* name, Target target)
{
    // A name already present keeps its first target, and the answer is true all the same.
    targets().emplace(name, target);
    return true;
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER...\n", argv[0]);
        return 2;
    }
    const auto found = targets().find(argv[1]);
    if (found == targets().end()) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    const fuzz::Target target = found->second;
    // Has to come before any target runs, as it makes the QApplication. Qt may take its own
    // options out of argc and argv, so the folders are read afterwards.
    LLVMFuzzerInitialize(&argc, &argv);
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        // A folder that doesn't exist is skipped without an exception.
        if (!fs::is_directory(argv[i], error))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting by full path makes runs repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        // Printed before the run, so that after an abort the last path shown is the input that
        // caused it.
        std::fprintf(stderr, "%s\n", path.c_str());
        target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs passed\n", files.size());
    // Finding no input is a failure, or a mistyped folder would pass.
    return files.empty() ? 1 : 0;
}
