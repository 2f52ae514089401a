#pragma once

#include <string_view>
#include <vector>

#include "app/gallery/bonus_content_so.hpp"
#include "app/gallery/special_event_so.hpp"

namespace app {

// The seasonal events and bonus releases as the shipped catalogue ("catalogue.json") configures
// them. Entries with missing or wrong-typed values are logged and left out; an unreadable
// catalogue gives no events and no bonus entries.
struct CalendarCatalogue {
    static constexpr const char* kResource = "catalogue.json";

    static std::vector<SpecialEventSO> EventsFromJson(std::string_view text);
    static BonusContentSO BonusFromJson(std::string_view text);
    // The shipped catalogue, read once per process.
    static const std::vector<SpecialEventSO>& ShippedEvents();
    static BonusContentSO ShippedBonus();
};

}  // namespace app
