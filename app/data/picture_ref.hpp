#pragma once

#include <cstdint>

namespace app {

// A picture by where it lives: its list's category code (0..99 a regular category, 100 the
// user's own pictures, 200 bonus content, 300 the running special event) and its index in that
// list. The gallery maps a code to its list (app/gallery/picture_lists.hpp).
struct PictureRef {
    std::int32_t code = 0;
    std::int32_t index = 0;
    bool operator==(const PictureRef&) const = default;
};

}  // namespace app
