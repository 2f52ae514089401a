/*
 * Computes the sizes that row, column and grid groups ask for, then places their children. An axis
 * takes two steps: the CalculateLayoutInput methods total the child sizes with padding and
 * spacing, and the SetLayout methods divide the rectangle the node really got. The horizontal
 * input step has to run first, because it gathers the child list the other steps read. Enabled
 * groups also sit in a shared list with a hash of their settings and children, which is how
 * changes to plain fields get noticed. ContentSizeFitter instead resizes its own node to what the
 * elements on it report.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Folds one value into a running hash. The result depends on order, so swapping two children
// changes a signature even though the set of children is the same.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
}  // namespace

// ---- LayoutGroup

void LayoutGroup::OnEnable() {
    enabled_.push_back(this);
    // With the hash taken here, the next AnyChildrenChanged() does not report the group merely for
    // being new; MarkDirty() already asks for its layout.
    signature_ = Signature();
    MarkDirty();
}

void LayoutGroup::OnDisable() {
    // AnyChildrenChanged() dereferences the pointers in this list, so a group has to leave it when
    // disabled.
    std::erase(enabled_, this);
    MarkDirty();
}

// Hashes what should trigger a new layout: the group's own settings and the identity and order of
// the children taking part. Child sizes are not included, so a child that merely changes size goes
// unnoticed here. A new setting that affects placement must be mixed in too, or editing it will
// not cause a layout.
std::uint64_t LayoutGroup::Signature() const {
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, Bits(padding.left));
    h = Mix(h, Bits(padding.right));
    h = Mix(h, Bits(padding.top));
    h = Mix(h, Bits(padding.bottom));
    h = Mix(h, static_cast<std::uint64_t>(childAlignment));
    if (auto* hv = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(this)) {
        h = Mix(h, Bits(hv->spacing));
        // A separate bit per flag keeps combinations distinct: expand width plus control height
        // gives 1 + 8 = 9.
        h = Mix(h, (hv->childForceExpandWidth ? 1u : 0u) | (hv->childForceExpandHeight ? 2u : 0u) |
                       (hv->childControlWidth ? 4u : 0u) | (hv->childControlHeight ? 8u : 0u) |
                       (hv->reverseArrangement ? 16u : 0u));
    } else if (auto* g = dynamic_cast<const GridLayoutGroup*>(this)) {
        h = Mix(h, Bits(g->cellSize.x));
        h = Mix(h, Bits(g->cellSize.y));
        h = Mix(h, Bits(g->spacing.x));
        h = Mix(h, Bits(g->spacing.y));
        // The factors leave room for the smaller enums, so no two combinations collide: LowerLeft,
        // Vertical and FixedRowCount give 2 * 16 + 1 * 4 + 2 = 38.
        h = Mix(h, static_cast<std::uint64_t>(g->startCorner) * 16 + static_cast<std::uint64_t>(g->startAxis) * 4 +
                       static_cast<std::uint64_t>(g->constraint));
        h = Mix(h, static_cast<std::uint64_t>(g->constraintCount));
    }
    for (const auto& ch : node()->children())
        if (LayoutUtility::TakesPartInLayout(*ch)) h = Mix(h, reinterpret_cast<std::uintptr_t>(ch.get()));
    return h;
}

bool LayoutGroup::AnyChildrenChanged() {
    bool changed = false;
    // The loop does not stop at the first change. Otherwise a second changed group would keep its
    // old hash and cause another layout on the next call.
    for (LayoutGroup* g : enabled_) {
        auto s = g->Signature();
        if (s != g->signature_) {
            g->signature_ = s;
            changed = true;
        }
    }
    return changed;
}

// Caches the children for the remaining passes of this layout. Refreshing the hash as well means
// the changes this layout picks up are not reported again afterwards.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (const auto& ch : node()->children())
        if (LayoutUtility::TakesPartInLayout(*ch)) rectChildren_.push_back(ch->GetComponent<RectTransform>());
    signature_ = Signature();
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Turns the nine-cell anchor into 0, 0.5 or 1 along an axis. The cells count row by row, so index
// 5 gives column 5 % 3 = 2, or 1.0 across, and row 5 / 3 = 1, or 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where a block of content begins, measured from the left or top edge. With a width of 300,
// padding of 10 on both sides and content of 200, the surplus is 80, so centred content starts at
// 10 + 40 = 50. A negative surplus is shared out the same way, and centred content then overflows
// on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Get(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetAnchors({0, 1}, {0, 1});
    Vector2 sd = child.sizeDelta();
    Put(sd, axis, size);
    child.SetSizeDelta(sd);
    Vector2 ap = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    // Positions are measured to the pivot, and y grows upward while `pos` grows downward, hence
    // the negated branch. A top offset of 10 with height 40 and pivot 0.5 gives -10 - 20 = -30.
    Put(ap, axis, axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y));
    child.SetAnchoredPosition(ap);
}

// Moves the child without resizing it; its current sizeDelta is taken as its size.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors({0, 1}, {0, 1});
    Vector2 ap = child.anchoredPosition();
    Vector2 sd = child.sizeDelta(), pivot = child.pivot();
    Put(ap, axis, axis == 0 ? pos + sd.x * pivot.x : -pos - sd.y * (1.0f - pivot.y));
    child.SetAnchoredPosition(ap);
}

// ---- Horizontal and vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                     bool forceExpand, float& min, float& preferred,
                                                     float& flexible) const {
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // the space set aside for it does not shrink below that.
    if (!controlSize) {
        min = Get(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: their cell may grow while the child keeps its
    // size and is aligned inside.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when `axis` runs across the direction in which children are lined up: the height of a
    // row or the width of a column.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    for (const RectTransform* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Across the line the largest child decides; along it the sizes add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, so the last one comes off: three children of 50 with
    // spacing 10 give 180 - 10 = 170. An empty group added no gap and keeps just its padding.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps min <= preferred, which the interpolation in SetChildrenAlongAxis() relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Shares the node's actual size among the children, using the totals CalcAlongAxis() stored for
// the same axis. Those totals must be current before this runs.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Get(rectTransform()->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    auto n = static_cast<int>(kids.size());
    auto at = [&](int i) -> RectTransform& { return *kids[static_cast<std::size_t>(reverseArrangement ? n - 1 - i : i)]; };

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform& child = at(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and
            // neither goes below min. With an inner size of 180, min 50 and preferred 120, the
            // result is 180 or 120. The inner max() keeps the upper bound from falling below the
            // lower one, as std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - Get(child.sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // Without flexible children the spare space moves the whole block according to the
        // alignment. GetStartOffset() adds the padding itself, so it is taken out of the total
        // first.
        if (TotalFlexible(axis) == 0)
            pos = GetStartOffset(axis, TotalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (TotalFlexible(axis) > 0)
            itemFlexibleMultiplier = surplus / TotalFlexible(axis);
    }
    // Says how far children get from min (0) to preferred (1). A size of 250 between totals of 200
    // and 300 gives 0.5. Below the total min it stays at 0 and the children overflow; equal totals
    // skip the division by zero.
    float minMaxLerp = 0;
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (int i = 0; i < n; ++i) {
        RectTransform& child = at(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Spare space is split by flexible weight: a surplus of 90 over weights 1 and 2 adds 30
        // and 60.
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child.sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child leaves the
        // rest of its cell empty.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills the child list, so it has to precede CalcAlongAxis().
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- Grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // A count below 1 is treated as 1, which also keeps the divisions below away from zero.
    int cc = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = cc;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns; the small subtraction stops rounding noise from adding one.
        // Seven children in 3 rows need 3 columns, six need 2.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count()) / static_cast<float>(cc) - 0.001f));
    } else {
        minColumns = 1;
        // Without a constraint the grid prefers a roughly square shape: ten children ask for 4
        // columns, though it can go down to 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count()))));
    }
    // The flexible value of -1 counts as no answer, because size queries skip negative values.
    SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int cc = std::max(1, constraintCount);
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count()) / static_cast<float>(cc) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = cc;
    } else {
        // The row count depends on the final width, so the horizontal layout must already have
        // been applied.
        float width = rectTransform()->rect().width;
        // n cells have n - 1 gaps, so one spacing is added before dividing: a width of 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                  (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count()) / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    int n = count();
    if (axis == 0) {
        // Sizes first; positions need both axes and are set in the vertical pass.
        for (RectTransform* child : kids) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    // The clamps below use n as an upper bound and 1 as the lower one, so n must be at least 1.
    if (n == 0) return;
    Rect r = rectTransform()->rect();
    int cc = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = cc;
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = cc;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                                    (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                                    (cellSize.y + spacing.y))));
    }
    // The corner's low bit means right and its high bit means bottom, matching the values in the
    // Corner enum.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the columns and rows really occupied, so alignment works on the used block. With
        // room for 5 columns and 3 children, the block is 3 by 1.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    }
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // The start axis fills up first: with 3 per row, child 4 lands in column 1 of row 1,
            // counting from 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or bottom mirrors the index within the used block: of 3 columns,
        // 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& child = *kids[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

// ---- ContentSizeFitter

void ContentSizeFitter::Fit(int axis) {
    // Runs after the sizes for this axis are calculated and before groups on the same node place
    // children, so they see the fitted size.
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(node());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
