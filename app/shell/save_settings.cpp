/*
 * Saves the settings store at once and turns a StorageError into a log entry and a false result;
 * other exception types still reach the caller.
 */
#include "app/shell/save_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

bool SaveSettingsAtOnce(std::string_view what) {
    try {
        engine::SettingsStore::Save();
        return true;
    } catch (const engine::StorageError& ex) {
        engine::Log::Error("settings not saved after {}: {}", what, ex.what());
        return false;
    }
}

}  // namespace app
