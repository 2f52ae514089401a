#pragma once

#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A value between minValue and maxValue picked by pressing or dragging along the slider. The fill
// (found as "Fill Area/Fill" when not set) stretches from the start to the value, the handle
// ("Handle Slide Area/Handle") sits at the value; both are placed by their anchors. A press on
// the handle keeps the grab point under the finger; a press elsewhere jumps there. The slider
// takes drags at once, so inside a scroll view it moves the value rather than the view.
class Slider : public ComponentT<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;

    // Always within the range (and whole when asked), also after the range changed.
    float value() const { return Clamp(value_); }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    UIEvent<float> onValueChanged;

    RectTransform* fillRect() const { return fill_.Get(node()); }
    RectTransform* handleRect() const { return handle_.Get(node()); }
    void SetFillRect(RectTransform* rt) {
        fill_.Set(node(), rt);
        UpdateVisuals();
    }
    void SetHandleRect(RectTransform* rt) {
        handle_.Set(node(), rt);
        UpdateVisuals();
    }

    void SetFillPath(std::string path) { fill_.SetPath(std::move(path)); }
    void SetHandlePath(std::string path) { handle_.SetPath(std::move(path)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }

private:
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    RectTransform* clickRect() const;

    float value_ = 0;
    Vector2 offset_;
    NodeRef<RectTransform> fill_, handle_;
};

}  // namespace engine
