/*
 * Shows the app's own consent form and opens its two linked pages. Start wires the button and
 * links; what accepting leads to is up to the owner, through acceptBtnAction.
 */
#include "app/services/custom_gdpr_screen_controller.hpp"

#include "app/services/privacy_policy_linked_text.hpp"
#include "app/services/web_link.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"

namespace app {

void CustomGdprScreenController::Start() {
    if (acceptBtn)
        acceptBtn->onClick.AddListener([this] {
            // One tap accepts; a second one while the next scene loads does nothing.
            acceptBtn->interactable = false;
            // Read at tap time, so the owner may set it after Start.
            if (acceptBtnAction) acceptBtnAction();
        });
    if (linkedText) {
        linkedText->onPrivacyPolicy = [this] { OpenPage(privacyPolicyUrl); };
        linkedText->onTermsOfServices = [this] { OpenPage(termsOfServiceUrl); };
    }
}

void CustomGdprScreenController::OpenPage(const std::string& url) { OpenWebLink(url); }

void CustomGdprScreenController::ActivateScreen() {
    // A tap leaves the button disabled, so showing the form again must re-enable it.
    if (acceptBtn) acceptBtn->interactable = true;
    if (node()) node()->SetActive(true);
}

void CustomGdprScreenController::DeactivateScreen() {
    if (node()) node()->SetActive(false);
}

}  // namespace app
