/*
 * Runs the header bar's buttons and decides what one press of back does. Awake finds the bar's
 * parts, Start binds the clicks and sets the first title, and Update keeps the logo and title in
 * step with the menu button. The back button and the system back key both end in
 * OpenLastActiveScreen, which tests which view is showing and hands the step to that view's
 * controller. Static flags kept by the board, filter, background and My Works classes tell it
 * where the user came from, and it clears a flag once it has acted on it.
 */
#include "app/shell/header_controller.hpp"

#include "app/board/pixel_art.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/shell/choose_languages_screen_controller.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/side_menu_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace app {

namespace {

ScreenControler* Screens() { return ScreenControler::screenController; }

void GoToGallery() {
    if (ScreenControler* s = Screens()) s->ActivateCategoriesScreen();
}

void CloseDialogs() {
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
}

// Null both when the view is missing and when it carries no Button.
engine::Button* ButtonOf(engine::Node* view) { return view ? view->GetComponent<engine::Button>() : nullptr; }

}  // namespace

// Only `header` is carried over. The other pointers start null in the copy: Awake looks up the
// bar's own parts again, but the views that the back rule tests have to be set anew.
HeaderController::HeaderController(const HeaderController& other)
    : engine::BehaviourT<HeaderController>(other), engine::InstanceSlot<HeaderController>(other), header(other.header) {}

void HeaderController::Awake() {
    // The parts are searched for below the bar, and only where a field is still null, so a part
    // assigned before waking is kept.
    engine::Node* self = header ? header : node();
    if (!backButton) backButton = FindNode(self, "backButton");
    if (!settingsButton) settingsButton = FindNode(self, "settingsButton");
    if (!homeButton) homeButton = FindNode(self, "homeButton");
    if (!burgerButton) burgerButton = FindNode(self, "burgerButton");
    if (!appNameText) appNameText = FindText(self, "appNameText");
    if (!brand) brand = FindNode(self, "Brand");
    if (!brandText) brandText = FindText(self, "Wordmark");
    // The bar itself stays white; the theme colour marks its bottom rule.
    if (!background) background = FindComponentNamed<engine::Image>(self, "ThemeLine");
}

void HeaderController::Start() {
    if (background && ProjectSettings::projectSettings) background->color = ProjectSettings::projectSettings->themeColor;
    // Text 0 is the one Language::AppNameReplacer puts in for the app's name, so the bar carries
    // that name until a screen sets its own title.
    SetTitle(0);
    BindClick(ButtonOf(backButton), [this] { OpenLastActiveScreen(); });
    BindClick(ButtonOf(settingsButton), [this] { OpenSettingsDialog(); });
    BindClick(ButtonOf(homeButton), [this] { OpenHomeScreen(); });
    BindClick(ButtonOf(burgerButton), [this] { OpenSideMenu(); });
}

void HeaderController::OnEnable() {
    backKey_ = engine::BackKey::Listen([this] { OpenLastActiveScreen(); });
}

void HeaderController::OnDisable() { backKey_.Reset(); }

void HeaderController::Update() {
    // The gallery's header shows the logo with the title beside it; other screens centre it.
    const bool branded = brand && burgerButton && burgerButton->activeSelf();
    if (brand && brand->activeSelf() != branded) brand->SetActive(branded);
    // The centred title must be in the opposite state to the logo, so equal values mean it is
    // wrong: with `branded` true and the title still active, it is hidden here. Both switches run
    // only on a difference, which spares a SetActive call on every frame.
    if (appNameText && appNameText->node()->activeSelf() == branded) appNameText->node()->SetActive(!branded);
    // SetTitle writes only to appNameText, so this copy is what brings a new title to the text
    // beside the logo, even while the centred one is hidden.
    if (branded && brandText && appNameText && brandText->text.get() != appNameText->text.get()) brandText->text = appNameText->text.get();
}

void HeaderController::ActivateHeader(bool show) {
    if (engine::Node* n = header ? header : node()) n->SetActive(show);
}

void HeaderController::SetTitle(int textNumber) {
    // The number is kept even when there is no text to fill, so titleText() still reports the last
    // title asked for.
    titleText_ = textNumber;
    if (appNameText) appNameText->text = XmlParserController::ReturnLocalizedText(textNumber);
}

void HeaderController::ShowBackButton(bool show) { ShowNode(backButton, show); }
void HeaderController::ShowSettingsButton(bool show) { ShowNode(settingsButton, show); }
void HeaderController::ShowHomeButton(bool show) { ShowNode(homeButton, show); }

void HeaderController::OpenSettingsDialog() {
    PlayClick();
    if (DialogController::dialogController)
        DialogController::dialogController->ActivateDialog(DialogController::DialogMode::SettingsDialog);
}

void HeaderController::OpenHomeScreen() { GoToGallery(); }

