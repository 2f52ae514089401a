// Benchmarks build real scenes, and scenes save what they show. Every benchmark program keeps
// its files in a temporary folder of its own, removed when it ends, never in the user's folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct PrivateDataFolder {
    fs::path dir;

    PrivateDataFolder() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "pixelart-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        // The data folder is resolved from this variable before anything else; a program that
        // cannot make its folder gets one that cannot be created rather than the user's.
        ::setenv("PIXELART_DATA_DIR", dir.empty() ? "/nonexistent/pixelart-bench" : dir.c_str(), 1);
    }
    ~PrivateDataFolder() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

const PrivateDataFolder folder;

}  // namespace
