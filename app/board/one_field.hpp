#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.hpp"

namespace engine {
class BoxCollider;
class Material;
class QuadRenderer;
class TextMesh;
}  // namespace engine

namespace app {

// One touchable cell of the board. Cells come from a pool and are reset for every picture, so
// nothing here allocates once the parts are bound.
//
// Parts are found by name under the cell's node: "Border" and "Inside" (quads drawn with shared
// materials), "Number" (the palette number), "Effect" (the customization overlay); the touch area
// is the BoxCollider on the cell's own node.
class OneField : public engine::BehaviourT<OneField> {
public:
    static constexpr const char* kBorderPart = "Border";
    static constexpr const char* kInsidePart = "Inside";
    static constexpr const char* kNumberPart = "Number";
    static constexpr const char* kEffectPart = "Effect";
    // Two presses closer than this pick the cell's number.
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kAnimateScale = 0.8f;
    static constexpr float kAnimateSeconds = 2.0f;

    engine::QuadRenderer* meshRendBorder = nullptr;
    engine::QuadRenderer* meseRenderInside = nullptr;
    engine::TextMesh* numberOfColorText = nullptr;
    engine::Node* effectObject = nullptr;
    engine::BoxCollider* boxCollider = nullptr;

    std::int32_t numberOfField = -1;
    static constexpr std::int32_t transparentColor = -1;
    std::int32_t xCoor = -1;
    std::int32_t yCoor = -1;
    bool isFieldFinished = false;
    // Far in the past, so the first press of the run is never a second press.
    float timeOfLastClick = -1000.0f;

    OneField() = default;
    OneField(const OneField& other);

    // Looks the parts up again; a copy made by Instantiate must not keep the template's parts.
    void BindParts();

    // Unfinished, number shown, touchable.
    void ResetField();
    // -1 hides the number and makes the cell untouchable; any other number is shown in decimal.
    void SetText(int number);
    // Number hidden, untouchable, finished.
    void FinishTheField();
    void SetMeshMaterial(const std::shared_ptr<engine::Material>& slot);
    void SetMeshMaterialBorder(const std::shared_ptr<engine::Material>& slot);
    void SetCoordinates(int x, int y) {
        xCoor = x;
        yCoor = y;
    }

    int GetCoordinateX() const { return xCoor; }
    int GetCoordinateY() const { return yCoor; }
    int ReturnColorOfPixel() const { return numberOfField; }
    bool IsFieldFinished() const { return isFieldFinished; }
    bool IsTouchable() const;
    bool IsNumberShown() const;
    void ShowEffect(bool show);

    // Shrinks to 0.8 and returns to full size two seconds later.
    void Animate();
    void ReturnScale();

    // True when the previous press on this cell was less than 0.3 s of real time ago. A success
    // pushes the remembered press back, so a third quick press is not another double press.
    bool CheckDoubleTap();
    // The same with the time given, for callers that already read the clock.
    bool CheckDoubleTap(float now);

protected:
    void Awake() override;

private:
    engine::RoutineHandle returnScale_;
    // Mirrors the overlay's flag so a board build need not touch every overlay node.
    bool effectShown_ = false;
};

}  // namespace app
