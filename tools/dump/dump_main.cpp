#include <iostream>
#include <string>

#include "app/data/payload_dump.hpp"

namespace {

constexpr const char* kUsage =
    "usage: pixelart-dump [--pretty] FILE\n"
    "Prints a picture list (a built-in .bytes resource or a saved .dat file) as JSON;\n"
    "empty slots print as null. --pretty indents the output.\n";

}  // namespace

int main(int argc, char** argv) {
    bool pretty = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--pretty") {
            pretty = true;
        } else if (file.empty() && !arg.starts_with("--")) {
            file = arg;
        } else {
            std::cerr << "pixelart-dump: unexpected argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    return app::DumpPayloadFile(file, std::cout, std::cerr, pretty ? 2 : -1);
}
