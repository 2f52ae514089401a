#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/event_system.hpp"

namespace app {

// The consent form's text with its two links. A press on the text finds the link under the
// pointer and raises the matching action. Child buttons named "TermsLink" and "PrivacyLink" are
// kept over each link's first line, so Tab reaches the links and Enter opens them.
class PrivacyPolicyLinkedText : public engine::BehaviourT<PrivacyPolicyLinkedText>, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view kPrivacyPolicyId = "privacy_policy_id";
    static constexpr std::string_view kTermsOfServicesId = "terms_of_services_id";

    std::function<void()> onPrivacyPolicy;
    std::function<void()> onTermsOfServices;

    PrivacyPolicyLinkedText() = default;
    PrivacyPolicyLinkedText(const PrivacyPolicyLinkedText& other)
        : engine::IEventSystemHandler(other), engine::BehaviourT<PrivacyPolicyLinkedText>(other) {}

    // `text` with "{{TERMS_OF_USE}}" and then "{{PRIVACY_POLICY}}" replaced by their labels as links.
    static std::string Compose(std::string text, std::string_view termsLabel, std::string_view privacyLabel);
    static std::string LinkMarkup(std::string_view id, std::string_view label);

    // Fills the node's text from the consent texts.
    void Refresh();
    // Raises the action of a link id; false for any other id.
    bool OpenLink(std::string_view id);

    void OnPointerClick(engine::PointerEventData& e) override;

    // The box of a link's glyphs on the first line it is on, in the text's own coordinates;
    // empty when the text does not show it.
    engine::Rect LinkBox(std::string_view id) const;
    // Puts the link buttons over their links (hidden when the link does not show).
    void PlaceLinkButtons();

protected:
    void Awake() override { Refresh(); }
    void Start() override;
    void LateUpdate() override { PlaceLinkButtons(); }
};

}  // namespace app
