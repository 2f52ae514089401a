/*
 * Works out which rectangle of its node an image covers and which part of the texture goes there.
 * The rectangle is fitted to the sprite's ratio first and cut by the fill second. FillPart cuts
 * the UVs in the same way, so a half-filled image is cropped, not squeezed.
 */
#include "engine/ui/image.hpp"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    auto* rt = rectTransform();
    // With both anchors at one point the size delta is the whole size, not an addition to a
    // stretched width or height.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->rect.size());
}

Rect Image::AspectRect(Rect r) const {
    const Sprite* s = sprite.get().get();
    if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = s->rect.width / s->rect.height;
    float rectRatio = r.width / r.height;
    // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1: it keeps width 100, gets
    // height 50 and moves up 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteRatio;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

namespace {
// The part of `r` a fill of `amount` covers, from the chosen end.
Rect FillPart(Rect r, bool horizontal, bool fromEnd, float amount) {
    if (horizontal) {
        float w = r.width * amount;
        return fromEnd ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
    }
    float h = r.height * amount;
    return fromEnd ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
}
}  // namespace

Rect Image::DrawRectIn(const Rect& rect) const {
    Rect r = AspectRect(rect);
    if (type != Type::Filled) return r;
    return FillPart(r, fillMethod == FillMethod::Horizontal, fillOrigin == 1, Mathf::Clamp01(fillAmount));
}

Rect Image::drawUV() const {
    Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    if (type != Type::Filled) return uv;
    return FillPart(uv, fillMethod == FillMethod::Horizontal, fillOrigin == 1, Mathf::Clamp01(fillAmount));
}

}  // namespace engine
