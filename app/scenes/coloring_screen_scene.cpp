/*
 * Turns the coloring screen's layout file into a wired screen. LoadColoringScreen registers the
 * behaviour types, loads the XML, picks up the controllers on the screen's root node and fills
 * their fields with nodes looked up by path. Registration has to come before the load, because the
 * layout refers to behaviours by type name. Lookups have two strengths: Require throws for nodes
 * the board depends on, while the label and click helpers pass over a control the layout lacks.
 */
#include "app/scenes/coloring_screen_scene.hpp"

#include <string>

#include "app/board/board_progress_bar.hpp"
#include "app/board/box_colider_size_fitter.hpp"
#include "app/board/choosing_coloring_view.hpp"
#include "app/board/coloring_controll.hpp"
#include "app/board/find_controller.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/board/preview_frame_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/render_layout.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// Slots for palettes of up to this many colors; larger ones get more when they are built.
constexpr int kColorSlots = 64;

// Interface text numbers.
constexpr int kTextContinue = 20;
constexpr int kTextBomb = 68;
constexpr int kTextMagicWand = 69;
constexpr int kTextTornado = 70;
constexpr int kTextSplash = 71;

// A null `from` ends in the same LayoutError as a path that isn't found, so the result of another
// lookup can be passed in unchecked. The returned node is never null.
engine::Node* Require(engine::Node* from, const char* path) {
    engine::Node* n = from ? from->Find(path) : nullptr;
    if (!n) throw engine::LayoutError(std::string("coloring screen: no node ") + path);
    return n;
}

// Skips a missing node or a node without a Text, so a layout may leave a label out. The localized
// text is fetched once, at this call.
void SetLabel(engine::Node* screen, const char* path, int textNumber) {
    if (engine::Node* n = screen->Find(path))
        if (auto* text = n->GetComponent<engine::Text>()) text->text = XmlParserController::ReturnLocalizedText(textNumber);
}

// Adds `fn` to the button's listeners. Without the node or its Button nothing is bound and no
// error is raised.
template <class F>
void OnClick(engine::Node* screen, const char* path, F&& fn) {
    if (engine::Node* n = screen->Find(path))
        if (auto* button = n->GetComponent<engine::Button>()) button->onClick.AddListener(std::forward<F>(fn));
}

}  // namespace

void RegisterBoardBehaviours() {
    // The static's initializer runs on the first call only, which is what makes repeated calls
    // harmless.
    static const bool done = [] {
        engine::RegisterRenderLayout();
        engine::RegisterUiLayoutElements();
        // The string is the name a layout file uses for the type, so changing it here means
        // changing it in the XML too.
        engine::LayoutRegistry::RegisterBehaviour<PixelArt>("PixelArt");
        engine::LayoutRegistry::RegisterBehaviour<ColoringControll>("ColoringControll");
        engine::LayoutRegistry::RegisterBehaviour<PowerUpsController>("PowerUpsController");
        engine::LayoutRegistry::RegisterBehaviour<FindController>("FindController");
        engine::LayoutRegistry::RegisterBehaviour<BoardProgressBar>("BoardProgressBar");
        engine::LayoutRegistry::RegisterBehaviour<PixelColoringScreenController>("PixelColoringScreenController");
        engine::LayoutRegistry::RegisterBehaviour<ChoosingColoringView>("ChoosingColoringView");
        engine::LayoutRegistry::RegisterBehaviour<PreviewFrameController>("PreviewFrameController");
        engine::LayoutRegistry::RegisterBehaviour<BoxColiderSizeFitter>("BoxColiderSizeFitter");
        return true;
    }();
    (void)done;
}

