#pragma once

#include <string>
#include <vector>

namespace app {

// The bonus configuration: entry k belongs to slot k of the bonus picture list and names the
// regular category whose row and page show it.
struct BonusContentSO {
    struct BonusContentSettings {
        std::string name;
        int categoryIndex = 0;
        int bonusBatch = 1;
        int dayToStart = 1;
        int daysLasting = 3;
        // Computed at every start: in its "new" period / released.
        bool isActive = false;
        bool isUnlocked = false;
    };
    std::vector<BonusContentSettings> bonusList;
};

}  // namespace app
