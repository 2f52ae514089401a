/*
 * Pairs each remote key with the bool used in its place, and offers the same pairs as one map. A
 * new flag needs its key, its default and an entry in that map.
 */
#pragma once

#include <map>
#include <string>

#include "app/services/analytics_services.hpp"

namespace app {

// Keys of the remote values and the local defaults used until the service has values.
struct RemoteConfigData {
    static constexpr const char* FORCE_UPDATE = "force_update";
    static constexpr const char* BACKGROUND_MUSIC = "background_music";
    static constexpr const char* SHOW_TUTORIAL = "show_tutorial";
    static constexpr const char* SHOW_INTRO = "show_intro";

    static constexpr bool FORCE_UPDATE_DEFAULT = true;
    static constexpr bool BACKGROUND_MUSIC_DEFAULT = true;
    static constexpr bool SHOW_TUTORIAL_DEFAULT = true;
    static constexpr bool SHOW_INTRO_DEFAULT = true;

    // Builds a fresh map on each call from the constants above, so the map and the single defaults
    // cannot drift apart. Keys must differ, as a std::map keeps one entry per key.
    static std::map<std::string, RemoteValue> Defaults() {
        return {{FORCE_UPDATE, FORCE_UPDATE_DEFAULT},
                {BACKGROUND_MUSIC, BACKGROUND_MUSIC_DEFAULT},
                {SHOW_TUTORIAL, SHOW_TUTORIAL_DEFAULT},
                {SHOW_INTRO, SHOW_INTRO_DEFAULT}};
    }
};

}  // namespace app
