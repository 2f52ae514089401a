// Fuzz entry for the settings file: whatever is on disk, loading never fails, and what the
// store then saves loads again without a problem (a value written back as null once made the
// next start set the whole file aside).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/io/settings_store.hpp"

namespace {

const std::filesystem::path& Folder() {
    // Never destroyed, so the clean-up at exit can still use it.
    static const std::filesystem::path& folder = *new std::filesystem::path([] {
        // Memory-backed when there is such a folder: every save flushes to disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pixelart-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return std::filesystem::path(pattern);
    }());
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    const std::filesystem::path path = Folder() / "settings.json";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::SettingsFile loaded(path);
        loaded.SetInt("touched", 1);
        loaded.Save();
    }
    engine::SettingsFile again(path);
    if (!again.loadProblem().empty() || again.GetInt("touched") != 1) std::abort();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(e.path(), ec);
    return 0;
}
