#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"

namespace engine {

// The rectangle of an interface node, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 its lower-left, 1,1 its upper-right). With
// both anchors at one point the node has a fixed size (sizeDelta) at anchoredPosition from that
// point; with anchors apart it stretches, and sizeDelta is what it adds to the anchored span.
// The pivot (fractions of the node's own rectangle) is the point that sits at anchoredPosition
// and about which the node scales and turns. In numbers, with P the parent rectangle:
//   anchorLo  = P.min + anchorMin * P.size          anchorHi = P.min + anchorMax * P.size
//   size      = anchorHi - anchorLo + sizeDelta
//   localPos  = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition
//   rect      = (-pivot * size, size)               in the node's own coordinates
//   offsetMin = rect's lower-left corner relative to anchorLo, offsetMax likewise to anchorHi.
//
// The node's localPosition (x, y) is kept equal to localPos; code that moves the node directly
// moves anchoredPosition with it. Scale and rotation are the node's own. A node whose parent has
// no RectTransform sees a parent rectangle of zero size at the parent's origin.
class RectTransform : public ComponentT<RectTransform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The node's RectTransform, added when missing. Null for a null node.
    static RectTransform* Of(Node* node);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors 0..1, zero offsets.
    void Stretch();

    // The rectangle in the node's own coordinates.
    Rect rect() const;
    // Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the node to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in the node's space and in world space: lower-left, upper-left, upper-right,
    // lower-right. World space of an overlay canvas is screen pixels.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Bounding box of the world corners: the screen rectangle for overlay canvases.
    Rect screenRect() const;

    // The parent's rectangle in the parent's coordinates (zero without a parent RectTransform).
    Rect parentRect() const;
    // rect() for a known parent rectangle: for walks that go down the tree.
    Rect RectIn(const Rect& parentRect) const;

    // Brings the node's localPosition in line with the anchors after the parent rectangle
    // changed; the setters do this for the node and its descendants.
    void Sync() const;
    void SyncTree() const;
    // The same, given the parent rectangle; SyncTreeIn returns nothing and walks children with
    // this node's rectangle.
    void SyncIn(const Rect& parentRect) const;
    void SyncTreeIn(const Rect& parentRect) const;

private:
    friend class LayoutRebuilder;
    void AdoptMoves() const;
    void Changed();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;
    // What Sync last wrote, to notice direct moves of the node.
    mutable Vector2 lastReference_;
    mutable Vector2 lastLocal_;
    mutable bool adopted_ = false;
};

// The axis-aligned box around a local rectangle after a transform (its screen box for overlays).
Rect TransformedBounds(const Matrix4x4& m, const Rect& local);

// Conversions between screen points and interface rectangles (overlay canvases: world = screen).
struct RectTransformUtility {
    // The screen point in the rectangle's own coordinates (the space of rect()). False when the
    // rectangle's transform cannot be inverted (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector3 world) { return world.xy(); }
};

}  // namespace engine
