/*
 * Dresses and updates one palette entry, reaching its pieces either by child position through Part
 * or by child name ("Left", "Share"), and skipping a piece that is not there. Nothing is stored
 * here: the state lives in the entry's nodes, so callers pass the entry each time. Setup prepares
 * an entry once, Select and ResetSwatch change the swatch's scale, and ShowLeft and ShowShare are
 * called again as cells get colored.
 */
#include "app/board/palette_entry.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace app {

// Only the upper end is checked, so the index must not be negative; the k constants of the header
// meet that.
engine::Node* PaletteEntry::Part(const engine::Node& entry, int index) {
    return index < entry.childCount() ? entry.GetChild(index) : nullptr;
}

void PaletteEntry::Setup(engine::Node& entry, const engine::Color& color, const std::string& label,
                         std::function<void()> onPress) {
    if (engine::Node* frame = Part(entry, kFrame)) frame->SetActive(true);
    if (engine::Node* swatch = Part(entry, kSwatch))
        if (auto* image = swatch->GetComponent<engine::Image>()) image->color = color;
    if (engine::Node* labelNode = Part(entry, kLabel))
        if (auto* text = labelNode->GetComponent<engine::Text>()) {
            text->text = label;
            // Only dark colors touch the label color; others keep the one the entry came with. A
            // swatch of (0.2, 0.2, 0.6) keeps it, since all three channels must be below 0.51.
            if (NeedsWhiteLabel(color)) text->color = engine::Color::white();
        }
    auto* button = entry.GetComponent<engine::Button>();
    if (!button) button = entry.AddComponent<engine::Button>();
    // Listeners already on the button go first, so a press calls onPress once even if the entry is
    // set up again.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(onPress));
}

void PaletteEntry::Select(engine::Node& entry) {
    if (engine::Node* swatch = Part(entry, kSwatch)) {
        // Grown in small steps as the bar has always done, so the scale reads the same.
        engine::Vector3 s = swatch->localScale;
        // The growth adds to the present scale: 1.0 becomes about 1.2, but a second Select without
        // ResetSwatch between them gives about 1.4.
        for (int i = 0; i < 20; ++i) {
            s.x += kSelectedGrowth / 20.0f;
            s.y += kSelectedGrowth / 20.0f;
        }
        swatch->SetLocalScale(s);
    }
    ShowSelectionMark(entry, true);
}

void PaletteEntry::ResetSwatch(engine::Node& entry) {
    if (engine::Node* swatch = Part(entry, kSwatch)) swatch->SetLocalScale(engine::Vector3::one());
}

void PaletteEntry::ShowSelectionMark(engine::Node& entry, bool show) {
    if (engine::Node* mark = Part(entry, kSelectionMark)) mark->SetActive(show);
}

void PaletteEntry::ShowDoneMark(engine::Node& entry, bool show) {
    if (engine::Node* mark = Part(entry, kDoneMark)) mark->SetActive(show);
}

void PaletteEntry::ShowLabel(engine::Node& entry, bool show) {
    if (engine::Node* label = Part(entry, kLabel)) label->SetActive(show);
}

void PaletteEntry::ShowLeft(engine::Node& entry, int remaining, int below) {
    engine::Node* left = entry.Find("Left");
    if (!left) return;
    const bool show = remaining > 0 && remaining < below;
    if (show) {
        auto* text = left->GetComponent<engine::Text>();
        const engine::Node* labelNode = Part(entry, kLabel);
        const auto* label = labelNode ? labelNode->GetComponent<engine::Text>() : nullptr;
        if (text) {
            // Twelve characters hold any 32-bit int; to_chars writes no terminator, so the string
            // is cut at the returned end.
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof digits, remaining).ptr;
            std::string value(digits, end);
            // Text and color are written only when they differ, so repeated calls with the same
            // count leave the text component alone.
            if (text->text.get() != value) text->text = std::move(value);
            if (label && text->color != label->color) text->color = label->color;
        }
    }
    if (left->activeSelf() != show) left->SetActive(show);
}

void PaletteEntry::ShowShare(engine::Node& entry, int remaining, int total) {
    engine::Node* share = entry.Find("Share");
    engine::Node* fillNode = share ? share->Find("Fill") : nullptr;
    auto* fill = fillNode ? fillNode->GetComponent<engine::Image>() : nullptr;
    if (!fill) return;
    const float amount = total > 0 ? 1.0f - static_cast<float>(remaining) / static_cast<float>(total) : 0.0f;
    // Many cells colored at once each ask; the bar changes only by a visible step.
    if (remaining != 0 && std::abs(fill->fillAmount - amount) < 1.0f / 128.0f) return;
    fill->fillAmount = amount;
    static const engine::Color ink = engine::Color::FromBytes({0x1F, 0x1B, 0x2E, 0xFF});
    static const engine::Color success = engine::Color::FromBytes({0x1F, 0xB5, 0x7A, 0xFF});
    // A number without cells (total 0) has nothing remaining either, so the total is tested too
    // and its bar stays empty and in ink.
    fill->color = remaining == 0 && total > 0 ? success : ink;
}

float PaletteEntry::ScrollPosition(const engine::ScrollRect* scroller) {
    return scroller ? scroller->horizontalNormalizedPosition() : 0.0f;
}

void PaletteEntry::SetScrollPosition(engine::ScrollRect* scroller, float position) {
    if (scroller) scroller->SetHorizontalNormalizedPosition(position);
}

void PaletteEntry::ShowTexture(engine::Node* view, const std::shared_ptr<engine::Texture2D>& texture) {
    if (!view) return;
    if (auto* raw = view->GetComponent<engine::RawImage>()) raw->texture = texture;
}

void PaletteEntry::PlayEffect(engine::Node*) {}

}  // namespace app
