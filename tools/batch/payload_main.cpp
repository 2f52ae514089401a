// pixelart-payload --out LIST.bytes LIST.json...: joins list files, in order, into one payload.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/photo/list_file.hpp"
#include "engine/io/atomic_file.hpp"

// Returns 0 when the payload is written, 1 when reading or writing throws, and 2 for bad
// arguments. If --out is repeated, the last one counts.
int main(int argc, char** argv) {
    std::filesystem::path out;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --out without a value fails this test and is reported as an unknown option
        // below.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a.starts_with("--")) {
            std::cerr << "pixelart-payload: unknown option " << a << "\n";
            // The empty path makes the check after the loop print the usage and return 2.
            out.clear();
            break;
        } else {
            inputs.emplace_back(a);
        }
    }
    if (out.empty() || inputs.empty()) {
        std::cerr << "usage: pixelart-payload --out LIST.bytes LIST.json...\n";
        return 2;
    }
    for (const auto& in : inputs) {
        std::error_code ec, ecIn, ecOut;
        const auto a = std::filesystem::weakly_canonical(in, ecIn);
        const auto b = std::filesystem::weakly_canonical(out, ecOut);
        // equivalent recognises links to one existing file; the path comparison also covers names
        // that do not exist yet.
        const bool same = std::filesystem::equivalent(in, out, ec) || (!ecIn && !ecOut && a == b);
        if (same) {
            // Writing the payload over a list it reads would lose that list.
            std::cerr << "pixelart-payload: the output " << out.string() << " is one of the inputs\n";
            return 2;
        }
    }
    try {
        // The payload is built in full before the write begins, so an unreadable list leaves the
        // output untouched.
        engine::WriteFileAtomic(out, app::ListFilesToPayload(inputs));
    } catch (const std::exception& e) {
        std::cerr << "pixelart-payload: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
