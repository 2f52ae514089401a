/*
 * Runs the footer's navigation: it binds the buttons, marks the active tab and opens the matching
 * screens. Awake collects the tabs in a fixed order, and their index is the number SetActiveState
 * takes. The click handlers change screens through the screen controller and do not touch the tab
 * marks, which change only through SetActiveState.
 */
#include "app/shell/footer_controller.hpp"

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {

// A missing tab or a tab with too few children is skipped, so tabs may have fewer parts than
// SetActiveState addresses.
void ShowPart(engine::Node* tab, int part, bool show) {
    if (tab && part < tab->childCount()) tab->GetChild(part)->SetActive(show);
}

// The label is the fourth child, hence the check for at least four. Its text may sit on that child
// or somewhere beneath it.
void ColourLabel(engine::Node* tab, const engine::Color& colour) {
    if (!tab || tab->childCount() < 4) return;
    engine::Node* label = tab->GetChild(3);
    if (auto* text = label->GetComponent<engine::Text>()) text->color = colour;
    else if (auto* inner = label->GetComponentInChildren<engine::Text>(true)) inner->color = colour;
}

}  // namespace

// The four button pointers are not copied and are looked up by Awake; a tab list that comes over
// filled is kept.
FooterController::FooterController(const FooterController& other)
    : engine::BehaviourT<FooterController>(other), engine::InstanceSlot<FooterController>(other), footer(other.footer),
      footerButtons(other.footerButtons), activeState(other.activeState) {}

void FooterController::Awake() {
    engine::Node* self = footer ? footer : node();
    if (!categoriesButton) categoriesButton = FindButton(self, "categoriesButton");
    if (!myWorksButton) myWorksButton = FindButton(self, "myWorksButton");
    if (!createCustomPictureButton) createCustomPictureButton = FindButton(self, "createCustomPictureButton");
    if (!moreAppsButton) moreAppsButton = FindButton(self, "moreAppsButton");
    if (footerButtons.empty())
        for (engine::Button* b : {categoriesButton, myWorksButton, createCustomPictureButton})
            footerButtons.push_back(b ? b->node() : nullptr);
}

void FooterController::Start() {
    SetFooterForSpecificPlatform();
    BindClick(createCustomPictureButton, [this] { OpenCreateOrChooseNewCustomPictureScreen(); });
    BindClick(categoriesButton, [this] { OpenCategoreiesScreen(); });
    BindClick(myWorksButton, [this] { OpenMyWorks(); });
    BindClick(moreAppsButton, [this] { OpenMoreApps(); });
}

void FooterController::ActivateFooter(bool show) {
    if (engine::Node* n = footer ? footer : node()) n->SetActive(show);
}

void FooterController::SetActiveState(int navNumber) {
    activeState = navNumber;
    auto tab = [this](std::size_t i) { return i < footerButtons.size() ? footerButtons[i] : nullptr; };
    // Colours the label of the chosen tab only; the loop below recolours the others. With 1, tab 1
    // turns purple and shows parts 0 and 2, while tabs 0 and 2 show part 1 and take the inactive
    // colour.
    switch (navNumber) {
        case 0: ColourLabel(tab(0), activeOrange); break;
        case 1: ColourLabel(tab(1), activePurple); break;
        case 2: ColourLabel(tab(2), activeRed); break;
        case 3:
            ShowPart(tab(0), 0, false);
            ShowPart(tab(0), 2, false);
            ShowPart(tab(0), 1, true);
            ColourLabel(tab(0), inactiveColor);
            break;
        default: break;
    }
    for (std::size_t i = 0; i < footerButtons.size(); ++i) {
        // A number that matches no index, such as 3 with three tabs, leaves every tab inactive.
        const bool active = static_cast<int>(i) == navNumber;
        ShowPart(footerButtons[i], 0, active);
        ShowPart(footerButtons[i], 2, active);
        ShowPart(footerButtons[i], 1, !active);
        if (!active) ColourLabel(footerButtons[i], inactiveColor);
    }
}

void FooterController::SetFooterForSpecificPlatform() {
    // Depends on the user's age, not the platform: the button is hidden for users under age. Start
    // calls it once, so a later change of that answer needs another call.
    if (moreAppsButton && moreAppsButton->node()) moreAppsButton->node()->SetActive(!GDPRController::IsUserUnderAge());
}

void FooterController::OpenCreateOrChooseNewCustomPictureScreen() {
    PlayClick();
    CommunicationController* bridge = CommunicationController::communicationController;
    // Checked before any screen is closed, so without the permissions the current screen stays.
    // With no bridge the check is passed over.
    if (bridge && !bridge->IsPermisionsGranted()) return;
    if (ScreenControler::screenController) ScreenControler::screenController->DeactivateAllScreens();
    if (CreatePictureScreenController::createPictureScreenController)
        CreatePictureScreenController::createPictureScreenController->ActivateScreen(true);
}

void FooterController::OpenCategoreiesScreen() {
    PlayClick();
    // The categories screen is brought up first, then the category "All" is opened in it.
    if (ScreenControler::screenController) ScreenControler::screenController->ActivateCategoriesScreen();
    if (AllCategoriesController::allCategoriesController) AllCategoriesController::allCategoriesController->OpenSingleCaregory("All");
}

void FooterController::OpenMyWorks() {
    PlayClick();
    // The other screens are closed before this one opens, so the closing cannot take the new
    // screen down with them.
    if (ScreenControler::screenController) ScreenControler::screenController->DeactivateAllScreens();
    if (MyWorksController::myWorksController) MyWorksController::myWorksController->ActivateScreen(true);
}

void FooterController::OpenMoreApps() {
    PlayClick();
    if (CommunicationController::communicationController) CommunicationController::communicationController->MoreApps();
}

}  // namespace app