ColoringScreenParts LoadColoringScreen(engine::Node* parent) {
    RegisterBoardBehaviours();
    engine::LayoutResult layout = engine::Layout::Load(engine::Resources::Root() / "layouts" / "coloring_screen.xml", parent);
    ColoringScreenParts parts;
    parts.screen = layout.root(0);
    if (!parts.screen || parts.screen->name != "ColoringScreen")
        throw engine::LayoutError("coloring screen: the layout's first node is not ColoringScreen");
    // The four controllers are looked up on the root node itself; one placed on a child would
    // count as missing.
    engine::Node* screen = parts.screen;
    parts.board = screen->GetComponent<PixelArt>();
    parts.control = screen->GetComponent<ColoringControll>();
    parts.powerUps = screen->GetComponent<PowerUpsController>();
    parts.screenController = screen->GetComponent<PixelColoringScreenController>();
    if (!parts.board || !parts.control || !parts.powerUps || !parts.screenController)
        throw engine::LayoutError("coloring screen: a controller is missing on ColoringScreen");

    PixelArt& board = *parts.board;
    board.fieldParent = Require(screen, "Board");
    board.colorEntryTemplate = layout.Template("ColorEntry");
    if (!board.colorEntryTemplate) throw engine::LayoutError("coloring screen: a template is missing");
    engine::Node* scroll = Require(screen, "Canvas/Colors/ColorsScroll");
    board.colorsScrollView = scroll->GetComponent<engine::ScrollRect>();
    board.imagesColorsHolder = Require(scroll, "Viewport/Content");
    board.colorsObject = Require(screen, "Canvas/Colors");
    board.coloringStuff = Require(screen, "Canvas/Tools");
    board.previewImage = Require(screen, "Canvas/PreviewNavigator");
    board.finishedInPrecentigeGO = Require(screen, "Canvas/Progress");
    board.finishedInPrecentige = Require(screen, "Canvas/Progress/Text")->GetComponent<engine::Text>();
    board.continueButtonOnFinieshedColoring = Require(screen, "Canvas/ContinueButton");
    // Direct children of Fireworks become the list, in layout order. The pointers are non-owning:
    // the nodes stay with their parent.
    board.fireworks.clear();
    for (const auto& f : Require(screen, "Fireworks")->children()) board.fireworks.push_back(f.get());
    // Empty cells show white in the navigator, so the preview reads as a card.
    board.transparentColor = engine::Color::white();

    board.materialsForFields.clear();
    board.grayscaleMaterialsForFields.clear();
    // Both lists use k as the color slot, so entry 5 pairs board/color5 with board/shade5. Cleared
    // first, each list ends with exactly 64 entries, slots 0 to 63.
    for (int k = 0; k < kColorSlots; ++k) {
        board.materialsForFields.push_back(engine::MaterialLibrary::Get("board/color" + std::to_string(k)));
        board.grayscaleMaterialsForFields.push_back(engine::MaterialLibrary::Get("board/shade" + std::to_string(k)));
    }
    board.materialBorder = engine::MaterialLibrary::Get("board/border");
    board.materialBorder->SetColor({0.84f, 0.82f, 0.88f, 1.0f});
    // Nothing here keeps this material's pointer, so the white reaches the mat through the
    // library's entry of that name.
    engine::MaterialLibrary::Get("board/mat")->SetColor(engine::Color::white());

    // The controllers point at each other with raw pointers. All of them sit on the same screen
    // node, so they share its lifetime.
    parts.control->pixelControll = &board;
    parts.control->powerUpsControll = parts.powerUps;
    parts.control->PixelColoring_screenController = screen;
    parts.powerUps->pixelControll = &board;

    // The zoom buttons are bound by the camera controller itself when it starts.
    PixelArt* boardPtr = &board;
    // The handler outlives this function, so it captures a copy of the board pointer instead of
    // referring to the local `parts`.
    OnClick(screen, "Canvas/ContinueButton", [boardPtr] { boardPtr->ContinueButtonOnFinieshedColoringClicked(); });

    SetLabel(screen, "Canvas/ContinueButton/Label", kTextContinue);
    SetLabel(screen, "Canvas/Tools/MagicWandButton/Label", kTextMagicWand);
    SetLabel(screen, "Canvas/Tools/BombButton/Label", kTextBomb);
    // Node and constant names differ for these two: ColorHalfButton gets text 70,
    // KillTheColorButton text 71.
    SetLabel(screen, "Canvas/Tools/ColorHalfButton/Label", kTextTornado);
    SetLabel(screen, "Canvas/Tools/KillTheColorButton/Label", kTextSplash);
    return parts;
}

}  // namespace app
