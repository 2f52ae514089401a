/*
 * Runs the consent form: it wires the accept button and the two text links, and shows or hides the
 * form's node. Awake settles which viewer is used before Start binds its close button. A link tap
 * goes through ShowPolicy, which fills that one viewer with either text or, without a viewer,
 * opens a web page. Acceptance is passed on through acceptBtnAction, so this class stores no
 * consent itself.
 */
#include "app/services/custom_gdpr_screen_controller.hpp"

#include "app/services/legal_texts.hpp"
#include "app/services/localization_manager.hpp"
#include "app/services/privacy_policy_linked_text.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/services/web_link.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace app {

void CustomGdprScreenController::Awake() {
    // A viewer assigned beforehand wins over the lookup by name.
    if (!policyViewer) policyViewer = FindNode(node(), "PolicyViewer");
}

void CustomGdprScreenController::ShowPolicy(bool privacyPolicy) {
    if (!policyViewer) {
        OpenPage(privacyPolicy ? privacyPolicyUrl : termsOfServiceUrl);
        return;
    }
    // The language is read on each call, so a change of language shows up the next time a text is
    // opened.
    const std::string code = LocalizationManager::language();
    if (engine::Text* title = FindText(policyViewer, "Title"))
        title->text = LocalizationManager::ReturnLocalizedText(privacyPolicy ? LocalizationManager::kPrivacyPolicyLabel
                                                                             : LocalizationManager::kTermsOfUseLabel);
    if (engine::Text* body = FindText(policyViewer, "Body"))
        body->text = LegalTexts::Text(privacyPolicy ? LegalTexts::Kind::PrivacyPolicy : LegalTexts::Kind::TermsOfUse, code);
    // Both texts share one scroll area, so the position left by the previous reading is reset
    // before the viewer appears.
    if (auto* scroll = policyViewer->GetComponentInChildren<engine::ScrollRect>(true)) scroll->SetVerticalNormalizedPosition(1.0f);
    policyViewer->SetActive(true);
}

// Stays false when the links open web pages, as there is no viewer to ask.
bool CustomGdprScreenController::policyShown() const { return policyViewer && policyViewer->activeSelf(); }

void CustomGdprScreenController::Start() {
    BindClick(FindButton(policyViewer, "CloseButton"), [this] { ShowNode(policyViewer, false); });
    if (acceptBtn)
        acceptBtn->onClick.AddListener([this] {
            // One tap accepts; a second one while the next scene loads does nothing.
            acceptBtn->interactable = false;
            if (acceptBtnAction) acceptBtnAction();
        });
    if (linkedText) {
        linkedText->onPrivacyPolicy = [this] { ShowPolicy(true); };
        linkedText->onTermsOfServices = [this] { ShowPolicy(false); };
    }
}

void CustomGdprScreenController::OpenPage(const std::string& url) { OpenWebLink(url); }

void CustomGdprScreenController::ActivateScreen() {
    // A tap on accept leaves the button disabled; without this, a form shown again could not be
    // accepted.
    if (acceptBtn) acceptBtn->interactable = true;
    if (node()) node()->SetActive(true);
}

void CustomGdprScreenController::DeactivateScreen() {
    if (node()) node()->SetActive(false);
}

}  // namespace app
