/*
 * Keeps a number within a range and ties it to pointer input and to the anchors of the fill and
 * handle. A press or drag becomes a fraction of the track in UpdateDrag, then a value through
 * SetNormalizedValue and Set, which redraws and notifies. OnPointerDown sets the grab offset that
 * later drags subtract.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    if (fill_.empty() && node()->Find("Fill Area/Fill")) fill_.SetPath("Fill Area/Fill");
    if (handle_.empty() && node()->Find("Handle Slide Area/Handle")) handle_.SetPath("Handle Slide Area/Handle");
}

// Accepts swapped limits and turns NaN or infinity into the lower one. Rounding can leave the
// range, hence the second clamp: with 0 to 2.5, 2.5 rounds to 3 and comes back to 2.5.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return Mathf::Clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    // Read through value(), so clamped values are compared; listeners run last and see the new
    // state.
    float before = value();
    value_ = next;
    UpdateVisuals();
    if (notify && next != before) onValueChanged.Invoke(next);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* f = fillRect()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reversed())
            (a == 0 ? lo.x : lo.y) = 1 - n;
        else
            (a == 0 ? hi.x : hi.y) = n;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect()) {
        Vector2 lo{0, 0}, hi{1, 1};
        float p = reversed() ? 1 - n : n;
        (a == 0 ? lo.x : lo.y) = p;
        (a == 0 ? hi.x : hi.y) = p;
        h->SetAnchors(lo, hi);
    }
}

// The anchors are fractions of the parent, so the pointer is measured against that same parent.
RectTransform* Slider::clickRect() const {
    if (RectTransform* h = handleRect(); h && h->node()->parent()) return RectTransform::Of(h->node()->parent());
    if (RectTransform* f = fillRect(); f && f->node()->parent()) return RectTransform::Of(f->node()->parent());
    return rectTransform();
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    offset_ = {};
    RectTransform* h = handleRect();
    if (h && RectTransformUtility::RectangleContainsScreenPoint(*h, e.position)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.position, local)) offset_ = local - h->rect().center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = clickRect();
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    Rect r = area->rect();
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    local -= offset_;
    // With r.x = -100 and width 200, local x 50 gives (50 + 100) / 200 = 0.75.
    float t = Mathf::Clamp01(((a == 0 ? local.x : local.y) - (a == 0 ? r.x : r.y)) / size);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace engine
