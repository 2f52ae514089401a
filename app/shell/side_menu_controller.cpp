/*
 * Runs a drawer of menu buttons. Awake fills in the parts, OnEnable decides whether the rate and
 * more-apps items are offered, and Start attaches the handlers, so the parts must be found before
 * Start binds them. Menu items go through Bind, which plays the click, runs the action and closes
 * the drawer; the two closing buttons skip the first two steps. The animator's integer is both the
 * order to open or close and the state that isOpen reads back. Whether the rate item is offered is
 * kept in the settings store and survives a restart.
 */
#include "app/shell/side_menu_controller.hpp"

#include "app/data/settings_keys.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/legal_texts.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

namespace {
// Numbers in the localized table. A number missing there gives an empty string and a log entry.
constexpr int kTextShareApp = 60;
constexpr int kTextPrivacyPolicy = 49;
}  // namespace

// Copies none of the part pointers, so they start null and the copy's own Awake finds the buttons
// under its own node. Copied pointers would pass the null checks there and leave the copy driving
// the source's buttons.
SideMenuController::SideMenuController(const SideMenuController& other)
    : engine::BehaviourT<SideMenuController>(other), engine::InstanceSlot<SideMenuController>(other) {}

// Looks up only what is still null, so a part assigned beforehand is kept.
void SideMenuController::Awake() {
    engine::Node* self = node();
    if (!TutorialButon) TutorialButon = FindButton(self, "TutorialButon");
    if (!CreditsButton) CreditsButton = FindButton(self, "CreditsButton");
    if (!PrivacyPolicyButton) PrivacyPolicyButton = FindButton(self, "PrivacyPolicyButton");
    if (!RateAppButton) RateAppButton = FindButton(self, "RateAppButton");
    if (!MoreAppsButton) MoreAppsButton = FindButton(self, "MoreAppsButton");
    if (!ShareAppButton) ShareAppButton = FindButton(self, "ShareAppButton");
    if (!CloseSideMenuButton) CloseSideMenuButton = FindButton(self, "CloseSideMenuButton");
    if (!backgroundDimButton) backgroundDimButton = FindButton(self, "backgroundDimButton");
    if (!sideMenuAnimator && self) sideMenuAnimator = self->GetComponent<engine::Animator>();
}

// Both conditions are read again at each enabling, so a changed setting or age takes effect the
// next time the drawer appears. With nothing stored the default 1 offers the rate item.
void SideMenuController::OnEnable() {
    // Once hidden the item stays hidden; a stored 1 brings it back.
    if (RateAppButton) RateAppButton->node()->SetActive(engine::SettingsStore::GetInt(SettingsKeys::RATE_BUTTON_CLICKED, 1) > 0);
    // Like the footer's tab, the more-apps item is not offered to a user under the age limit.
    if (MoreAppsButton) MoreAppsButton->node()->SetActive(!GDPRController::IsUserUnderAge());
}

template <class F>
void SideMenuController::Bind(engine::Button* button, F action) {
    // The action is captured by value because the listener outlives this call. The click comes
    // first: PlaySound stops other stoppable sounds, so played later it would cut off one the
    // action had started.
    BindClick(button, [this, action] {
        PlayClick();
        action();
        ChangeDrawerState(false);
    });
}

void SideMenuController::Start() {
    Bind(CreditsButton, [] {
        if (CreditsController::creditsController) CreditsController::creditsController->ActivateScreen(true);
    });
    // Title and text are looked up at the press, so they follow the language selected then. The
    // communication controller is used only when there is no credits screen.
    Bind(PrivacyPolicyButton, [] {
        // The policy ships with the app and is read in it, as the licences are.
        if (CreditsController* credits = CreditsController::creditsController) {
            credits->ActivateScreen(true);
            credits->ShowDocument(XmlParserController::ReturnLocalizedText(kTextPrivacyPolicy),
                                  LegalTexts::Text(LegalTexts::Kind::PrivacyPolicy, LegalTexts::CodeOf(Language::SELECTED_LANGUAGE)));
        } else if (CommunicationController::communicationController) {
            CommunicationController::communicationController->PrivacyPolicy();
        }
    });
    Bind(RateAppButton, [this] {
        if (CommunicationController::communicationController) CommunicationController::communicationController->RateApp();
        if (RateAppButton) RateAppButton->node()->SetActive(false);
        // Stores 0, which makes OnEnable keep the item hidden on later openings.
        EnableRateButton(false);
    });
    Bind(MoreAppsButton, [] {
        if (CommunicationController::communicationController) CommunicationController::communicationController->MoreApps();
    });
    Bind(ShareAppButton, [] {
        if (CommunicationController::communicationController)
            CommunicationController::communicationController->ShareApp(
                Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(kTextShareApp)));
    });
    Bind(TutorialButon, [] {
        if (TutorialController::tutorialController) TutorialController::tutorialController->Activate(true);
    });
    // Closing only: no sound.
    BindClick(CloseSideMenuButton, [this] { ChangeDrawerState(false); });
    BindClick(backgroundDimButton, [this] { ChangeDrawerState(false); });
}

// Switches the whole view at once, with no closing animation.
void SideMenuController::ActivateSideMenu(bool show) {
    if (node()) node()->SetActive(show);
}

// With an animator this only sets the parameter. Opening does not activate the node, so a hidden
// drawer also needs ActivateSideMenu(true).
void SideMenuController::ChangeDrawerState(bool open) {
    if (sideMenuAnimator) {
        sideMenuAnimator->SetInteger(kDrawerParameter, open ? 1 : -1);
    } else if (!open) {
        // Without the animation nothing would ever hide the drawer.
        ActivateSideMenu(false);
    }
}

// During the closing animation the node is still active but the parameter is already -1, so the
// drawer counts as closed. Any other value counts as open while the node is active; without an
// animator the node alone decides.
bool SideMenuController::isOpen() const {
    if (!node() || !node()->activeInHierarchy()) return false;
    return !sideMenuAnimator || sideMenuAnimator->GetInteger(kDrawerParameter) != -1;
}

void SideMenuController::StoreRateButton(bool show) {
    engine::SettingsStore::SetInt(SettingsKeys::RATE_BUTTON_CLICKED, show ? 1 : 0);
    engine::SettingsStore::TrySave();
}

// The store alone would not change a drawer already on screen, since OnEnable reads it only on
// enabling, so the live item is switched here too.
void SideMenuController::EnableRateButton(bool show) {
    StoreRateButton(show);
    if (RateAppButton) RateAppButton->node()->SetActive(show);
}

}  // namespace app
