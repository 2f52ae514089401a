#include "app/shell/gallery_view_state.hpp"

#include <algorithm>

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

std::vector<std::string> GalleryTabNames() {
    std::vector<std::string> out;
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    // No gallery controller or no title holder gives an empty list, the same result as no active
    // tab.
    if (!g || !g->categotyTitleHolder) return out;
    for (const auto& tab : g->categotyTitleHolder->children())
        if (tab->activeSelf()) out.push_back(tab->name);
    return out;
}

namespace {

// Whether a press somewhere on the part of the tile inside the screen reaches it: a tile
// scrolled out of its list's view, or wholly covered, is not seen; one cut by the screen's
// edge or half under the footer still is. Points on a grid over that part stand for it.
bool PressableSomewhere(const engine::Node& tile, const engine::Rect& r, const engine::Rect& screen) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return false;
    const float x0 = std::max(r.x, screen.x), x1 = std::min(r.xMax(), screen.xMax());
    const float y0 = std::max(r.y, screen.y), y1 = std::min(r.yMax(), screen.yMax());
    constexpr int kSteps = 6;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const engine::Vector2 p{x0 + (x1 - x0) * (static_cast<float>(i) + 0.5f) / kSteps,
                                    y0 + (y1 - y0) * (static_cast<float>(j) + 0.5f) / kSteps};
            const engine::RaycastResult hit = es->Raycast(p);
            if (hit.node && hit.node->IsChildOf(tile)) return true;
        }
    return false;
}

}  // namespace

std::vector<ShownTile> ShownTiles() {
    std::vector<ShownTile> out;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder()) {
        if (!c->node()) continue;
        for (PhotoTileController* tile : c->node()->GetComponentsInChildren<PhotoTileController>()) {
            engine::Node* n = tile->node();
            engine::Rect r = engine::RectTransform::Of(n)->screenRect();
            if (!r.Overlaps(screen) || !PressableSomewhere(*n, r, screen)) continue;
            ShownTile t;
            t.name = n->name;
            for (const engine::Text* text : n->GetComponentsInChildren<engine::Text>())
                if (text->isActiveAndEnabled() && !text->text.get().empty()) t.texts.push_back(text->text.get());
            t.rect = r;
            out.push_back(std::move(t));
        }
    }
    return out;
}

}  // namespace app
