#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A view onto content larger than itself, dragged with the pointer. The content is moved by its
// anchored position inside the viewport (its parent, usually masked); after a drag it keeps
// gliding and slows down by decelerationRate per second.
//
// Normalized positions run 0..1 along each axis: 0 shows the left (bottom) end of the content,
// 1 the right (top) end. Content no larger than the viewport reads 0 (or 1 when it is pushed
// past the start) and ignores writes.
//
// The viewport and content are found by name under the ScrollRect's node when not set:
// "Viewport" and "Viewport/Content" (or a child named "Content"). References set on a template
// follow into copies made with Node::Instantiate.
class ScrollRect : public BehaviourT<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back with Elastic
    bool inertia = true;
    // Share of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f;  // reference units per mouse wheel step

    RectTransform* content() const;
    void SetContent(RectTransform* rt);
    // The visible area; the ScrollRect's own rectangle when there is none.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);
    // By name path from this node ("Viewport/Content"), looked up when used.
    void SetContentPath(std::string path) { content_.SetPath(std::move(path)); }
    void SetViewportPath(std::string path) { viewport_.SetPath(std::move(path)); }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    // Ends any glide or spring at once.
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // Raised with the normalized position whenever the content moved or changed size.
    UIEvent<Vector2> onValueChanged;
    // Raised when the user starts, continues and ends dragging the view.
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    RectTransform* rectTransform() const { return RectTransform::Of(node()); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    RectTransform* viewRect() const;
    void UpdateBounds() const;
    Bounds ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    void EnsureLayout() const;
    void UpdatePrevData();

    NodeRef<RectTransform> content_, viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    mutable Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    int dragPointer_ = 0;
};

}  // namespace engine
