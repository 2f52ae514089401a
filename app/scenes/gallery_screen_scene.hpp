#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace app {

class AllCategoriesController;
class CategoriesScreenController;
class SpecialCategoryController;

// The gallery screen as loaded from its layout, with a row and a page per category made from
// the layout's templates and the gallery's views and templates set.
struct GalleryScreenParts {
    engine::Node* screen = nullptr;
    AllCategoriesController* gallery = nullptr;
    CategoriesScreenController* screenController = nullptr;
    SpecialCategoryController* special = nullptr;
};

// Makes the gallery's behaviours known to layout files by their type names. Safe to call again.
void RegisterGalleryBehaviours();

// Loads layouts/gallery_screen.xml under `parent` (null: a root of the scene being built), makes
// one row and one page for each list name and wires the gallery. The screen stays hidden until
// the screen switcher shows it; the first build runs when it first shows. Throws
// engine::LayoutError for a broken layout.
GalleryScreenParts LoadGalleryScreen(const std::vector<std::string>& categoryNames, engine::Node* parent = nullptr);

// Makes `holder` (the My Works screen's tile grid) the container of the gallery's My Works tiles.
// The holder must outlive the coloring screen: the board, leaving as the scene is torn down,
// refreshes its picture's My Works tile. Load the My Works screen before the coloring screen.
void UseMyWorksHolder(const GalleryScreenParts& gallery, engine::Node* holder);

}  // namespace app
