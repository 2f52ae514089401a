/*
 * Builds the gallery screen from its layout by cloning a row and a page for the special event and
 * for each category, then handing the nodes to the gallery and special-event controllers. The
 * controllers' lists are filled in the order of the category names, so one index leads to a
 * category's row, title, strip, page and tile holder. The See more buttons do not keep a pointer
 * to the gallery but look it up through its static pointer when pressed. UseMyWorksHolder is a
 * later step, because its holder comes from another screen.
 */
#include "app/scenes/gallery_screen_scene.hpp"

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/categories_screen_controller.hpp"
#include "app/gallery/gallery_panel_fitter.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// A null `from` throws the same error as an unknown path, so lookups can be chained without tests
// in between.
engine::Node* Require(engine::Node* from, const std::string& path) {
    engine::Node* n = from ? from->Find(path) : nullptr;
    if (!n) throw engine::LayoutError("gallery screen: no node " + path);
    return n;
}

engine::Text* TextAt(engine::Node* from, const std::string& path) {
    auto* t = Require(from, path)->GetComponent<engine::Text>();
    if (!t) throw engine::LayoutError("gallery screen: " + path + " has no text");
    return t;
}

// Rounded shapes are nine-sliced: their corners keep their size however large the card. The
// border is the shape's corner radius, which the resource name carries.
void SliceRoundedSprites(engine::Node* root) {
    if (!root) return;
    for (auto* image : root->GetComponentsInChildren<engine::Image>(true)) {
        const auto& sp = image->sprite.get();
        // Only images already set to Sliced are touched, as a border has no use for the other
        // types.
        if (!sp || image->type != engine::Image::Type::Sliced) continue;
        float r = 0;
        // A round24 shape gets 24 on each side. A pill gets half its texture's height: 64 pixels
        // high gives 32, so the top and bottom borders meet and the ends stay round. With another
        // name `r` stays 0 and the sprite is left as it is.
        if (sp->name.ends_with("round24"))
            r = 24;
        else if (sp->name.ends_with("pill"))
            r = static_cast<float>(sp->texture->height()) / 2.0f;
        // The border belongs to the sprite, not to the image, so images sharing a sprite share it.
        // A sprite whose left border is already set is skipped, which keeps a border given
        // elsewhere or by an earlier image.
        if (r > 0 && sp->border.left == 0) sp->border = {r, r, r, r};
    }
}

}  // namespace

// LoadMyWorksScreen calls this too; the static's initialiser runs once, whichever of the two comes
// first.
void RegisterGalleryBehaviours() {
    static const bool done = [] {
        engine::RegisterUiLayoutElements();
        engine::LayoutRegistry::RegisterBehaviour<AllCategoriesController>("AllCategoriesController");
        engine::LayoutRegistry::RegisterBehaviour<CategoriesScreenController>("CategoriesScreenController");
        engine::LayoutRegistry::RegisterBehaviour<SpecialCategoryController>("SpecialCategoryController");
        engine::LayoutRegistry::RegisterBehaviour<GalleryPanelFitter>("GalleryPanelFitter");
        engine::LayoutRegistry::RegisterBehaviour<PhotoTileController>("PhotoTileController");
        return true;
    }();
    (void)done;
}