void HeaderController::OpenSideMenu() {
    PlayClick();
    if (SideMenuController* menu = SideMenuController::sideMenuController) {
        // The menu is made active before its drawer is told to open. The back rule closes it
        // through ChangeDrawerState(false) alone.
        menu->ActivateSideMenu(true);
        menu->ChangeDrawerState(true);
    }
}

void HeaderController::OpenLastActiveScreen() {
    PlayClick();
    // The first view found showing takes the press, so the order of the tests is their priority.
    // Menu and dialogs come before screens because the screen beneath them can still be showing:
    // with settings open over the gallery, both tests would pass, and only the dialog closes. A
    // branch whose controller is missing still uses up the press.
    if (IsShowing(sideMenu)) {
        if (SideMenuController::sideMenuController) SideMenuController::sideMenuController->ChangeDrawerState(false);
    } else if (IsShowing(tutorialDialog)) {
        if (TutorialController::tutorialController) TutorialController::tutorialController->SystemBackClicked();
    } else if (IsShowing(rateDialog)) {
        CloseDialogs();
    } else if (IsShowing(creditsDialog)) {
        if (CreditsController::creditsController) CreditsController::creditsController->BackButtonClicked();
    } else if (IsShowing(chooseLanguageDialog)) {
        if (ChooseLanguagesScreenController::chooseLanguagesScreenController)
            ChooseLanguagesScreenController::chooseLanguagesScreenController->ExitClicked();
    } else if (IsShowing(settingsDialog) || IsShowing(myWorksDialog)) {
        CloseDialogs();
    } else if (IsShowing(createPictureScreen)) {
        if (CreatePictureScreenController::createPictureScreenController)
            CreatePictureScreenController::createPictureScreenController->BackButtonClicked();
    } else if (IsShowing(myWorksScreen)) {
        GoToGallery();
    } else if (IsShowing(galleryScreen)) {
        // The back key never leaves the app: the gallery goes back to its "All" view.
        if (AllCategoriesController::allCategoriesController)
            AllCategoriesController::allCategoriesController->OpenSingleCaregory("All");
    } else if (IsShowing(shareScreen)) {
        MyWorksChooseActionDialog* dialog = MyWorksChooseActionDialog::myWorksChooseActionDialog;
        ShareController* share = ShareController::shareController;
        // Handed over before the branches, so the dialog already has the share screen's holder
        // when it is opened below.
        if (dialog && share) dialog->tempHolder = share->holder;
        if (MyWorksChooseActionDialog::shareClickedFromMyWorks) {
            // The flag is static and outlives this visit; left set, a later share started from the
            // board would also return to My Works.
            MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
            // Hiding comes first, since DeactivateAllScreens after ActivateScreen(true) would hide
            // My Works again. The dialog is then opened over it.
            if (ScreenControler* s = Screens()) s->DeactivateAllScreens();
            if (MyWorksController::myWorksController) MyWorksController::myWorksController->ActivateScreen(true);
            if (DialogController::dialogController)
                DialogController::dialogController->ActivateDialog(DialogController::DialogMode::MyWorksChooseActionDialog);
        } else {
            // This has to run before the footer is hidden below, or the footer would come back.
            if (share) share->ReturnToBoard();  // which shows the footer
            ShowNode(coloringScreen, true);
            // The board keeps the footer hidden, as its own showing does: it would cover the
            // finished picture's actions.
            if (FooterController::footerController) FooterController::footerController->ActivateFooter(false);
        }
    } else if (IsShowing(coloringScreen)) {
        // Only this case stays on the board: with both flags set, back returns to the effects step
        // instead of leaving the picture.
        if (ChoosingBackgroundView::backgroundsbackClicked && ChoosingFilterView::filerClicked) {
            ChoosingBackgroundView::backgroundsbackClicked = false;
            ChoosingFilterView::filerClicked = false;
            if (ChoosingFilterView::choosingFilterView) ChoosingFilterView::choosingFilterView->GoToEfects();
        } else if (PixelArt::photoIsFinished) {
            // Tested before the My Works flag, so a finished picture leads to the gallery wherever
            // it was opened from. The flag is cleared so that the next picture does not count as
            // finished.
            PixelArt::photoIsFinished = false;
            if (PixelArt::pixelArt) ShowNode(PixelArt::pixelArt->continueButtonOnFinieshedColoring, false);
            GoToGallery();
        } else if (MyWorksChooseActionDialog::coloringClickedFromMyWorks) {
            if (ScreenControler* s = Screens()) s->DeactivateAllScreens();
            if (MyWorksController::myWorksController) MyWorksController::myWorksController->ActivateScreen(true);
            MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
        } else {
            GoToGallery();
        }
        // Reached from all four cases. If only filerClicked was set, the first test failed and
        // left it standing; it must not pair up with a backgroundsbackClicked from a later visit.
        ChoosingFilterView::filerClicked = false;
    }
}

}  // namespace app
