#pragma once

#include "app/gallery/category_names.hpp"

namespace engine {
class SceneBuild;
}

namespace app {

// The resource holding the shipped picture order, an order document.
extern const char* const kOrderResource;

class OrderChangeSettingsSO;
// The run's picture order: the shipped one until a download replaces it.
OrderChangeSettingsSO& PictureOrder();

// Builds the main scene: the services, the screen switcher, the content loader and the order
// download, the coloring screen and the gallery, which opens. The gallery's first build makes
// the board's cell pool, reads the lists and builds the first tiles as it first shows.
void BuildMainScene(engine::SceneBuild& build);

}  // namespace app
