#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class Node;
}

namespace app {

// The texts shown in a view and below it, in tree order, joined by spaces.
std::string ShownTexts(const engine::Node& n);

// A picture tile as a person sees it.
struct ShownTile {
    std::string name;                 // the tile's name: the handle a tap passes on
    std::vector<std::string> texts;   // what its labels say
    engine::Rect rect;                // on the screen, in pixels
};

// The gallery's tabs in their order, by name.
std::vector<std::string> GalleryTabNames();
// The tiles on the screen shown that lie at least partly in view.
std::vector<ShownTile> ShownTiles();

}  // namespace app
