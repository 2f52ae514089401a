#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
class Material;
}

namespace app {

class PixelArt;

// One cell of the board: a light handle onto the board's cell storage (number, colored flag,
// look in the drawn grid), cheap to copy and never made or destroyed per cell. A default handle
// refers to no cell and is false.
class OneField {
public:
    // Two presses closer than this pick the cell's number.
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kAnimateScale = 0.8f;
    static constexpr float kAnimateSeconds = 2.0f;
    // The number of an empty cell.
    static constexpr std::int32_t transparentColor = -1;

    OneField() = default;
    OneField(PixelArt* board, std::size_t cell) : board_(board), cell_(cell) {}
    explicit operator bool() const { return board_ != nullptr; }
    bool operator==(const OneField&) const = default;
    std::size_t cell() const { return cell_; }

    // Uncolored look, number shown, touchable.
    void ResetField();
    // -1 hides the number and makes the cell untouchable; any other number shows.
    void SetText(int number);
    // Number hidden, untouchable, finished.
    void FinishTheField();
    // The inside takes a full-color or a shade slot of the board; the border a full-color slot
    // or the board's border slot. Other materials are not board slots and are ignored.
    void SetMeshMaterial(const std::shared_ptr<engine::Material>& slot);
    void SetMeshMaterialBorder(const std::shared_ptr<engine::Material>& slot);
    const std::shared_ptr<engine::Material>& InsideMaterial() const;
    const std::shared_ptr<engine::Material>& BorderMaterial() const;

    int GetCoordinateX() const;
    int GetCoordinateY() const;
    int ReturnColorOfPixel() const;
    bool IsFieldFinished() const;
    bool IsTouchable() const;
    bool IsNumberShown() const;

    // Shrinks to 0.8 and returns to full size two seconds later.
    void Animate();
    void ReturnScale();
    float Scale() const;

    // True when the previous press on this cell was less than 0.3 s of real time ago. A success
    // pushes the remembered press back, so a third quick press is not another double press.
    bool CheckDoubleTap();
    // The same with the time given, for callers that already read the clock.
    bool CheckDoubleTap(float now);
    // The rule on its own, over a remembered press time.
    static bool CheckDoubleTap(float& timeOfLastClick, float now);

private:
    PixelArt* board_ = nullptr;
    std::size_t cell_ = 0;
};

}  // namespace app
