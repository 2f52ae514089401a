/*
 * Switches between screens by hiding them all and then showing one, and finds out which is visible
 * by examining the views themselves, not by remembering the last switch. The name found that way
 * selects the window title, which LateUpdate rewrites when the screen name or the language has
 * changed. Screen controllers are reached through their instance slots, and one that does not
 * exist is passed over.
 */
#include "app/shell/screen_controler.hpp"

#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/categories_screen_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/photo/create_new_or_choose_existing_picture_controller.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {

// A controller without a separate screen node is judged by its own node. With neither the result
// is null, which IsShowing takes as not shown.
engine::Node* ViewOf(engine::Node* screen, const engine::Component* controller) {
    return screen ? screen : (controller ? controller->node() : nullptr);
}

engine::Node* GalleryView() {
    auto* c = CategoriesScreenController::categoriesScreenController.get();
    return c ? ViewOf(c->screen, c) : nullptr;
}
engine::Node* BoardView() {
    auto* c = PixelColoringScreenController::pixelColoringScreenController.get();
    return c ? ViewOf(c->screen, c) : nullptr;
}

}  // namespace

bool IsShowing(const engine::Node* view) { return view && view->activeInHierarchy(); }

// Starting through this call also hides any screen that was left active in the scene.
void ScreenControler::Start() { ActivateCategoriesScreen(); }

void ScreenControler::DeactivateAllScreens() {
    if (auto* c = MyWorksController::myWorksController.get()) c->ActivateScreen(false);
    if (auto* c = ShareController::shareController.get()) c->ActivateScreen(false);
    if (auto* c = CategoriesScreenController::categoriesScreenController.get()) c->ActivateScreen(false);
    if (auto* c = CreateNewOrChooseExistingPictureController::createNewOrChooseExistingPictureController.get())
        c->ActivateScreen(false);
    if (auto* c = CreatePictureScreenController::createPictureScreenController.get()) c->ActivateScreen(false);
    if (auto* c = PixelColoringScreenController::pixelColoringScreenController.get()) c->ActivateScreen(false);
    if (auto* c = CreditsController::creditsController.get()) c->ActivateScreen(false);
}

void ScreenControler::ActivateCategoriesScreen() {
    // Whatever was opened from My Works is left: a picture opened next from the gallery must not
    // lead back there.
    MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
    // Hiding has to come first: the gallery is among the screens hidden, so the reverse order
    // would switch it off again.
    DeactivateAllScreens();
    if (auto* c = CategoriesScreenController::categoriesScreenController.get()) c->ActivateScreen(true);
}

void ScreenControler::ActivateFooter(bool show) {
    if (FooterController::footerController) FooterController::footerController->ActivateFooter(show);
}

void ScreenControler::ActivateHeadeer(bool show) {
    if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(show);
}

std::string ScreenControler::CurrentScreenName() {
    // The first visible view wins, so a screen that can lie over another must be tested before it.
    // With credits open above the gallery, both views are showing and the answer is "credits".
    if (auto* c = CreditsController::creditsController.get(); c && IsShowing(c->ScreenNode())) return "credits";
    if (auto* c = ShareController::shareController.get(); c && IsShowing(c->ScreenNode())) return "share";
    if (auto* c = CreatePictureScreenController::createPictureScreenController.get(); c && IsShowing(c->ScreenNode()))
        return "create_picture";
    if (auto* c = CreateNewOrChooseExistingPictureController::createNewOrChooseExistingPictureController.get();
        c && IsShowing(c->ScreenNode()))
        return "create_new_or_choose";
    if (IsShowing(BoardView())) return "board";
    if (auto* c = MyWorksController::myWorksController.get(); c && IsShowing(c->ScreenNode())) return "my_works";
    if (IsShowing(GalleryView())) return "gallery";
    return "";
}

std::string ScreenControler::WindowTitleFor(std::string_view screenName) {
    // -1 means no title of its own: the gallery, the empty name, and the board with a category
    // outside 0 to 9 get the app's name alone. On the board, category 3 selects text 2 + 3 = 5, so
    // the ten category titles must stay consecutive from text 2.
    int text = -1;
    if (screenName == "my_works") text = 13;
    else if (screenName == "create_picture" || screenName == "create_new_or_choose") text = 14;
    else if (screenName == "share") text = 24;
    else if (screenName == "credits") text = 29;
    else if (screenName == "board" && PixelArt::currentCategory >= 0 && PixelArt::currentCategory < 10)
        text = 2 + PixelArt::currentCategory;  // the picture's category
    const std::string app = XmlParserController::ReturnLocalizedText(0);
    if (text < 0) return app;
    return XmlParserController::ReturnLocalizedText(text) + " \xE2\x80\x93 " + app;
}

void ScreenControler::LateUpdate() {
    std::string screen = CurrentScreenName();
    // Most frames end here. The language is compared along with the screen name because the title
    // is localized: a new language on an unchanged screen still has to get through.
    if (screen == titledScreen_ && Language::SELECTED_LANGUAGE == titledLanguage_) return;
    titledScreen_ = screen;
    titledLanguage_ = Language::SELECTED_LANGUAGE;
    engine::Application::SetTitle(WindowTitleFor(screen));
}

}  // namespace app
