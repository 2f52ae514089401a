/*
 * Builds a JSON text of what the interface shows at the moment of the call. DescribeShellState
 * reads the live controllers through their instance slots and turns each missing one into null,
 * false, zero or an empty list, so it works on any screen and during start-up. The helpers before
 * it convert rectangles, colours, node paths and the palette bar into plain values that a script
 * can compare. It keeps no state between calls.
 */
#include "app/shell/shell_state.hpp"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/board/coloring_controll.hpp"
#include "app/board/pixel_art.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/gallery_view_state.hpp"
#include "app/shell/language.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/side_menu_controller.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

using nlohmann::json;

// Screen pixels (bottom-left origin) to reference units with the origin at the top left.
json ReferenceRect(const engine::Rect& r) {
    // Each axis has its own scale, so a screen that is not 9:16 is stretched to the reference
    // size, not letterboxed. A screen size of zero gives scale 1 and avoids the division.
    const float sx = engine::Screen::width > 0 ? 1080.0f / static_cast<float>(engine::Screen::width) : 1.0f;
    const float sy = engine::Screen::height > 0 ? 1920.0f / static_cast<float>(engine::Screen::height) : 1.0f;
    auto round1 = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    // The flip subtracts the height as well, since r.y is the bottom edge and the result needs the
    // top one. On a 540 x 960 screen a rect with y 60 and height 40 gives (960 - 60 - 40) * 2 =
    // 1720.
    return {{"x", round1(r.x * sx)},
            {"y", round1((static_cast<float>(engine::Screen::height) - r.y - r.height) * sy)},
            {"w", round1(r.width * sx)},
            {"h", round1(r.height * sy)}};
}

// The path of names from the node's root down to it.
std::string PathInCanvas(const engine::Node& n) {
    std::string path = n.name;
    // Climbs from the node and puts each parent in front, so the root's name ends up first.
    // Siblings with equal names give equal paths.
    for (const engine::Node* p = n.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

std::string Hex(const engine::Color& c) {
    const auto b = c.ToBytes();
    // Exactly '#', six hex digits and the terminator; the alpha is left out.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", b.r, b.g, b.b);
    return text;
}

// The palette entries still in the bar, in bar order, with what their cells show: the shade of
// an uncolored cell, the colour its number is drawn in there and how many are left.
json DescribePalette(const PixelArt& board) {
    json entries = json::array();
    if (!board.imagesColorsHolder || !IsShowing(board.node())) return entries;
    const engine::GridRenderer* grid = board.grid();
    for (const auto& child : board.imagesColorsHolder->children()) {
        // Children on their way out are still in the list, so they are skipped here along with the
        // switched-off ones.
        if (child->isPendingDestroy() || !child->activeSelf()) continue;
        // A cell's node name is its palette number. from_chars leaves k untouched when the name
        // does not start with a number, so -1 falls out at the range check, which must come before
        // the material lookup by k.
        int k = -1;
        std::from_chars(child->name.data(), child->name.data() + child->name.size(), k);
        if (k < 0 || k >= static_cast<int>(board.grayscaleMaterialsForFields.size())) continue;
        const auto& slot = board.ReturnActiveGrayscaleMat(k);
        if (!slot) continue;
        const engine::Color shade = slot->color();
        // The accent label applies only while the grid has an accent slot; otherwise even the
        // active colour gets the label that suits its shade.
        const bool chosen = grid && grid->accentSlot >= 0 && k == ColoringControll::activeColor;
        const engine::Color label = !grid ? engine::Color::black() : chosen ? grid->accentLabelColor : grid->LabelColorOn(shade);
        entries.push_back({{"number", k}, {"shade", Hex(shade)}, {"label", Hex(label)}, {"remaining", board.RemainingOf(k)}});
    }
    return entries;
}

}  // namespace

// Joins the active, non-empty texts under the node with single spaces: "Red", "" and "5" give "Red
// 5". The separator is added only once something has been written, so none leads or trails.
std::string ShownTexts(const engine::Node& n) {
    std::string out;
    for (const engine::Text* t : n.GetComponentsInChildren<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.get().empty()) continue;
        if (!out.empty()) out += ' ';
        out += t->text.get();
    }
    return out;
}

