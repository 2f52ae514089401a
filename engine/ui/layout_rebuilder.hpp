#pragma once

#include "engine/ui/rect_transform.hpp"

namespace engine {

// What a node offers to the layout of its parent. Values below zero mean "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Children's values are up to date when these run (the rebuild goes bottom-up).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Among the elements of one node the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles: a group sets its children, a fitter its own node. The rebuild
// runs the horizontal pass over the whole tree (top-down, self controllers before groups), then
// the vertical one, so heights may depend on widths (wrapped text).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool isSelfController() const { return false; }
};

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);  // never below the minimum
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    static float GetMinWidth(const RectTransform& rt) { return GetMinSize(rt, 0); }
    static float GetPreferredWidth(const RectTransform& rt) { return GetPreferredSize(rt, 0); }
    static float GetMinHeight(const RectTransform& rt) { return GetMinSize(rt, 1); }
    static float GetPreferredHeight(const RectTransform& rt) { return GetPreferredSize(rt, 1); }
    // The child takes part in its parent's layout: showing, with a RectTransform, not ignoring layout.
    static bool TakesPartInLayout(const Node& child);
};

// Layout runs when something that changes sizes marked it dirty (or a group's set of showing
// children changed), before drawing and before pointer hit tests: Canvas::ForceUpdateCanvases.
class LayoutRebuilder {
public:
    static void MarkDirty() {
        if (!rebuilding_) dirty_ = true;
    }
    static bool dirty() { return dirty_; }
    static bool rebuilding() { return rebuilding_; }
    // Full layout of one tree, now.
    static void Rebuild(Node& root);
    static void ForceRebuildLayoutImmediate(RectTransform* rt) {
        if (rt && rt->node()) Rebuild(*rt->node());
    }
    static void ClearDirty() { dirty_ = false; }

private:
    static inline bool dirty_ = true;
    static inline bool rebuilding_ = false;
};

}  // namespace engine
