#pragma once

#include <cstdint>

namespace app {

// A cell coordinate: x is the column (0 = leftmost), y the row (0 = bottom).
struct Point {
    std::int32_t x;
    std::int32_t y;

    constexpr Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

}  // namespace app
