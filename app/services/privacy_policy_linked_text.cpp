#include "app/services/privacy_policy_linked_text.hpp"

#include "app/services/localization_manager.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string PrivacyPolicyLinkedText::LinkMarkup(std::string_view id, std::string_view label) {
    std::string out = "<color=#80ff80><link=\"";
    out += id;
    out += "\"><u>";
    out += label;
    out += "</u></link></color >";
    return out;
}

std::string PrivacyPolicyLinkedText::Compose(std::string text, std::string_view termsLabel, std::string_view privacyLabel) {
    ReplaceAll(text, "{{TERMS_OF_USE}}", LinkMarkup(kTermsOfServicesId, termsLabel));
    ReplaceAll(text, "{{PRIVACY_POLICY}}", LinkMarkup(kPrivacyPolicyId, privacyLabel));
    return text;
}

void PrivacyPolicyLinkedText::Refresh() {
    auto* text = node() ? node()->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    text->supportRichText = true;
    text->text = Compose(LocalizationManager::ReturnLocalizedText(LocalizationManager::kLinkedText),
                         LocalizationManager::ReturnLocalizedText(LocalizationManager::kTermsOfUseLabel),
                         LocalizationManager::ReturnLocalizedText(LocalizationManager::kPrivacyPolicyLabel));
}

bool PrivacyPolicyLinkedText::OpenLink(std::string_view id) {
    if (id == kPrivacyPolicyId) {
        if (onPrivacyPolicy) onPrivacyPolicy();
        return true;
    }
    if (id == kTermsOfServicesId) {
        if (onTermsOfServices) onTermsOfServices();
        return true;
    }
    return false;
}

void PrivacyPolicyLinkedText::OnPointerClick(engine::PointerEventData& e) {
    auto* text = node() ? node()->GetComponent<engine::Text>() : nullptr;
    if (text) OpenLink(text->FindLinkAtScreenPoint(e.position));
}

}  // namespace app
