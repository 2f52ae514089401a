#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder where the app keeps its own files (settings, saved pictures, images for sharing).
//
// Resolution order: the --data-dir option, then $PIXELART_DATA_DIR, then
// $XDG_DATA_HOME/quillamon, then $HOME/.local/share/quillamon. Empty variables count as unset,
// and a relative XDG_DATA_HOME is ignored as the XDG rules ask.
class DataFolder {
public:
    using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

    // The value of "--data-dir DIR" or "--data-dir=DIR" in the command line, if given.
    // A trailing "--data-dir" without a value gives nullopt; "--data-dir=" gives "".
    static std::optional<std::string> ParseDataDirArgument(int argc, const char* const* argv);

    // The resolution rule on its own, for callers and tests that bring their own environment.
    // Throws StorageError when no rule gives a folder (no HOME either) or the command line
    // gives an empty one.
    static std::filesystem::path Resolve(const std::optional<std::string>& commandLineDir, const EnvLookup& env);

    // Called by main: picks the folder from the command line and the real environment.
    static void Init(int argc, const char* const* argv);
    // Uses `folder` as the data folder from now on (tests use a temporary folder).
    static void Set(const std::filesystem::path& folder);
    // Forgets the chosen folder; the next use resolves it again from the environment.
    static void Reset();

    // The data folder, created on first use. Throws StorageError when it cannot be created.
    static std::filesystem::path Path();
    // A file inside the data folder.
    static std::filesystem::path File(std::string_view name);
    static std::filesystem::path SettingsPath() { return File("settings.json"); }

    static std::optional<std::string> RealEnv(const char* name);
};

}  // namespace engine
