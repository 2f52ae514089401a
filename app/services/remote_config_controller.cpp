/*
 * Reads each remote flag as a plain bool by passing its key and its local default to one shared
 * reader, so the fallback rules stand in a single place.
 */
#include "app/services/remote_config_controller.hpp"

#include "app/services/analytics_manager.hpp"
#include "app/services/remote_config_bridge.hpp"
#include "app/services/remote_config_data.hpp"

namespace app {

// The null test must come before the flag is read through the pointer. `value ?` asks whether a
// value arrived, not whether it is true, so a remote false is returned as false. Requesting
// Type::Boolean matches std::get<bool>, which throws on any other alternative; change the two
// together.
bool RemoteConfigController::ReadBool(std::string_view key, bool localDefault) {
    AnalyticsManager* manager = AnalyticsManager::_instance;
    if (!manager || !manager->remoteConfigInitialized) return localDefault;
    auto value = RemoteConfigBridge::ReturnSimpleRCData(key, RemoteConfigBridge::Type::Boolean);
    return value ? std::get<bool>(*value) : localDefault;
}

bool RemoteConfigController::ForceUpdate() const { return ReadBool(RemoteConfigData::FORCE_UPDATE, RemoteConfigData::FORCE_UPDATE_DEFAULT); }
bool RemoteConfigController::BackgroundMusic() const {
    return ReadBool(RemoteConfigData::BACKGROUND_MUSIC, RemoteConfigData::BACKGROUND_MUSIC_DEFAULT);
}
bool RemoteConfigController::ShowTutorial() const { return ReadBool(RemoteConfigData::SHOW_TUTORIAL, RemoteConfigData::SHOW_TUTORIAL_DEFAULT); }
bool RemoteConfigController::ShowIntro() const { return ReadBool(RemoteConfigData::SHOW_INTRO, RemoteConfigData::SHOW_INTRO_DEFAULT); }

}  // namespace app
