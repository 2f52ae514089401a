#pragma once

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace app {

// State of the running special event, set by the special-event check before the gallery builds.
struct Constants {
    static inline bool specialEventActive = false;
    // The event's list name: its built-in resource, its saved file and its tab.
    static inline std::string specialEventCategoryName;
    // Text number of the event's title; -1 when no event runs.
    static inline int specialEventXmlIndex = -1;
    static inline int numberOfPhotosForSpecialEvent = -1;
    // The box frame of the event's tiles and the icon of its row.
    static inline std::shared_ptr<engine::Sprite> specialCategoryBoxSprite;
    static inline std::shared_ptr<engine::Sprite> specialCategoryIconSprite;
};

}  // namespace app
