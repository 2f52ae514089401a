/*
 * Leads the player to uncolored cells and marks them with rings. A press of the button or F runs
 * Find, which picks a cell, sends the camera there and stores the cell and the start time; from
 * then on Update alone animates the ring from that state. A second, independent path in Update
 * rings the last few cells of the picture on a repeating rhythm. Both paths draw through
 * PlaceRing, which sizes a ring from the current camera, so rings follow zooming while they show.
 * OnEnable clears the state of both paths.
 */
#include "app/board/find_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/board/node_lookup.hpp"
#include "app/board/pixel_art.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/anim/tween.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"

namespace app {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

REGISTER_BEHAVIOUR(FindController);

namespace {

// In front of the board, its mat and a finished picture's frame.
constexpr float kRingZ = -2.6f;

}  // namespace

// Without a FindRing no nudge copies are made and nudgeRings_ stays null, which is why later loops
// test each ring.
void FindController::Awake() {
    open_.reserve(64);
    engine::Node* self = node();
    if (!findButton) findButton = FindComponentNamed<engine::Button>(self, "FindButton");
    if (!findRing) findRing = FindDescendant(self, "FindRing");
    if (findRing) {
        findRing->SetActive(false);
        for (auto& ring : nudgeRings_) {
            ring = engine::Node::Instantiate(*findRing, findRing->parent());
            ring->name = "NudgeRing";
            ring->SetActive(false);
        }
    }
}

void FindController::Start() {
    if (findButton)
        findButton->onClick.AddListener([this] {
            if (SoundController::soundsController) SoundController::soundsController->PlaySound(SoundController::SOUND_IDS::STANDARD_BTN_CLICK);
            Find();
        });
}

// The -1 values mean "none": no found cell, no pulse running, no nudge list taken. With nudgeLeft_
// at -1 the next UpdateNudge rebuilds its list and starts its rhythm afresh.
void FindController::OnEnable() {
    foundX_ = foundY_ = -1;
    pulseStart_ = -1.0;
    nudgeCount_ = 0;
    nudgeLeft_ = -1;
    nudgeGeneration_ = -1;
    HideRings();
}

void FindController::OnDisable() { HideRings(); }

// The order matters: the board and its holder are tested before its cells are read.
bool FindController::CanFind() const {
    const PixelArt* board = PixelArt::pixelArt;
    return board && board->holder && !PixelArt::blockPanAndZoom && board->cells().progress.left() > 0;
}

// Picks a number, then a reference point, then a cell, and only then moves the camera. If no cell
// turns up, it returns before touching the camera, the found cell or the pulse, so an earlier ring
// plays on.
bool FindController::Find() {
    PixelArt* board = PixelArt::pixelArt;
    ColoringControll* camera = ColoringControll::coloringControll;
    if (!CanFind() || !camera) return false;
    const BoardProgress& progress = board->cells().progress;
    int number = ColoringControll::activeColor;
    if (progress.Remaining(number) == 0) {
        // The chosen number is done (a power-up may have finished it without choosing another):
        // choose the next open one as completing a number does.
        open_.clear();
        // Collects only numbers that still have cells, since NextNumber chooses from this list; a
        // negative answer means there is nothing left to go to.
        for (int k : board->restOfColors)
            if (progress.Remaining(k) > 0) open_.push_back(k);
        number = BoardProgress::NextNumber(number, open_);
        if (number < 0) return false;
        board->ClickedOnColor(std::to_string(number));
    }
    // A press while the camera is still on its way measures from where it is going.
    Vector2 near;
    // The half cell aims at the middle of the cell: cell (12, 7) gives the point (12.5, 7.5).
    if (camera->flying() && foundX_ >= 0)
        near = {static_cast<float>(foundX_) + 0.5f, static_cast<float>(foundY_) + 0.5f};
    else if (board->fieldParent)
        near = board->CellCoordsAtLocal(board->fieldParent->InverseTransformPoint(camera->ViewMiddle()).xy());
    int x = 0, y = 0;
    if (!board->FindNextCell(number, near, x, y)) return false;
    const Vector3 cell = board->WorldPositionOf(x, y);
    // A smaller camera size is a closer view, so taking the minimum zooms in when the cell would
    // be too small but keeps a view that is already closer. The same size then goes to
    // CameraPositionShowing and FlyTo, so the position fits the zoom the flight ends on.
    const float size = camera->SizeCentring(cell, std::min(camera->PanCameraSize(), camera->SizeShowingCellAs(kFoundCellUnits)));
    camera->FlyTo(camera->CameraPositionShowing(cell, size), size);
    foundX_ = x;
    foundY_ = y;
    pulseStart_ = engine::Time::time;
    return true;
}

// The pulse and nudge updates run even when nothing can be found, because they also take their
// rings down when the board is finished or blocked.
void FindController::Update() {
    const bool can = CanFind();
    if (findButton && findButton->node()->activeSelf() != can) findButton->node()->SetActive(can);
    if (can && engine::Input::GetKeyDown(engine::KeyCode::F)) {
        // Not through a dialog or the tutorial over the board.
        const DialogController* dialogs = DialogController::dialogController;
        const TutorialController* tutorial = TutorialController::tutorialController;
        const bool covered = (dialogs && !dialogs->OpenDialogs().empty()) || (tutorial && IsShowing(tutorial->node()));
        if (!covered) Find();
    }
    UpdatePulse();
    UpdateNudge();
}

// Draws in world space but keeps a minimum size on screen. With camera size 8 and a view 1600
// pixels high on a 1920 pixel screen, one reference unit is 0.01 world units, so the minimum side
// is 0.44. A cell 0.1 wide asks for 0.17 and gets 0.44; a cell 0.5 wide gets 0.85. `grow` is
// applied after that choice, so small rings swell too.
void FindController::PlaceRing(engine::Node* ring, int x, int y, float grow, float alpha) const {
    const PixelArt* board = PixelArt::pixelArt;
    const ColoringControll* camera = ColoringControll::coloringControll;
    if (!ring || !board || !camera || !camera->panCamera || !board->fieldParent) return;
    auto* sprite = ring->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    const float cellWorld = board->widthStep * board->fieldParent->lossyScale().x;
    // World units per reference unit at the camera's size.
    const float pixelsHigh = std::max(camera->panCamera->pixelRect().height, 1.0f);
    const float pixelsPerUnit = static_cast<float>(std::max(engine::Screen::height, 1)) / 1920.0f;
    const float worldPerUnit = 2.0f * camera->PanCameraSize() / pixelsHigh * pixelsPerUnit;
    const float side = std::max(cellWorld * kRingOverCell, kMinRingUnits * worldPerUnit) * grow;
    const Vector3 at = board->WorldPositionOf(x, y);
    // Only x and y come from the cell; the fixed depth keeps the ring in front of the board.
    ring->SetPosition({at.x, at.y, kRingZ});
    sprite->size = {side, side};
    sprite->color.a = alpha;
    if (!ring->activeSelf()) ring->SetActive(true);
    ring->MarkChanged();
}

// A negative start time means no pulse. Halfway, at 0.3 s, t is 0.5 and the eased value 0.875, so
// the ring is drawn at about 1.44 times its size with opacity 0.75.
void FindController::UpdatePulse() {
    if (pulseStart_ < 0.0) return;
    const double t = (engine::Time::time - pulseStart_) / kPulseSeconds;
    if (t >= 1.0 || !CanFind()) {
        pulseStart_ = -1.0;
        if (findRing) findRing->SetActive(false);
        return;
    }
    // Grows out from the cell and fades, so it reads as a ping rather than a mark.
    const float e = engine::ApplyEase(engine::Ease::OutCubic, static_cast<float>(t));
    PlaceRing(findRing, foundX_, foundY_, 1.0f + 0.5f * e, 1.0f - static_cast<float>(t) * static_cast<float>(t));
}

// Zero for `left` also stands for a missing or blocked board, so one test covers every reason not
// to nudge. The early return also guarantees that `board` is not null below.
void FindController::UpdateNudge() {
    const PixelArt* board = PixelArt::pixelArt;
    const int left = board && board->holder && !PixelArt::blockPanAndZoom ? board->cells().progress.left() : 0;
    if (left <= 0 || left > kNudgeCells) {
        // The count is zeroed right after, so the rings are switched off once and not on every
        // idle frame.
        if (nudgeCount_ > 0)
            for (engine::Node* ring : nudgeRings_)
                if (ring) ring->SetActive(false);
        nudgeCount_ = 0;
        nudgeLeft_ = -1;
        return;
    }
    // The generation is compared as well because a new board can have the same number of cells
    // left as the old one.
    if (left != nudgeLeft_ || board->boardGeneration() != nudgeGeneration_) {
        // The list follows every coloring; the rhythm runs on from when the nudge began.
        if (nudgeLeft_ < 0) nudgeStart_ = engine::Time::time;
        nudgeLeft_ = left;
        nudgeGeneration_ = board->boardGeneration();
        // Must be zero before the walk, since the callback appends at this index; its bounds test
        // keeps the array from overrunning.
        nudgeCount_ = 0;
        PixelArt::pixelArt->ForEachCellLeft([this](std::size_t i) {
            if (nudgeCount_ < nudgeCells_.size()) nudgeCells_[nudgeCount_++] = i;
        });
        // Going from five cells to four leaves the fifth ring without a cell, so it is hidden
        // here.
        for (std::size_t r = nudgeCount_; r < nudgeRings_.size(); ++r)
            if (nudgeRings_[r]) nudgeRings_[r]->SetActive(false);
    }
    // The phase runs from 0 to 3 s and rings show in its first second. At 6.25 s after the start
    // it is 0.25: shown, with opacity about 0.53 and size factor 1.075. At 7.5 s it is 1.5:
    // hidden.
    const double phase = std::fmod(engine::Time::time - nudgeStart_, kNudgeEvery);
    const bool on = phase < kNudgeSeconds;
    const BoardProgress& p = board->cells().progress;
    for (std::size_t r = 0; r < nudgeCount_; ++r) {
        engine::Node* ring = nudgeRings_[r];
        if (!ring) continue;
        if (!on) {
            if (ring->activeSelf()) ring->SetActive(false);
            continue;
        }
        // A soft swell: in and out once, never quite opaque.
        const float t = static_cast<float>(phase / kNudgeSeconds);
        const float alpha = 0.75f * std::sin(t * Mathf::PI);
        PlaceRing(ring, p.XOf(nudgeCells_[r]), p.YOf(nudgeCells_[r]), 1.0f + 0.3f * t, alpha);
    }
}

// Touches only the nodes; the timers and the nudge list are reset in OnEnable.
void FindController::HideRings() {
    if (findRing) findRing->SetActive(false);
    for (engine::Node* ring : nudgeRings_)
        if (ring) ring->SetActive(false);
}

}  // namespace app
