#pragma once

#include <filesystem>
#include <fstream>

// Settings of a user who gave an adult age on an earlier start, so a scripted run of the binary
// goes through the start-up screens by itself (with --consent not-required) and the loader
// closes on its own; the main scene is up about three seconds into the run.
inline void SeedReturningUser(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    if (std::filesystem::exists(dataDir / "settings.json")) return;
    std::ofstream(dataDir / "settings.json") << R"({"values": {"userAgePrefsKey": 30}, "version": 1})";
}

constexpr const char* kPassStartUp = "--consent not-required";
