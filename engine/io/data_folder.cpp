/*
 * Decides where the app's own files live and hands out paths inside that folder. Init or Set
 * stores a choice in one mutex-guarded state; without either, the first Path() call resolves one
 * from the environment. Path() creates the folder once and keeps the result until Set or Reset
 * clears it. File() builds on Path(), so asking for a file name can also create the folder or
 * throw.
 */
#include "engine/io/data_folder.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/io/storage_error.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "quillamon";

struct State {
    std::mutex mutex;
    std::optional<fs::path> chosen;   // set by Init/Set, or resolved on first use
    bool created = false;
    fs::path path;
};

State& GetState() {
    static State state;
    return state;
}

std::optional<std::string> NonEmpty(std::optional<std::string> v) {
    if (v && v->empty()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::string> DataFolder::RealEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

// The last option wins: "--data-dir a --data-dir=b" gives "b". The separate form takes the next
// argument whatever it looks like, while "--data-directory" matches neither form and is passed
// over.
std::optional<std::string> DataFolder::ParseDataDirArgument(int argc, const char* const* argv) {
    std::optional<std::string> found;
    constexpr std::string_view kOption = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        std::string_view arg = argv[i];
        if (arg == kOption) {
            if (i + 1 < argc && argv[i + 1]) found = std::string(argv[++i]);
        } else if (arg.size() > kOption.size() && arg.starts_with(kOption) && arg[kOption.size()] == '=') {
            found = std::string(arg.substr(kOption.size() + 1));
        }
    }
    return found;
}

fs::path DataFolder::Resolve(const std::optional<std::string>& commandLineDir, const EnvLookup& env) {
    // An empty option is a mistake, not a request for the real profile folder.
    if (commandLineDir && commandLineDir->empty()) throw StorageError("--data-dir needs a folder, not an empty path");
    if (commandLineDir) return fs::path(*commandLineDir);
    // This folder is used as it stands, like the option; the shared places below get the app
    // folder appended. With XDG_DATA_HOME "data" (relative) and HOME "/home/u", the result is
    // "/home/u/.local/share/quillamon".
    if (auto dir = NonEmpty(env("PIXELART_DATA_DIR"))) return fs::path(*dir);
    if (auto xdg = NonEmpty(env("XDG_DATA_HOME")); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / kAppFolder;
    }
    if (auto home = NonEmpty(env("HOME"))) return fs::path(*home) / ".local" / "share" / kAppFolder;
    throw StorageError("no data folder: pass --data-dir or set PIXELART_DATA_DIR or HOME");
}

void DataFolder::Init(int argc, const char* const* argv) {
    Set(Resolve(ParseDataDirArgument(argc, argv), RealEnv));
}

void DataFolder::Set(const fs::path& folder) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.chosen = folder;
    s.created = false;
}

void DataFolder::Reset() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.chosen.reset();
    s.created = false;
}

fs::path DataFolder::Path() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.chosen) s.chosen = Resolve(std::nullopt, RealEnv);
    // If creation throws, `created` stays false, so the next call tries again with the same
    // choice.
    if (!s.created) {
        std::error_code ec;
        fs::create_directories(*s.chosen, ec);
        if (ec || !fs::is_directory(*s.chosen)) {
            throw StorageError("cannot create data folder " + s.chosen->string() +
                               (ec ? ": " + ec.message() : ": not a folder"));
        }
        s.path = *s.chosen;
        s.created = true;
    }
    return s.path;
}

// `name` must be relative, since joining an absolute path drops the folder.
fs::path DataFolder::File(std::string_view name) { return Path() / fs::path(name); }

}  // namespace engine
