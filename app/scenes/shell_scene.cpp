/*
 * Loads the shell's layout files into the scene being built, finds the controllers in them and
 * sets the node references between them. A layout can name a behaviour only once its type is
 * registered, so both loaders register first. LoadShell then works file by file, collects the
 * controllers in a ShellParts, links the dialogs, the language list and the credits list, and last
 * fills the header's references from the finished struct. WireScreensToHeader adds the screens
 * that are built elsewhere. A required part that is not found ends the load with
 * engine::LayoutError.
 */
#include "app/scenes/shell_scene.hpp"

#include <string>

#include "app/backup/progress_settings.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/scenes/gallery_screen_scene.hpp"
#include "app/photo/camera_contoroller.hpp"
#include "app/photo/create_new_or_choose_existing_picture_controller.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/services/busy_indicator.hpp"
#include "app/shell/choose_languages_anim_script.hpp"
#include "app/shell/choose_languages_screen_controller.hpp"
#include "app/shell/close_drawer_behaviour.hpp"
#include "app/shell/credits_cont.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/fit_height_to_screen.hpp"
#include "app/shell/fix_iphone_x_canvas.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/localized_label.hpp"
#include "app/shell/one_credit.hpp"
#include "app/shell/overlay_enabler.hpp"
#include "app/shell/rate_us_dialog.hpp"
#include "app/shell/settings_dialog.hpp"
#include "app/shell/side_menu_controller.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/anim/anim_layout.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// Callers pass a bare file name, the same one they give Require for its error text.
engine::LayoutResult LoadFile(const char* file) {
    return engine::Layout::Load(engine::Resources::Root() / "layouts" / file);
}

// Tries the roots in order and returns the first T found, so with two of a kind in one file the
// earlier root wins. It never returns null, which is why callers use the result without a test.
template <class T>
T* Require(const engine::LayoutResult& layout, const char* file) {
    for (engine::Node* root : layout.roots)
        if (root)
            if (T* c = root->GetComponentInChildren<T>(true)) return c;
    throw engine::LayoutError(std::string(file) + ": a controller the shell needs is missing");
}

engine::Node* ViewOf(const engine::Component* c) { return c ? c->node() : nullptr; }

