/*
 * Turns resource names into files under one root folder and loads them as bytes, text, textures or
 * sounds. Each loader goes through Find, which checks the name, asks Root() for the folder and
 * tries the loader's extensions in turn; the file is then read under a size cap and decoded where
 * needed. Missing or unreadable files come back as nullopt or nullptr, so callers test the result.
 * The one shared state is the root set by SetRoot, guarded by a mutex; otherwise the folder is
 * worked out anew on each lookup.
 */
#include "engine/io/resources.hpp"

#include <array>
#include <mutex>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/render/texture2d.hpp"

#ifndef PIXELART_SOURCE_RESOURCES
#define PIXELART_SOURCE_RESOURCES ""
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> kBytesExt = {"", ".bytes", ".txt", ".json", ".xml", ".csv"};
constexpr std::array<std::string_view, 6> kTextExt = {"", ".txt", ".xml", ".json", ".csv", ".bytes"};
constexpr std::array<std::string_view, 4> kTextureExt = {"", ".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 3> kAudioExt = {"", ".wav", ".ogg"};

struct RootState {
    std::mutex mutex;
    std::optional<fs::path> explicitRoot;
};

RootState& State() {
    static RootState state;
    return state;
}

fs::path ExeDir() {
    char buf[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return fs::path(std::string(buf, static_cast<std::size_t>(n))).parent_path();
}

// The file can vanish or become unreadable after Find saw it, so a failure here is logged and
// returned like a missing file.
std::optional<std::vector<std::uint8_t>> ReadQuietly(const fs::path& path, std::size_t maxBytes) {
    try {
        return ReadFileBytes(path, maxBytes);
    } catch (const StorageError& e) {
        Log::Warn(std::string("resource: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::lock_guard lock(State().mutex);
    State().explicitRoot = root;
}

void Resources::ResetRoot() {
    std::lock_guard lock(State().mutex);
    State().explicitRoot.reset();
}

fs::path Resources::Root() {
    {
        std::lock_guard lock(State().mutex);
        // Taken as set, without checking that it exists; lookups under a missing folder just find
        // nothing.
        if (State().explicitRoot) return *State().explicitRoot;
    }
    if (auto env = DataFolder::RealEnv("PIXELART_RESOURCES"); env && !env->empty()) return fs::path(*env);
    std::error_code ec;
    if (fs::path exe = ExeDir(); !exe.empty()) {
        fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::path(PIXELART_SOURCE_RESOURCES);
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The "<=" lets the loop see an empty last part: for "a/" the second pass starts at 2, the
    // size, and refuses the name. For "a/b" start goes 0, 2, 4 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Find(std::string_view name, std::span<const std::string_view> extensions) {
    if (!IsValidName(name)) {
        Log::Warn("resource: refused the name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const fs::path base = Root() / fs::path(name);
    for (std::string_view ext : extensions) {
        fs::path candidate = base;
        // Appended as plain text, with no separator and without replacing a suffix: "v1.2" becomes
        // "v1.2.txt".
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name, std::size_t maxBytes) {
    auto path = Find(name, kBytesExt);
    if (!path) return std::nullopt;
    return ReadQuietly(*path, maxBytes);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Find(name, kTextExt);
    if (!path) return std::nullopt;
    std::string text;
    try {
        text = ReadFileText(*path, kMaxTextFileBytes);
    } catch (const StorageError& e) {
        Log::Warn(std::string("resource: ") + e.what());
        return std::nullopt;
    }
    // Editors on some systems start UTF-8 files with a byte-order mark; readers do not want it.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view name) {
    auto path = Find(name, kTextureExt);
    if (!path) return nullptr;
    auto bytes = ReadQuietly(*path, kMaxImageFileBytes);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<Texture2D>();
    std::string error;
    if (!texture->LoadImage(*bytes, &error)) {
        Log::Warn("resource " + path->string() + ": " + error);
        return nullptr;
    }
    // Named after the request, not the file found: "ui/ok" read from ok.png is called "ok".
    texture->name = fs::path(name).filename().string();
    return texture;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view name) {
    auto path = Find(name, kAudioExt);
    if (!path) return nullptr;
    auto bytes = ReadQuietly(*path, kMaxAudioFileBytes);
    if (!bytes) return nullptr;
    std::string error;
    auto clip = AudioClip::FromBytes(fs::path(name).filename().string(), std::move(*bytes), &error);
    if (!clip) Log::Warn("resource " + path->string() + ": " + error);
    return clip;
}

bool Resources::Exists(std::string_view name) {
    // Checked here first so that a bad name is answered without a warning from Find for each list.
    if (!IsValidName(name)) return false;
    for (auto list : {std::span<const std::string_view>(kBytesExt), std::span<const std::string_view>(kTextExt),
                      std::span<const std::string_view>(kTextureExt), std::span<const std::string_view>(kAudioExt)}) {
        if (Find(name, list)) return true;
    }
    return false;
}

}  // namespace engine
