#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Button;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace app {

// Helps with the last cells of a picture. The find button ("FindButton", or F in the window)
// takes the camera to the uncolored cell of the chosen number nearest to the middle of the view,
// close enough to read its number, and rings it; each further press goes on to the next nearest
// one not shown yet since the number was chosen, then starts over. A done number makes way for
// the next open one first. While ten or fewer cells are left in the whole picture, each of them
// rings softly every few seconds, at any zoom, until the picture is done.
//
// The ring is the node "FindRing" below its node (a sprite); the nudge uses copies of it. One
// instance, in `findController`.
class FindController : public engine::BehaviourT<FindController>, public engine::InstanceSlot<FindController> {
public:
    static constexpr engine::Instance<FindController> findController{};

    // A found cell is shown at least this many reference units wide, where its number reads.
    static constexpr float kFoundCellUnits = 40.0f;
    static constexpr double kPulseSeconds = 0.6;
    // The ring is never drawn smaller than this on screen (reference units), so a cell of a
    // pixel still shows where it is.
    static constexpr float kMinRingUnits = 44.0f;
    static constexpr float kRingOverCell = 1.7f;
    static constexpr int kNudgeCells = 10;
    static constexpr double kNudgeEvery = 3.0;
    static constexpr double kNudgeSeconds = 1.0;

    engine::Button* findButton = nullptr;
    engine::Node* findRing = nullptr;

    FindController() = default;
    FindController(const FindController& other)
        : engine::BehaviourT<FindController>(other), engine::InstanceSlot<FindController>(other) {}

    // One press of the find button. False when nothing was found (no board, a finished picture).
    bool Find();

    // The cell the last press went to, or -1, -1.
    int foundX() const { return foundX_; }
    int foundY() const { return foundY_; }
    // Whether the ring of the last press is still showing.
    bool pulsing() const { return pulseStart_ >= 0.0; }
    // The cells the nudge rings (indices into the board's cells); empty above ten cells left.
    std::size_t nudgedCount() const { return nudgeCount_; }
    std::size_t nudgedCell(std::size_t i) const { return nudgeCells_[i]; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Whether a press can find anything now: a board that is being colored.
    bool CanFind() const;
    // Puts ring `ring` over cell (x, y), grown by `grow` and at opacity `alpha`.
    void PlaceRing(engine::Node* ring, int x, int y, float grow, float alpha) const;
    void UpdatePulse();
    void UpdateNudge();
    void HideRings();

    std::vector<int> open_;
    int foundX_ = -1;
    int foundY_ = -1;
    double pulseStart_ = -1.0;
    std::array<engine::Node*, kNudgeCells> nudgeRings_{};
    std::array<std::size_t, kNudgeCells> nudgeCells_{};
    std::size_t nudgeCount_ = 0;
    // What the nudge list was taken from: the cells left and the board it was on.
    int nudgeLeft_ = -1;
    int nudgeGeneration_ = -1;
    double nudgeStart_ = 0.0;
};

}  // namespace app
