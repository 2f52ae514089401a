#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// How a root canvas maps reference units to screen pixels.
class CanvasScaler : public ComponentT<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height; in between the blend is taken in log space, so a
    // screen twice as wide and half as high as the reference keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    // Screen pixels per reference unit for this screen size.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

// Root of a screen-space overlay interface: its rectangle covers the screen in reference units
// (screen size / scale factor) and world space is screen pixels. Canvases draw and take pointer
// hits in sortingOrder, higher on top, ties by the order they were enabled; within a canvas
// later nodes in the hierarchy are on top.
class Canvas : public BehaviourT<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    int sortingOrder = 0;
    // The scale the canvas used at its last update (screen pixels per reference unit).
    float scaleFactor() const { return scaleFactor_; }
    // Used when the canvas has no CanvasScaler.
    void SetScaleFactor(float s);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const { return RectTransform::Of(node()); }

    // Enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvasesInOrder();
    // Fits root canvases to the screen, runs dirty layouts and brings every rectangle's
    // position up to date. The event system calls it before hit tests and the frame before drawing.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitToScreen();
    float scaleFactor_ = 1.0f;
    float manualScale_ = 1.0f;
    long long enableSerial_ = 0;
    // The tree as it was after the last sync of this canvas's positions (see ForceUpdateCanvases).
    std::uint64_t syncedStamp_ = 0;
    std::uint64_t syncedStructure_ = ~std::uint64_t{0};
    static inline std::vector<Canvas*> enabled_;
    static inline long long serial_ = 0;
    static inline bool updating_ = false;
    static inline Vector2 lastScreen_{-1, -1};
};

// Fades and blocks a subtree: the alpha multiplies every graphic below, `interactable` false
// turns off every selectable below, `blocksRaycasts` false lets pointers through the subtree.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the search for further groups up the tree.
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups above and at `node`.
    static float AlphaAt(const Node& node);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);
};

}  // namespace engine
