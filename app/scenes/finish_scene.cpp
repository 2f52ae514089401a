/*
 * Loads the screens shown for a finished picture and connects their controllers to nodes, art and
 * materials. LoadFinish goes through finish.xml first (action bar, customization bar with its
 * three lists, dialog), then share_screen.xml, and last adds the helper components. The coloring
 * screen has to be loaded beforehand, because the background and frame lists work on nodes under
 * its Board. A node missing from a layout ends the load with a LayoutError naming the file and
 * path.
 */
#include "app/scenes/finish_scene.hpp"

#include <string>

#include "app/board/pixel_art.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/decoration_art.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/finish/save_photo_helper.hpp"
#include "app/finish/share_controller.hpp"
#include "app/finish/share_helper.hpp"
#include "app/finish/time_lapse_button.hpp"
#include "app/finish/time_lapse_controller.hpp"
#include "app/scenes/shell_scene.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/render_layout.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// `file` is there for the message, since nodes from three layouts are looked up here: a missing
// Copied node reads "share_screen.xml: no node Copied". A null `from` is reported the same way.
engine::Node* Require(engine::Node* from, const char* path, const char* file) {
    engine::Node* n = from ? from->Find(path) : nullptr;
    if (!n) throw engine::LayoutError(std::string(file) + ": no node " + path);
    return n;
}

// Separates two failures: Require reports a node that isn't there, and the second message means
// the node exists but has no T. The result is never null.
template <class T>
T* RequireComponent(engine::Node* from, const char* path, const char* file) {
    T* c = Require(from, path, file)->GetComponent<T>();
    if (!c) throw engine::LayoutError(std::string(file) + ": " + path + " lacks a component it needs");
    return c;
}

}  // namespace

void RegisterFinishBehaviours() {
    // Runs once per process. DecorationDecoder, SavePhotoHelper, TimeLapseController and
    // ShareHelper are not registered here, as LoadFinish adds them in code and not through a
    // layout.
    static const bool done = [] {
        engine::RegisterRenderLayout();
        engine::RegisterUiLayoutElements();
        RegisterShellBehaviours();  // the labels
        using engine::LayoutRegistry;
        LayoutRegistry::RegisterBehaviour<FinishedPhotoChooseActionController>("FinishedPhotoChooseActionController");
        LayoutRegistry::RegisterBehaviour<FinishedChooseActionDialog>("FinishedChooseActionDialog");
        LayoutRegistry::RegisterBehaviour<CustimizeControls>("CustimizeControls");
        LayoutRegistry::RegisterBehaviour<ChoosingFilterView>("ChoosingFilterView");
        LayoutRegistry::RegisterBehaviour<ChoosingBackgroundView>("ChoosingBackgroundView");
        LayoutRegistry::RegisterBehaviour<ChoosingFrameView>("ChoosingFrameView");
        LayoutRegistry::RegisterBehaviour<ShareController>("ShareController");
        LayoutRegistry::RegisterBehaviour<TimeLapseButton>("TimeLapseButton");
        return true;
    }();
    (void)done;
}

