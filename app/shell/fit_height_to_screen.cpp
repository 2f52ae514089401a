/*
 * Keeps a card within its parent's height: Awake records the drawn heights, then Update passes the
 * parent's current height to Fit, which resizes card and shadow from those records.
 */
#include "app/shell/fit_height_to_screen.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {

void FitHeightToScreen::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"margin"});
    margin = ctx.Float(xml, "margin", margin);
}

void FitHeightToScreen::Awake() {
    engine::Node* self = node();
    card_ = self ? engine::RectTransform::Of(self) : nullptr;
    if (card_) drawnHeight_ = card_->sizeDelta().y;
    if (engine::Node* parent = self ? self->parent() : nullptr)
        if (engine::Node* s = parent->Find("Shadow"))
            if ((shadow_ = engine::RectTransform::Of(s))) shadowHeight_ = shadow_->sizeDelta().y;
}

void FitHeightToScreen::OnEnable() { Update(); }

void FitHeightToScreen::Update() {
    engine::Node* parent = node() ? node()->parent() : nullptr;
    auto* area = parent ? engine::RectTransform::Of(parent) : nullptr;
    if (area) Fit(area->rect().height);
}

void FitHeightToScreen::Fit(float height) {
    // `fittedFor_` starts at -1, so the first positive height gets through; after that an
    // unchanged height writes nothing.
    if (!card_ || height <= 0 || height == fittedFor_) return;
    fittedFor_ = height;
    // Worked from the drawn height, not the current one, so the card grows back when the parent
    // does. Drawn 1500 with margin 72 in a parent of 1440 gives 1296, and the shadow loses the
    // same 204.
    const float side = std::min(drawnHeight_, std::max(0.0f, height - 2 * margin));
    card_->SetSizeDelta({card_->sizeDelta().x, side});
    if (shadow_) shadow_->SetSizeDelta({shadow_->sizeDelta().x, shadowHeight_ - (drawnHeight_ - side)});
}

}  // namespace app
