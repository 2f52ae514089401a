/*
 * Scrolls a content rectangle behind a view by drag, wheel, inertia and normalized position. Input
 * handlers and setters move the content's anchoredPosition, and LateUpdate then springs it back or
 * lets it glide and reports changes through onValueChanged. The limits come from viewBounds_ and
 * contentBounds_, both in the view's own coordinates; UpdateBounds must have refreshed them before
 * CalculateOffset is asked for a correction. Layout is brought up to date first where sizes
 * matter, since a pending rebuild could still change them.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>
#include <limits>

#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rebuilder.hpp"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Damps a pull past the end: the result keeps the sign and stays below the view size however far
// the pull goes. In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

// Critically damped spring towards target, as used for springing back past the ends.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A zero smoothTime would divide by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The two tests agree once the step has reached or crossed the target. Going from 0 to 10, an
    // out of 10.2 makes both true, and the value is put on 10 with no velocity left.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

// Settings, listeners and references are copied. The drag, the velocity and the bounds of the last
// frame are not, as they describe the original's content.
ScrollRect::ScrollRect(const ScrollRect& o)
    : IEventSystemHandler(o),
      BehaviourT<ScrollRect>(o),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged),
      onBeginDrag(o.onBeginDrag),
      onDrag(o.onDrag),
      onEndDrag(o.onEndDrag),
      content_(o.content_),
      viewport_(o.viewport_) {}

RectTransform* ScrollRect::content() const { return content_.Get(node()); }
RectTransform* ScrollRect::viewport() const { return viewport_.Get(node()); }
void ScrollRect::SetContent(RectTransform* rt) {
    content_.Set(node(), rt);
    // Makes the next LateUpdate record the new content as its starting point without calling
    // onValueChanged.
    hasPrev_ = false;
}
void ScrollRect::SetViewport(RectTransform* rt) { viewport_.Set(node(), rt); }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport()) return v;
    return rectTransform();
}

void ScrollRect::Awake() {
    RectTransform::Of(node());
    // References already set win over the conventional names. Storing a path rather than a pointer
    // lets a copy find its own children.
    if (viewport_.empty() && node()->Find("Viewport")) viewport_.SetPath("Viewport");
    if (content_.empty()) {
        if (node()->Find("Viewport/Content"))
            content_.SetPath("Viewport/Content");
        else if (node()->Find("Content"))
            content_.SetPath("Content");
    }
}

void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
    // A drag cut short here ends without onEndDrag; later events of that pointer are ignored.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::EnsureLayout() const {
    // A layout controller may ask for the scroll position during a rebuild; the second test keeps
    // that from starting another one.
    if (LayoutRebuilder::dirty() && !LayoutRebuilder::rebuilding()) Canvas::ForceUpdateCanvases();
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* c = content();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    auto corners = c->GetWorldCorners();
    Matrix4x4 toView = v->node()->worldToLocalMatrix();
    // Starts inside out, so the first corner replaces both limits.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi = -lo;
    // Going through world space takes in the content's own scale and rotation.
    for (auto& w : corners) {
        Vector2 p = toView.MultiplyPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

void ScrollRect::UpdateBounds() const {
    RectTransform* v = viewRect();
    if (!v) return;
    Rect vr = v->rect();
    viewBounds_ = {vr.position(), vr.position() + vr.size()};
    if (!content()) {
        contentBounds_ = {};
        return;
    }
    Bounds b = ContentBoundsInView();
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 size = b.size(), centre = b.center();
    Vector2 pivot = content()->pivot();
    // For a view from 0 to 100 and content 40 wide at 0 with pivot 0, the excess is 60. The centre
    // goes from 20 to 20 + 30 = 50 and the size to 100, so the bounds match the view and nothing
    // scrolls.
    Vector2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; ++a)
        if (At(excess, a) > 0) {
            At(centre, a) -= At(excess, a) * (At(pivot, a) - 0.5f);
            At(size, a) = At(viewBounds_.size(), a);
        }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that makes the content cover the view again after a move by delta, zero
// when no gap opens. With a view of 0 to 100 and content of 0 to 300, a delta of 20 leaves a gap
// at the low end and gives -20; a delta of -220 puts the far end at 80 and gives 20. UpdateBounds
// makes the content at least view-sized, so an axis can't have gaps at both ends.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    // A locked axis keeps its present position whatever the caller worked out.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    EnsureLayout();
    UpdateBounds();
    float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
    float viewMin = At(viewBounds_.min, axis), contentMin = At(contentBounds_.min, axis);
    // Nothing is hidden here, and the division below would be by zero or by a negative size.
    // Otherwise a view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    // A NaN or infinite value would end up in the content's position.
    if (!c || !std::isfinite(value)) return;
    EnsureLayout();
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // Stops the glide even when nothing is hidden, or it would carry the content away from the
    // requested place.
    At(velocity_, axis) = 0;
    if (hidden <= 0) return;
    // The inverse of NormalizedOnAxis: 0.25 with 200 hidden and a view starting at 0 wants the
    // content to start at -50. Values outside 0..1 aren't clamped.
    float wantedMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 ap = c->anchoredPosition();
    float next = At(ap, axis) + wantedMin - At(contentBounds_.min, axis);
    if (std::fabs(At(ap, axis) - next) > 0.01f) {
        At(ap, axis) = next;
        c->SetAnchoredPosition(ap);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // A press stops a glide, but a second pointer must not wipe the velocity of a drag in
    // progress.
    if (!dragging_) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || dragging_) return;
    RectTransform* c = content();
    if (!c) return;
    UpdateBounds();
    Vector2 local;
    // The pointer is measured in the view's space, which stays still while the content moves.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position, local)) return;
    pointerStartLocal_ = local;
    contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !isActiveAndEnabled()) return;
    RectTransform* c = content();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position, local)) return;
    UpdateBounds();
    // Works from the start of the drag rather than from the last event, so corrections at the ends
    // don't add up and the content meets the pointer again on the way back.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    // The full correction has been applied; an elastic view gives part of it back. Pulled 20 past
    // the end of a 100 wide view, the content stays about 9.9 past it.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    // The velocity is kept, so LateUpdate carries on with the glide.
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content();
    if (!c || !isActiveAndEnabled()) return;
    EnsureLayout();
    UpdateBounds();
    // Wheel up shows what lies above (or, for a horizontal-only view, to the left).
    float step = e.scrollDelta * scrollSensitivity;
    // The vertical axis takes the wheel when both are enabled.
    Vector2 delta = vertical ? Vector2{0, -step} : Vector2{step, 0};
    Vector2 position = c->anchoredPosition() + delta;
    // Elastic views get the full correction too, so the wheel doesn't stretch them past an end.
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
        position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content();
    prevPosition_ = c ? c->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    EnsureLayout();
    UpdateBounds();
    auto dt = static_cast<float>(Time::unscaledDeltaTime);
    // With no delta this is how far the content is past an end right now.
    Vector2 offset = CalculateOffset({});
    // The drag velocity divides by dt, so a frame of zero length skips the motion but still
    // reports changes.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            Vector2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                // The spring takes over an axis that is past its end; the other axis may still
                // glide.
                if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                    float speed = At(velocity_, a);
                    float cur = At(position, a);
                    At(position, a) = SmoothDamp(cur, cur + At(offset, a), speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    At(velocity_, a) = speed;
                } else if (inertia) {
                    // decelerationRate is the share of velocity left after one second, whatever
                    // the frame rate: at 0.25 a half-second step keeps half, and two of them keep
                    // a quarter.
                    At(velocity_, a) *= std::pow(decelerationRate, dt);
                    if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
                    At(position, a) += At(velocity_, a) * dt;
                } else {
                    At(velocity_, a) = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                Vector2 o = CalculateOffset(position - c->anchoredPosition());
                position += o;
                // Gliding into an end stops there.
                if (o.x != 0) velocity_.x = 0;
                if (o.y != 0) velocity_.y = 0;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // prevPosition_ is from the last recorded change. A pointer held still gives zero
            // here, so the velocity fades before release and the content isn't thrown.
            Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
        }
        if (!horizontal) velocity_.x = 0;
        if (!vertical) velocity_.y = 0;
    }
    auto same = [](const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; };
    if (!hasPrev_ || !same(viewBounds_, prevViewBounds_) || !same(contentBounds_, prevContentBounds_) ||
        c->anchoredPosition() != prevPosition_) {
        bool first = !hasPrev_;
        // Recorded before the listeners run, so content moved by a listener differs from the
        // record and is reported on the next frame.
        UpdatePrevData();
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace engine
