#pragma once

#include <functional>
#include <set>
#include <string>

namespace app {

// The lists whose last save failed (a full disk, a folder that cannot be written), by category
// code. The progress stays in memory; every later save point tries those lists again until a
// save goes through, so leaving one picture on a full disk and opening another loses nothing.
class SaveRetry {
public:
    // Runs `save` once for each pending list; the lists it saved without an error are forgotten.
    static void RetryPending(const std::function<void(int categoryCode)>& save);
    // Runs `save` for the list, and once more at once when it fails; a storage error then marks
    // it pending and tells the user. A list
    // whose saved copy could not be read is not pending: no later try may write over it.
    static void Attempt(int categoryCode, const std::function<void()>& save);

    static const std::set<int>& pending();
    static void Clear();

    static constexpr const char* kFailedText = "Your progress could not be saved. It stays here and is saved again later.";
    // The same text in the interface language; kFailedText when no text table is loaded.
    static constexpr int kFailedTextNumber = 126;
    static std::string FailedText();

    // Told when saved work could not even be read (no permission, no file handles): it is kept,
    // and nothing is written over it.
    static constexpr const char* kKeptText =
        "Your saved progress could not be read. It is kept as it was, and nothing is saved over it.";
    static constexpr int kKeptTextNumber = 131;
    static std::string KeptText();

    // Told when the app closes with lists still unsaved; what was saved before stays on disk.
    static constexpr const char* kQuitFailedText = "Your latest progress could not be saved. The last saved copy is kept.";
    static constexpr int kQuitFailedTextNumber = 132;
    static std::string QuitFailedText();
};

}  // namespace app
