/*
 * Builds the consent text with its two links and routes presses to their actions. Refresh composes
 * the markup from the localized texts; a press on the text or on a link button ends in OpenLink,
 * which picks the action by link id. PlaceLinkButtons runs at start and again in each late update,
 * measuring the laid-out glyphs so that the buttons follow the text. The same ids serve the
 * markup, the buttons and the glyph search, so they must stay equal in all three.
 */
#include "app/services/privacy_policy_linked_text.hpp"

#include <algorithm>

#include "app/services/localization_manager.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

struct LinkButton {
    std::string_view node;
    std::string_view id;
};
constexpr LinkButton kLinkButtons[] = {{"TermsLink", PrivacyPolicyLinkedText::kTermsOfServicesId},
                                       {"PrivacyLink", PrivacyPolicyLinkedText::kPrivacyPolicyId}};

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // itself cannot loop forever.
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
    // A missing text comes back empty: without the main text nothing shows, and without a label
    // its link has no glyphs to press.
    text->text = Compose(LocalizationManager::ReturnLocalizedText(LocalizationManager::kLinkedText),
                         LocalizationManager::ReturnLocalizedText(LocalizationManager::kTermsOfUseLabel),
                         LocalizationManager::ReturnLocalizedText(LocalizationManager::kPrivacyPolicyLabel));
}

bool PrivacyPolicyLinkedText::OpenLink(std::string_view id) {
    if (id == kPrivacyPolicyId) {
        if (onPrivacyPolicy) onPrivacyPolicy();
        // True means the id is known, even when no action is set.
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

// The first glyph of the link fixes the line, and later glyphs widen the box only if they are on
// it. Glyphs at x 10 (advance 8) and x 18 (advance 6) give a box from 10 to 24; a part wrapped to
// the next line is left out.
engine::Rect PrivacyPolicyLinkedText::LinkBox(std::string_view id) const {
    auto* text = node() ? node()->GetComponent<engine::Text>() : nullptr;
    if (!text) return {};
    const engine::TextLayout& lay = text->GenerateLayout();
    bool found = false;
    int line = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const engine::TextGlyph& gl : lay.glyphs) {
        if (lay.rich.spans[static_cast<std::size_t>(gl.span)].link != id) continue;
        if (!found) {
            found = true;
            line = gl.line;
            x0 = gl.x, y0 = gl.y, x1 = gl.x + gl.advance, y1 = gl.y + gl.height;
        } else if (gl.line == line) {
            x0 = std::min(x0, gl.x), y0 = std::min(y0, gl.y);
            x1 = std::max(x1, gl.x + gl.advance), y1 = std::max(y1, gl.y + gl.height);
        }
    }
    return found ? engine::Rect::MinMax(x0, y0, x1, y1) : engine::Rect{};
}

void PrivacyPolicyLinkedText::Start() {
    for (const LinkButton& b : kLinkButtons) {
        engine::Node* n = node()->Find(b.node);
        auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        const std::string id(b.id);
        // The listener holds `this`, so the button must not raise it after this component is gone.
        button->onClick.AddListener([this, id] { OpenLink(id); });
    }
    // Places the buttons at once instead of leaving them at their old spots until the first late
    // update.
    PlaceLinkButtons();
}

void PrivacyPolicyLinkedText::PlaceLinkButtons() {
    engine::RectTransform* own = node() ? engine::RectTransform::Of(node()) : nullptr;
    if (!own) return;
    const engine::Rect area = own->rect();
    for (const LinkButton& b : kLinkButtons) {
        engine::Node* n = node()->Find(b.node);
        engine::RectTransform* rt = n ? engine::RectTransform::Of(n) : nullptr;
        if (!rt) continue;
        const engine::Rect box = LinkBox(b.id);
        const bool shows = box.width > 0 && box.height > 0;
        // Runs every frame, so the node is switched only when its state really changes.
        if (n->activeSelf() != shows) n->SetActive(shows);
        if (!shows) continue;
        // Anchored at the text's lower left corner, so the box's own coordinates carry over.
        rt->SetAnchors({0, 0}, {0, 0});
        // With the pivot in the lower left corner, the position below is that corner of the
        // button.
        rt->SetPivot({0, 0});
        // The text's rectangle need not start at zero: with area.x at -100, a box at -80 sits 20
        // from the left edge.
        rt->SetAnchoredPosition({box.x - area.x, box.y - area.y});
        rt->SetSizeDelta({box.width, box.height});
    }
}

}  // namespace app