// Works in a fixed order: load, check controllers and templates, prepare the templates, then
// clone. With no category names the result has only the special event's hidden row and page.
GalleryScreenParts LoadGalleryScreen(const std::vector<std::string>& categoryNames, engine::Node* parent) {
    RegisterGalleryBehaviours();
    engine::LayoutResult layout = engine::Layout::Load(engine::Resources::Root() / "layouts" / "gallery_screen.xml", parent);
    GalleryScreenParts parts;
    parts.screen = layout.root(0);
    if (!parts.screen || parts.screen->name != "GalleryScreen")
        throw engine::LayoutError("gallery screen: the layout's first node is not GalleryScreen");
    engine::Node* screen = parts.screen;
    parts.gallery = screen->GetComponent<AllCategoriesController>();
    parts.screenController = screen->GetComponent<CategoriesScreenController>();
    if (!parts.gallery || !parts.screenController) throw engine::LayoutError("gallery screen: a controller is missing on GalleryScreen");
    // Added in code, so the layout must not place one on GalleryScreen as well, or the screen
    // would carry two.
    parts.special = screen->AddComponent<SpecialCategoryController>();

    engine::Node* rowTemplate = layout.Template("CategoryRow");
    engine::Node* pageTemplate = layout.Template("CategoryPage");
    AllCategoriesController& g = *parts.gallery;
    g.tileTemplate = layout.Template("RowTile");
    g.pageTileTemplate = layout.Template("PageTile");
    g.tabTemplate = layout.Template("Tab");
    // Checked together before any use, since the row and page templates are dereferenced for
    // cloning below.
    if (!rowTemplate || !pageTemplate || !g.tileTemplate || !g.pageTileTemplate || !g.tabTemplate)
        throw engine::LayoutError("gallery screen: a template is missing");
    // Done before cloning, so that the rows and pages start out from templates whose sprites have
    // their borders.
    for (engine::Node* t : {rowTemplate, pageTemplate, g.tileTemplate, g.pageTileTemplate, g.tabTemplate}) SliceRoundedSprites(t);

    g.categoryNames = categoryNames;
    // Counts the regular categories only; the special event is not included.
    g.numberOfCategoriesToShow = static_cast<int>(categoryNames.size());
    g.titlesContent = g.categotyTitleHolder = Require(screen, "Canvas/TopBlock/Tabs/Viewport/Content");
    g.panelAllCategories = Require(screen, "Canvas/Body/AllCategories");
    engine::Node* rows = Require(g.panelAllCategories, "Viewport/Content");
    engine::Node* pages = Require(screen, "Canvas/Body/Pages");

    // The special event's row and page come first and stay hidden unless an event runs.
    engine::Node* specialRow = engine::Node::Instantiate(*rowTemplate, rows);
    specialRow->name = "SpecialEventRow";
    // Only the event's row switches its icon on and moves its title's left offset to 108, keeping
    // the vertical one. Regular rows keep what the template has.
    Require(specialRow, "Icon")->SetActive(true);
    if (auto* rt = engine::RectTransform::Of(Require(specialRow, "Title"))) rt->SetOffsetMin({108, rt->offsetMin().y});
    // "SpecialEvent" is passed where the other rows pass their list name.
    Require(specialRow, "SeeMore")->GetComponent<engine::Button>()->onClick.AddListener([] {
        if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController) gallery->OpenSingleCaregory("SpecialEvent");
    });
    engine::Node* specialPage = engine::Node::Instantiate(*pageTemplate, pages);
    specialPage->name = "SpecialEventPage";
    specialPage->SetActive(false);
    specialRow->SetActive(false);
    g.specialEventAllCatPanel = specialRow;
    g.specialEventSingleCatPanel = specialPage;
    g.specialCategoryIcon = Require(specialRow, "Icon")->GetComponent<engine::Image>();
    // Pushed ahead of the categories' texts, so in this list category 0 comes after the event's
    // entry, one place later than in the lists filled only by the loop.
    g.seeMoreTexts.push_back(TextAt(specialRow, "SeeMore/Text"));

    // Takes its tile templates and title color from the gallery, so it has to follow the lines
    // that set the gallery's templates.
    SpecialCategoryController& s = *parts.special;
    s.specialEventSingleCatPanel = specialPage;
    s.contentHoldserForGalery = Require(specialRow, "Strip");
    s.imagesHolderSingleCategory = Require(specialPage, "Viewport/Content");
    s.tileTemplate = g.tileTemplate;
    s.pageTileTemplate = g.pageTileTemplate;
    s.panelAllSpecialTitle = TextAt(specialRow, "Title");
    s.activeCategoryTitleColor = g.activeCategoryTitleColor;

    // Each pass adds one entry to every per-category list; skipping one would shift the indexes of
    // all later categories. The first name gives the nodes Category0 and Page0.
    for (std::size_t i = 0; i < categoryNames.size(); ++i) {
        engine::Node* row = engine::Node::Instantiate(*rowTemplate, rows);
        row->name = "Category" + std::to_string(i);
        row->SetActive(true);
        g.categories.push_back(row);
        g.categoriesTitels.push_back(TextAt(row, "Title"));
        g.seeMoreTexts.push_back(TextAt(row, "SeeMore/Text"));
        g.contentHoldsersForGalery.push_back(Require(row, "Strip"));
        // See more opens the row's page, as its tab does.
        const std::string name = categoryNames[i];
        // The name is captured by value, because the listener outlives this call and the caller's
        // vector may be gone by then.
        Require(row, "SeeMore")->GetComponent<engine::Button>()->onClick.AddListener([name] {
            if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController) gallery->OpenSingleCaregory(name);
        });

        engine::Node* page = engine::Node::Instantiate(*pageTemplate, pages);
        page->name = "Page" + std::to_string(i);
        page->SetActive(false);
        g.categoriesPanels.push_back(page);
        g.imagesHolderSingleCategory.push_back(Require(page, "Viewport/Content"));
    }
    return parts;
}

// Both controllers must share one holder, so it is set on both here; a part that is null is
// skipped.
void UseMyWorksHolder(const GalleryScreenParts& gallery, engine::Node* holder) {
    if (gallery.gallery) gallery.gallery->myWorkHolder = holder;
    if (gallery.special) gallery.special->myWorkHolder = holder;
}

}  // namespace app
