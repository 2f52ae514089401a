/*
 * Shows one fill value as a row of partly lit images and a percentage text. Awake looks up by
 * child name the references that were not set beforehand and draws once; from then on
 * SetFillAmount cleans the value, stores it and redraws only when it has changed.
 */
#include "app/gallery/loader_progress_bar.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {
constexpr float kDimAlpha = 0.0f;
}

void LoaderProgressBar::Awake() {
    if (blocks.empty() && node())
        if (engine::Node* row = node()->Find("Blocks"))
            for (const auto& child : row->children())
                if (auto* img = child->GetComponent<engine::Image>()) blocks.push_back(img);
    if (!label && node())
        if (engine::Node* n = node()->Find("Label")) label = n->GetComponent<engine::Text>();
    Show();
}

void LoaderProgressBar::SetFillAmount(float fill) {
    // A NaN or infinite fill counts as 0, so positive infinity empties the bar instead of filling
    // it.
    fill = engine::Mathf::Clamp01(std::isfinite(fill) ? fill : 0.0f);
    if (fill == fill_) return;
    fill_ = fill;
    Show();
}

int LoaderProgressBar::LitBlocks() const {
    // The small addend absorbs float rounding: a product of 2.99999 still counts as 3 blocks.
    return static_cast<int>(std::floor(fill_ * static_cast<float>(blocks.size()) + 1e-4f));
}

void LoaderProgressBar::Show() {
    const float lit = fill_ * static_cast<float>(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i]) continue;
        // With 10 blocks and a fill of 0.25, lit is 2.5: blocks 0 and 1 get 1, block 2 gets 0.5
        // and the rest 0.
        const float part = engine::Mathf::Clamp01(lit - static_cast<float>(i));
        blocks[i]->color.a = kDimAlpha + (1.0f - kDimAlpha) * part;
    }
    if (label) {
        const int percent = static_cast<int>(std::floor(fill_ * 100.0f + 1e-3f));
        std::string text = percent >= 100 ? readyText : loadingText;
        if (!text.empty()) text += ' ';
        label->text = text + std::to_string(percent) + "%";
    }
}

}  // namespace app