FinishParts LoadFinish(engine::Node* coloringScreen, engine::Node* services) {
    RegisterFinishBehaviours();
    const DecorationArt& art = DecorationArt::Shipped();
    FinishParts parts;

    constexpr const char* finishFile = "finish.xml";
    engine::LayoutResult layout = engine::Layout::Load(engine::Resources::Root() / "layouts" / finishFile, coloringScreen);
    engine::Node* canvas = layout.root(0);
    if (!canvas || canvas->name != "FinishCanvas") throw engine::LayoutError("finish.xml: the first node is not FinishCanvas");
    // One template serves the effects, backgrounds and frames lists, so it is checked once before
    // any of them is wired.
    engine::Node* item = layout.Template("DecorItem");
    if (!item) throw engine::LayoutError("finish.xml: the DecorItem template is missing");

    // The bar is the node that carries the controller. BuildMainScene also passes it to the toasts
    // as a bottom bar to keep clear of.
    engine::Node* actionsNode = Require(canvas, "FinishedActions", finishFile);
    auto* actions = RequireComponent<FinishedPhotoChooseActionController>(canvas, "FinishedActions", finishFile);
    actions->bar = actionsNode;
    actions->custimizeButton = Require(actionsNode, "Row/Customize", finishFile);
    actions->shareButton = Require(actionsNode, "Row/Share", finishFile);
    actions->saveButton = Require(actionsNode, "Row/Save", finishFile);
    actions->homeButton = Require(actionsNode, "Row/Home", finishFile);
    actions->printButton = Require(actionsNode, "Row/Print", finishFile);
    actions->replayButton = Require(actionsNode, "Row/Replay", finishFile);
    parts.actions = actions;

    // Tabs and lists sit under Card, Done and Restart under Sheet. BuildMainScene looks up Card by
    // name as well and drops a missing one without an error, so a rename in the layout has to
    // reach that call too.
    engine::Node* bar = Require(canvas, "CustomizeBar", finishFile);
    auto* customize = RequireComponent<CustimizeControls>(canvas, "CustomizeBar", finishFile);
    customize->AddTectureButton = Require(bar, "Card/Tabs/Effects", finishFile);
    customize->AddBackgroundeButton = Require(bar, "Card/Tabs/Backgrounds", finishFile);
    customize->AddFrameButton = Require(bar, "Card/Tabs/Frames", finishFile);
    customize->DoneEditingButton = Require(bar, "Sheet/Done", finishFile);
    customize->RestartButton = Require(bar, "Sheet/Restart", finishFile);
    parts.customize = customize;

    // A null screen or a missing Board is let through here and surfaces below, where
    // Require(board, "Background") throws and names coloring_screen.xml.
    engine::Node* board = coloringScreen ? coloringScreen->Find("Board") : nullptr;
    // Each list view sits on the node that scrolls, so the ScrollRect is taken from the view's own
    // node and the items' parent is its Viewport/Content. The other two lists follow the same
    // pattern.
    auto* effects = RequireComponent<ChoosingFilterView>(bar, "Card/EffectsList", finishFile);
    effects->filtersObject = effects->node();
    effects->filterParent = Require(effects->node(), "Viewport/Content", finishFile);
    effects->scrolRect = effects->node()->GetComponent<engine::ScrollRect>();
    effects->itemTemplate = item;
    effects->effTextures = art.effects;
    effects->effectsMat = engine::MaterialLibrary::Get("board/effect");
    auto* backgrounds = RequireComponent<ChoosingBackgroundView>(bar, "Card/BackgroundsList", finishFile);
    backgrounds->backgroundsView = backgrounds->node();
    backgrounds->backgroundParent = Require(backgrounds->node(), "Viewport/Content", finishFile);
    backgrounds->scrolRect = backgrounds->node()->GetComponent<engine::ScrollRect>();
    backgrounds->itemTemplate = item;
    backgrounds->backgroundTextures = art.backgrounds;
    // This node belongs to the board's layout, not to finish.xml, hence the other file name in the
    // error. The finish canvas hangs under the same coloring screen, so view and target go away
    // together.
    backgrounds->boardBackground = Require(board, "Background", "coloring_screen.xml");
    auto* frames = RequireComponent<ChoosingFrameView>(bar, "Card/FramesList", finishFile);
    frames->frameView = frames->node();
    frames->frameParent = Require(frames->node(), "Viewport/Content", finishFile);
    frames->scrolRect = frames->node()->GetComponent<engine::ScrollRect>();
    frames->itemTemplate = item;
    frames->frameTextures = art.frames;
    frames->boardFrame = Require(board, "Frame", "coloring_screen.xml");

    // FinishParts has no field for the dialog, so callers get no pointer to it and its buttons are
    // set here.
    engine::Node* dialogNode = Require(canvas, "FinishedDialog", finishFile);
    auto* dialog = RequireComponent<FinishedChooseActionDialog>(canvas, "FinishedDialog", finishFile);
    dialog->addFilterButton = Require(dialogNode, "Card/AddEffect", finishFile);
    dialog->addBackGroundButton = Require(dialogNode, "Card/AddBackground", finishFile);
    dialog->shareButton = Require(dialogNode, "Card/Share", finishFile);
    dialog->homeButton = Require(dialogNode, "Card/Home", finishFile);
    dialog->closeButton = Require(dialogNode, "Card/Close", finishFile);

    constexpr const char* shareFile = "share_screen.xml";
    // Loaded with no parent, so unlike the finish canvas it does not hide along with the coloring
    // screen.
    engine::LayoutResult shareLayout = engine::Layout::Load(engine::Resources::Root() / "layouts" / shareFile, nullptr);
    engine::Node* screen = shareLayout.root(0);
    // Covers both an empty layout and a first node without the controller; either leaves `share`
    // null.
    auto* share = screen ? screen->GetComponent<ShareController>() : nullptr;
    if (!share) throw engine::LayoutError("share_screen.xml: the first node has no ShareController");
    share->screen = screen;
    share->rectT = Require(screen, "Anchor", shareFile);
    share->pictureCard = Require(screen, "PictureCard", shareFile);
    share->image = RequireComponent<engine::RawImage>(screen, "PictureCard/Band/Picture", shareFile);
    share->backgroundRawImage = RequireComponent<engine::RawImage>(screen, "PictureCard/Band/Background", shareFile);
    share->frameRawImage = RequireComponent<engine::RawImage>(screen, "PictureCard/Band/Frame", shareFile);
    share->hashTagText = RequireComponent<engine::Text>(screen, "Panel/TagLine", shareFile);
    share->copiedObj = Require(screen, "Copied", shareFile);
    share->copyButton = Require(screen, "Panel/CopyTag", shareFile);
    share->doneButton = Require(screen, "Panel/Done", shareFile);
    // Assigns the whole list at once, pairing each share type with its button's node. DefaultShare
    // goes to the one called More.
    share->shareOffersClass = {
        {ShareController::ShareType::ShareOnInstagram, Require(screen, "Panel/Offers/Instagram", shareFile)},
        {ShareController::ShareType::ShareOnFacebook, Require(screen, "Panel/Offers/Facebook", shareFile)},
        {ShareController::ShareType::ShareOnTwitter, Require(screen, "Panel/Offers/Twitter", shareFile)},
        {ShareController::ShareType::DefaultShare, Require(screen, "Panel/Offers/More", shareFile)},
    };
    share->watermarkTex = art.watermark;
    // These are the same lists the background and frame views received above, so an index means
    // the same art in both places.
    share->backgroundTextures = art.backgrounds;
    share->frameTextures = art.frames;
    parts.share = share;
    parts.shareScreen = screen;

    // Callers may pass null to go without these three components. The saver borrows the share
    // screen's Anchor, so this has to follow the share wiring.
    if (services) {
        services->AddComponent<DecorationDecoder>();
        auto* saver = services->AddComponent<SavePhotoHelper>();
        saver->rectT = share->rectT;
        services->AddComponent<TimeLapseController>();
    }
    // The helper gets its own node that survives scene changes, while BuildMainScene makes a new
    // `services` node at each build. The check keeps a rebuild from adding a second helper while
    // the first is still set.
    if (!ShareHelper::shareHelper) {
        engine::Node* n = engine::Node::Create("ShareHelper");
        engine::Node::DontDestroyOnLoad(n);
        n->AddComponent<ShareHelper>();
    }
    return parts;
}

}  // namespace app