// Gives null when the path names no node, so an optional part can simply stay unset. The root
// itself is not tested and must not be null.
template <class T>
T* PartOf(const engine::Node* root, const char* path) {
    engine::Node* n = root->Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace

void RegisterShellBehaviours() {
    // The static's initialiser runs on the first call only, so both loaders can call this function
    // without registering a type twice.
    static const bool done = [] {
        engine::RegisterUiLayoutElements();
        engine::RegisterAnimLayout();
        using engine::LayoutRegistry;
        // The text is the key a layout file uses for the type. Renaming a class here is harmless
        // while the text stays; changing the text breaks each layout that names it.
        LayoutRegistry::RegisterBehaviour<HeaderController>("HeaderController");
        LayoutRegistry::RegisterBehaviour<FooterController>("FooterController");
        LayoutRegistry::RegisterBehaviour<SideMenuController>("SideMenuController");
        LayoutRegistry::RegisterBehaviour<DialogController>("DialogController");
        LayoutRegistry::RegisterBehaviour<SettingsDialog>("SettingsDialog");
        LayoutRegistry::RegisterBehaviour<backup::ProgressSettings>("ProgressSettings");
        LayoutRegistry::RegisterBehaviour<RateUsDialog>("RateUsDialog");
        LayoutRegistry::RegisterBehaviour<MyWorksChooseActionDialog>("MyWorksChooseActionDialog");
        LayoutRegistry::RegisterBehaviour<ChooseLanguagesScreenController>("ChooseLanguagesScreenController");
        LayoutRegistry::RegisterBehaviour<TutorialController>("TutorialController");
        LayoutRegistry::RegisterBehaviour<CreditsController>("CreditsController");
        LayoutRegistry::RegisterBehaviour<CreditsCont>("CreditsCont");
        LayoutRegistry::RegisterBehaviour<OneCredit>("OneCredit");
        LayoutRegistry::RegisterBehaviour<ToastController>("ToastController");
        LayoutRegistry::RegisterBehaviour<OverlayEnabler>("OverlayEnabler");
        LayoutRegistry::RegisterBehaviour<FixIphoneXCanvas>("FixIphoneXCanvas");
        LayoutRegistry::RegisterBehaviour<FitHeightToScreen>("FitHeightToScreen");
        LayoutRegistry::RegisterBehaviour<LocalizedLabel>("LocalizedLabel");
        LayoutRegistry::RegisterBehaviour<MyWorksController>("MyWorksController");
        LayoutRegistry::RegisterBehaviour<CreatePictureScreenController>("CreatePictureScreenController");
        LayoutRegistry::RegisterBehaviour<BusyIndicator>("BusyIndicator");
        LayoutRegistry::RegisterBehaviour<CreateNewOrChooseExistingPictureController>("CreateNewOrChooseExistingPictureController");
        LayoutRegistry::RegisterBehaviour<CameraContoroller>("CameraContoroller");
        // These two go to the registry for behaviours of animation states, not to the one for
        // components on nodes.
        engine::StateBehaviourRegistry::Register<CloseDrawerBehaviour>("CloseDrawerBehaviour");
        engine::StateBehaviourRegistry::Register<ChooseLanguagesAnimScript>("ChooseLanguagesAnimScript");
        return true;
    }();
    (void)done;
}

// May be called ahead of LoadShell, which takes the result as its argument and then does not load
// the screen a second time.
MyWorksController* LoadMyWorksScreen() {
    RegisterShellBehaviours();
    RegisterGalleryBehaviours();  // its grid is sized as a gallery page is
    auto layout = LoadFile("my_works_screen.xml");
    MyWorksController* works = Require<MyWorksController>(layout, "my_works_screen.xml");
    engine::Node* view = works->node();
    // These paths follow the node names in the layout file, so a node renamed or moved there has
    // to be changed here too. Null results are caught by the checks below.
    works->workAll = view->Find("List");
    works->workHolder = view->Find("List/Viewport/Content");
    works->emptyAll = view->Find("Empty");
    // The position in this list is the filter's index in filterButtons: 0 all, 1 in progress, 2
    // finished. The loop runs to the size of filterButtons, so a further filter needs its path
    // here as well.
    const char* filters[] = {"TopBlock/Filters/All", "TopBlock/Filters/InProgress", "TopBlock/Filters/Finished"};
    for (std::size_t i = 0; i < works->filterButtons.size(); ++i) works->filterButtons[i] = view->Find(filters[i]);
    for (engine::Node* n : works->filterButtons)
        if (!n) throw engine::LayoutError("my_works_screen.xml: a filter button is missing");
    if (!works->workAll || !works->workHolder || !works->emptyAll)
        throw engine::LayoutError("my_works_screen.xml: the list, its content or the empty view is missing");
    return works;
}

ShellParts LoadShell(MyWorksController* myWorks) {
    RegisterShellBehaviours();
    ShellParts s;
    // Screens first, then the layers that draw over them; canvases order themselves by sortingOrder.
    s.myWorks = myWorks ? myWorks : LoadMyWorksScreen();
    // One file holds three controllers: the screen, the choice between a new and an existing
    // picture, and the camera.
    auto create = LoadFile("create_picture_screen.xml");
    s.createPicture = Require<CreatePictureScreenController>(create, "create_picture_screen.xml");
    s.createNewOrChoose = Require<CreateNewOrChooseExistingPictureController>(create, "create_picture_screen.xml");
    s.camera = Require<CameraContoroller>(create, "create_picture_screen.xml");
    // The rig is a root of its own beside the screen, so it is found by name among the roots and
    // not by a path under the controller.
    for (engine::Node* root : create.roots)
        if (root && root->name == "CameraRig") s.camera->rig = root;
    if (!s.camera->rig) throw engine::LayoutError("create_picture_screen.xml: the camera rig is missing");
    auto bars = LoadFile("shell_bars.xml");
    s.header = Require<HeaderController>(bars, "shell_bars.xml");
    s.footer = Require<FooterController>(bars, "shell_bars.xml");
    auto credits = LoadFile("credits.xml");
    s.credits = Require<CreditsController>(credits, "credits.xml");
    // This result is kept in a variable because the language button template is taken from it
    // further down, after the dialogs are linked.
    auto dialogs = LoadFile("dialogs.xml");
    s.dialogs = Require<DialogController>(dialogs, "dialogs.xml");
    s.settings = Require<SettingsDialog>(dialogs, "dialogs.xml");
    s.rate = Require<RateUsDialog>(dialogs, "dialogs.xml");
    s.myWorksDialog = Require<MyWorksChooseActionDialog>(dialogs, "dialogs.xml");
    // The card and its parts are optional here, unlike the controllers: a missing one leaves its
    // field unset and the load goes on.
    if (engine::Node* card = ViewOf(s.myWorksDialog)->Find("Card")) {
        s.myWorksDialog->closeButton = card->Find("Close");
        s.myWorksDialog->continueButton = card->Find("Continue");
        s.myWorksDialog->addTextureButton = card->Find("Customize");
        s.myWorksDialog->restartAndOpenButton = card->Find("Actions/Restart");
        s.myWorksDialog->shareButton = card->Find("Actions/Share");
        s.myWorksDialog->deleteButton = card->Find("Actions/Delete");
        s.myWorksDialog->printButton = card->Find("Actions/Print");
        s.myWorksDialog->replayButton = card->Find("Replay");
        // These four fields hold components and not nodes, so PartOf has to find both the node and
        // the component on it.
        s.myWorksDialog->previewImage = PartOf<engine::RawImage>(card, "Preview/Picture");
        s.myWorksDialog->titleText = PartOf<engine::Text>(card, "Title");
        s.myWorksDialog->detailsText = PartOf<engine::Text>(card, "Details");
        s.myWorksDialog->progressFill = PartOf<engine::Image>(card, "Progress/Fill");
    }
    s.languages = Require<ChooseLanguagesScreenController>(dialogs, "dialogs.xml");
    auto menu = LoadFile("side_menu.xml");
    s.sideMenu = Require<SideMenuController>(menu, "side_menu.xml");
    auto tutorial = LoadFile("tutorial.xml");
    s.tutorial = Require<TutorialController>(tutorial, "tutorial.xml");
    auto toast = LoadFile("toast.xml");
    s.toast = Require<ToastController>(toast, "toast.xml");

    // From here on the controllers exist and only references are set. The dialog controller gets
    // the nodes its dialogs sit on, not the dialog components.
    s.dialogs->settingsDialog = ViewOf(s.settings);
    s.dialogs->rateDialog = ViewOf(s.rate);
    s.dialogs->myWorksChooseActionDialog = ViewOf(s.myWorksDialog);
    s.dialogs->languageDialog = ViewOf(s.languages);
    // Templates are asked from the layout result, while the parent that will hold the copies is a
    // node inside the loaded view.
    s.languages->languageButtonTemplate = dialogs.Template("LanguageButton");
    s.languages->languageButtonsParent = ViewOf(s.languages)->Find("AllLanguagesDialogWrap/List/Viewport/Content");

    engine::Node* creditsView = ViewOf(s.credits);
    auto* list = creditsView->GetComponentInChildren<CreditsCont>(true);
    if (!list) throw engine::LayoutError("credits.xml: the credits list is missing");
    list->rowTemplate = credits.Template("CreditRow");
    list->credParent = creditsView->Find("List/Viewport/Content");
    // The scroll rect is expected on the list's own node and is not part of the check below.
    list->scroll = list->node()->GetComponent<engine::ScrollRect>();
    s.credits->credits = list;
    s.credits->licenceButtonTemplate = credits.Template("LicenceButton");
    s.credits->licenceButtonsParent = creditsView->Find("Licences");
    // Checked together once both lists are set, so a broken layout fails while loading and not
    // when the first row or button is made. The message does not tell which of the six is missing.
    if (!list->rowTemplate || !list->credParent || !s.credits->licenceButtonTemplate || !s.credits->licenceButtonsParent ||
        !s.languages->languageButtonTemplate || !s.languages->languageButtonsParent)
        throw engine::LayoutError("shell layouts: a template or list parent is missing");

    // Filled last because it needs nearly every part found above. My Works, picture creation and
    // the credits are asked for their ScreenNode(); the others give the node their controller sits
    // on.
    HeaderController& h = *s.header;
    h.myWorksScreen = s.myWorks->ScreenNode();
    h.createPictureScreen = s.createPicture->ScreenNode();
    h.tutorialDialog = ViewOf(s.tutorial);
    h.creditsDialog = s.credits->ScreenNode();
    h.chooseLanguageDialog = ViewOf(s.languages);
    h.settingsDialog = ViewOf(s.settings);
    h.rateDialog = ViewOf(s.rate);
    h.myWorksDialog = ViewOf(s.myWorksDialog);
    h.sideMenu = ViewOf(s.sideMenu);
    // The gallery, coloring and share screens of the header have not been set at this point.
    return s;
}

// Can be called more than once as screens come into being: a call with only the share screen
// leaves the gallery and coloring screens set earlier as they were.
void WireScreensToHeader(const ShellParts& shell, engine::Node* galleryScreen, engine::Node* coloringScreen,
                         engine::Node* shareScreen) {
    if (!shell.header) return;
    if (galleryScreen) shell.header->galleryScreen = galleryScreen;
    if (coloringScreen) shell.header->coloringScreen = coloringScreen;
    if (shareScreen) shell.header->shareScreen = shareScreen;
    // LoadShell has set this reference already, so the line matters only for a ShellParts put
    // together in another way. It never replaces a dialog that is set.
    if (shell.dialogs && shell.header->myWorksDialog && !shell.dialogs->myWorksChooseActionDialog)
        shell.dialogs->myWorksChooseActionDialog = shell.header->myWorksDialog;
}

}  // namespace app
