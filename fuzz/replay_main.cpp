// Without libFuzzer: runs the fuzz entry over the given files, or the files of given folders, so
// the committed corpus and a crashing input found elsewhere replay under any compiler.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int Run(const std::filesystem::path& file) {
    try {
        const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(file, engine::kMaxTextFileBytes);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        return 0;
    } catch (const engine::StorageError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& e : std::filesystem::directory_iterator(arg, ec)) {
                if (e.is_regular_file()) {
                    failures += Run(e.path());
                    ++inputs;
                }
            }
        } else {
            failures += Run(arg);
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