// Every top-level key is written on each call, with null or an empty list where there is nothing
// to tell, so readers need not test for missing keys. The json type sorts its keys, so the output
// order is not the order of these lines.
std::string DescribeShellState() {
    json doc;
    doc["screen"] = ScreenControler::CurrentScreenName();
    doc["title"] = engine::Application::title();
    json dialogs = json::array();
    if (DialogController* d = DialogController::dialogController)
        for (const char* name : d->OpenDialogs()) dialogs.push_back(name);
    doc["dialogs"] = dialogs;
    SideMenuController* menu = SideMenuController::sideMenuController;
    doc["side_menu"] = menu && menu->isOpen();
    TutorialController* tutorial = TutorialController::tutorialController;
    // Step 0 is a real step, so a hidden tutorial is told apart by null.
    doc["tutorial_step"] = tutorial && IsShowing(tutorial->node()) ? json(tutorial->currentState) : json(nullptr);
    CreditsController* credits = CreditsController::creditsController;
    doc["licence_text"] = credits && credits->licenceShown() && credits->licenceTitle ? json(credits->licenceTitle->text.get()) : json(nullptr);
    PixelArt* board = PixelArt::pixelArt;
    // Category, index and the finished flag are static and can be read without a board; only the
    // percentage needs one.
    doc["picture"] = {{"category", PixelArt::currentCategory},
                      {"index", PixelArt::currentImage},
                      {"percent", board ? board->finishPercentage : 0},
                      {"finished", PixelArt::photoIsFinished}};
    doc["palette"] = board ? DescribePalette(*board) : json::array();
    const bool onBoard = board && board->holder && IsShowing(board->node());
    // activeColor is static and holds a number even with no board or no colours left, so it is
    // reported only when both exist.
    doc["chosen"] = onBoard && !board->restOfColors.empty() ? json(ColoringControll::activeColor) : json(nullptr);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ColoringControll* camera = ColoringControll::coloringControll;
    // CellsInView fills the four corners by reference, and they count only when it returns true.
    // The condition runs first, so the object is built from the filled values.
    doc["view"] = onBoard && camera && camera->CellsInView(x0, y0, x1, y1) ? json{{"x0", x0}, {"y0", y0}, {"x1", x1}, {"y1", y1}}
                                                                         : json(nullptr);
    doc["language"] = Language::SELECTED_LANGUAGE;
    ToastController* toast = ToastController::toastController;
    doc["toast"] = toast && toast->showing() ? json(toast->text()) : json(nullptr);

    json tabs = json::array();
    for (const std::string& t : GalleryTabNames()) tabs.push_back(t);
    doc["tabs"] = tabs;
    json tiles = json::array();
    for (const auto& t : ShownTiles()) tiles.push_back({{"name", t.name}, {"texts", t.texts}, {"rect", ReferenceRect(t.rect)}});
    doc["tiles"] = tiles;

    engine::Node* focused = engine::KeyboardFocus::focused();
    // Focus can sit on a node without its ring being drawn; only a visible ring is reported.
    doc["focus"] = focused && engine::KeyboardFocus::ringVisible() ? json(PathInCanvas(*focused)) : json(nullptr);
    json buttons = json::array();
    // Lists what keyboard focus can reach at this moment, so a selectable left out of that set is
    // missing here too.
    for (engine::Selectable* s : engine::KeyboardFocus::Reachable()) {
        const engine::Node& n = *s->node();
        buttons.push_back({{"name", PathInCanvas(n)},
                           {"node", n.name},
                           {"text", ShownTexts(n)},
                           {"rect", ReferenceRect(s->rectTransform()->screenRect())}});
    }
    doc["buttons"] = buttons;
    // dump throws on a string that is not valid UTF-8, so node names and texts must be valid
    // UTF-8.
    return doc.dump(2) + "\n";
}

}  // namespace app
