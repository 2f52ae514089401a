#pragma once

#include <cstdint>

namespace app {

// How the board, the gallery and My Works address a list: 0 .. n-1 are the regular categories
// by their index, the three fixed codes name the other lists.
struct CategoryCode {
    static constexpr std::int32_t CUSTOM_PHOTOS = 100;
    static constexpr std::int32_t BONUS_CONTENT = 200;
    static constexpr std::int32_t SPECIAL_EVENT = 300;

    static constexpr bool IsRegular(std::int32_t code) {
        return code >= 0 && code != CUSTOM_PHOTOS && code != BONUS_CONTENT && code != SPECIAL_EVENT;
    }
};

}  // namespace app
