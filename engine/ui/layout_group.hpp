#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/render/renderer.hpp"  // TextAnchor: the nine cells, upper-left first
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the showing children of its node (those with a RectTransform and not ignoring layout).
// Children are anchored to the group's upper-left corner and positioned from there; the group
// reports min/preferred/flexible sizes so a ContentSizeFitter or an outer group can size it.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& o)
        : Behaviour(o), padding(o.padding), childAlignment(o.childAlignment) {}

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const { return RectTransform::Of(node()); }
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}

    // True when some enabled group's set of laid-out children changed since it last looked
    // (children added, removed, shown or hidden): layout must run again.
    static bool AnyChildrenChanged();

protected:
    void Awake() override { RectTransform::Of(node()); }
    void OnEnable() override;
    void OnDisable() override;

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // Anchors the child to the upper-left and places it `pos` in from the left/top edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void MarkDirty() { LayoutRebuilder::MarkDirty(); }

private:
    std::uint64_t Signature() const;
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    std::uint64_t signature_ = 0;
    static inline std::vector<LayoutGroup*> enabled_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Equal cells in rows (or columns), filled from a start corner.
class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
    int count() const { return static_cast<int>(rectChildren().size()); }
};

// Overrides what its node tells the parent's layout; values below zero leave it to the node's
// other elements.
class LayoutElement : public BehaviourT<LayoutElement>, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { Set(ignoreLayout_, on); }
    void SetMinWidth(float v) { Set(v_[0], v); }
    void SetMinHeight(float v) { Set(v_[1], v); }
    void SetPreferredWidth(float v) { Set(v_[2], v); }
    void SetPreferredHeight(float v) { Set(v_[3], v); }
    void SetFlexibleWidth(float v) { Set(v_[4], v); }
    void SetFlexibleHeight(float v) { Set(v_[5], v); }
    void SetLayoutPriority(int p) { Set(priority_, p); }

    float minWidth() const override { return v_[0]; }
    float minHeight() const override { return v_[1]; }
    float preferredWidth() const override { return v_[2]; }
    float preferredHeight() const override { return v_[3]; }
    float flexibleWidth() const override { return v_[4]; }
    float flexibleHeight() const override { return v_[5]; }
    int layoutPriority() const override { return priority_; }

protected:
    void OnEnable() override { LayoutRebuilder::MarkDirty(); }
    void OnDisable() override { LayoutRebuilder::MarkDirty(); }

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        LayoutRebuilder::MarkDirty();
    }
    bool ignoreLayout_ = false;
    float v_[6] = {-1, -1, -1, -1, -1, -1};
    int priority_ = 1;
};

// Sizes its own node to what its content asks for (usually a layout group or a text).
class ContentSizeFitter : public BehaviourT<ContentSizeFitter>, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool isSelfController() const override { return true; }

protected:
    void Awake() override { RectTransform::Of(node()); }
    void OnEnable() override { LayoutRebuilder::MarkDirty(); }
    void OnDisable() override { LayoutRebuilder::MarkDirty(); }

private:
    void Fit(int axis);
};

}  // namespace engine
