#include "app/shell/gallery_view_state.hpp"

namespace app {

std::vector<std::string> GalleryTabNames() { return {}; }

std::vector<ShownTile> ShownTiles() { return {}; }

}  // namespace app
