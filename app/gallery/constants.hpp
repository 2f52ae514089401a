#pragma once

#include <string>

namespace app {

// State of the running special event, set by the special-event check before the gallery builds.
struct Constants {
    static inline bool specialEventActive = false;
    // The event's list name: its built-in resource, its saved file and its tab.
    static inline std::string specialEventCategoryName;
};

}  // namespace app
