/*
 * Reports what the gallery shows at the moment of the call, as plain names, texts and rectangles.
 * The tab names come from the children of the gallery controller's title holder. The tiles come
 * from a walk over the root canvases, where a tile is tested against the screen and then by a
 * raycast before its labels are copied. Nothing is kept between calls.
 */
#include "app/shell/gallery_view_state.hpp"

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

std::vector<ShownTile> ShownTiles() {
    std::vector<ShownTile> out;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder()) {
        if (!c->node()) continue;
        for (PhotoTileController* tile : c->node()->GetComponentsInChildren<PhotoTileController>()) {
            engine::Node* n = tile->node();
            engine::Rect r = engine::RectTransform::Of(n)->screenRect();
            if (!r.Overlaps(screen)) continue;
            // A tile scrolled out of its list's view, or covered, is not seen.
            engine::EventSystem* es = engine::EventSystem::current();
            engine::RaycastResult hit = es ? es->Raycast(r.center()) : engine::RaycastResult{};
            // The raycast at the tile's centre decides: it must land within the tile's own nodes,
            // so a tile whose centre is covered is left out even when an edge shows.
            if (!hit.node || !hit.node->IsChildOf(*n)) continue;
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
