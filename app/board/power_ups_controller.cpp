/*
 * Arms and applies the board's four power-ups, with their sounds, effects and button marks. Wand,
 * bomb and kill-the-color share one pattern: a button toggles a static armed flag, and a touch
 * runs the matching Check method, which marks the touch as used, finds the cell under the finger,
 * plays the sound, moves the effect there and hands over to PixelArt. The tornado needs no cell:
 * its button starts a timed coroutine that ends by asking the board to color. The marks are drawn
 * from the flags, so they must be refreshed after a flag changes.
 */
#include "app/board/power_ups_controller.hpp"

#include "app/board/coloring_controll.hpp"
#include "app/board/node_lookup.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

using engine::Vector3;

REGISTER_BEHAVIOUR(PowerUpsController);

namespace {

void Play(SoundController::SOUND_IDS id) {
    if (SoundController::soundsController) SoundController::soundsController->PlaySound(id);
}

void Show(engine::Node* n, bool show) {
    // Calls SetActive only when the state differs, so the frequent mark refreshes leave unchanged
    // nodes alone.
    if (n && n->activeSelf() != show) n->SetActive(show);
}

void SetCount(engine::Text* text) {
    if (text) text->text = PowerUpsController::kUnlimited;
}

ColoringControll* Touch() { return ColoringControll::coloringControll; }

// The cell under the finger that leads the touch, or a false handle.
OneField CellUnderFinger() {
    ColoringControll* c = Touch();
    return c ? c->RaycastFunct2DPanCamera(c->PrimaryTouchPosition()) : OneField{};
}

}  // namespace

PowerUpsController::PowerUpsController(const PowerUpsController& other)
    : engine::BehaviourT<PowerUpsController>(other), engine::InstanceSlot<PowerUpsController>(other) {}

void PowerUpsController::Awake() {
    const engine::Node* self = node();
    // These three helpers fill only pointers that are still null, so a part wired in the scene
    // wins over one found by name.
    auto button = [self](engine::Button*& b, const char* name) {
        if (!b) b = FindComponentNamed<engine::Button>(self, name);
    };
    auto part = [self](engine::Node*& n, const char* name) {
        if (!n) n = FindDescendant(self, name);
    };
    auto text = [self](engine::Text*& t, const char* name) {
        if (!t) t = FindComponentNamed<engine::Text>(self, name);
    };
    button(MagicWandButton, "MagicWandButton");
    button(BombButton, "BombButton");
    button(ColorHalfButton, "ColorHalfButton");
    button(KillTheColorButton, "KillTheColorButton");
    part(magicSelectedObject, "magicSelectedObject");
    part(bombSelectedObject, "bombSelectedObject");
    part(killYheColorSelectedObject, "killYheColorSelectedObject");
    text(magicWandCountText, "magicWandCountText");
    text(bombCountText, "bombCountText");
    text(colorHalfCountText, "colorHalfCountText");
    text(killCountText, "killCountText");
    part(magicDustEffect, "magicDustEffect");
    part(bombEffect, "bombEffect");
    part(SplashParticle, "SplashParticle");
    part(tornadoEffect, "tornadoEffect");
    if (!panCamera) panCamera = FindComponentNamed<engine::Camera>(self, "panCamera");
    if (!overlayCamera) overlayCamera = FindComponentNamed<engine::Camera>(self, "overlayCamera");
    // This can still be null if no board is registered when the controller wakes, and it is not
    // looked up again here; hence the null tests before each use.
    if (!pixelControll) pixelControll = PixelArt::pixelArt;
}

void PowerUpsController::Start() {
    // Listeners are added in Start, not OnEnable, because OnEnable runs at every showing. A
    // handler attached twice would toggle twice per click, arming and at once disarming the
    // power-up.
    if (MagicWandButton) MagicWandButton->onClick.AddListener([this] { MagicWandHelpClicked(); });
    if (BombButton) BombButton->onClick.AddListener([this] { BombHelpClicked(); });
    if (ColorHalfButton) ColorHalfButton->onClick.AddListener([this] { ColorHalfOfPixelsClicked(); });
    if (KillTheColorButton) KillTheColorButton->onClick.AddListener([this] { KillTheColorClicked(); });
}

void PowerUpsController::OnEnable() {
    // The armed flags are static and outlive a showing, so the marks are brought back in line with
    // them here.
    SetMagicState();
    SetBombState();
    SetColorHalfState();
    SetKillTheColorState();
}

void PowerUpsController::OnDisable() {
    // Leaving the board stops the tornado before it colors; it must be ready for the next board.
    colorHalfOfPixelsActivated = false;
    // A sequence cut short does not reach its own Stop call, so the effect is hidden here instead.
    Show(tornadoEffect, false);
}

// ---- arming -----------------------------------------------------------------------------------

void PowerUpsController::MagicWandHelpClicked() {
    // A toggle that keeps at most one power-up armed. With the bomb armed, a first press gives arm
    // = true, so the wand goes on and the other two off; a second press gives arm = false and only
    // the wand's flag changes, leaving nothing armed.
    const bool arm = !magicWandActivated;
    magicWandActivated = arm;
    if (arm) bombActivated = killTheColorActivated = false;
    RefreshArmedMarks();
}

void PowerUpsController::BombHelpClicked() {
    const bool arm = !bombActivated;
    bombActivated = arm;
    if (arm) magicWandActivated = killTheColorActivated = false;
    RefreshArmedMarks();
}

void PowerUpsController::KillTheColorClicked() {
    const bool arm = !killTheColorActivated;
    killTheColorActivated = arm;
    if (arm) magicWandActivated = bombActivated = false;
    RefreshArmedMarks();
}

void PowerUpsController::RefreshArmedMarks() {
    SetMagicState();
    SetBombState();
    SetKillTheColorState();
}

void PowerUpsController::SetMagicState() {
    SetCount(magicWandCountText);
    Show(magicSelectedObject, magicWandActivated);
}

void PowerUpsController::SetBombState() {
    SetCount(bombCountText);
    Show(bombSelectedObject, bombActivated);
}

void PowerUpsController::SetColorHalfState() { SetCount(colorHalfCountText); }

void PowerUpsController::SetKillTheColorState() {
    SetCount(killCountText);
    Show(killYheColorSelectedObject, killTheColorActivated);
}

// ---- tornado ----------------------------------------------------------------------------------

void PowerUpsController::ColorHalfOfPixelsClicked() {
    // Presses during a run start no second sequence. The flag drops after the three waits, 0.2 +
    // 0.3 + 1.0 = 1.5 seconds.
    if (!colorHalfOfPixelsActivated) {
        colorHalfOfPixelsActivated = true;
        Play(SoundController::SOUND_IDS::POWER_UP_TORNADO);
        tornado_ = StartCoroutine(TornadoSequence());
    }
    SetMagicState();
    SetBombState();
    SetColorHalfState();
    SetKillTheColorState();
}

engine::Routine PowerUpsController::TornadoSequence() {
    PlayEffect(tornadoEffect);
    co_await engine::WaitForSeconds(kTornadoRise);
    // Only the height moves, to 2 here and to 1 after the next wait; x and z stay as they are.
    if (tornadoEffect) tornadoEffect->SetLocalPosition({tornadoEffect->localPosition.x, 2.0f, tornadoEffect->localPosition.z});
    co_await engine::WaitForSeconds(kTornadoHigh);
    if (tornadoEffect) tornadoEffect->SetLocalPosition({tornadoEffect->localPosition.x, 1.0f, tornadoEffect->localPosition.z});
    co_await engine::WaitForSeconds(kTornadoLow);
    // Lowered before the board colors, so the button can start another run from here on.
    colorHalfOfPixelsActivated = false;
    // The effect loops; its sequence is over, so it stops emitting and lets the last particles go.
    if (auto* particles = tornadoEffect ? tornadoEffect->GetComponent<engine::ParticleEffect>() : nullptr) particles->Stop();
    if (pixelControll) pixelControll->ColorHalfOfUncoloredPixels();
}

void PowerUpsController::FinishColoringhalfofPixels() { SetColorHalfState(); }

// ---- touch-applied power-ups ------------------------------------------------------------------

void PowerUpsController::CheckMagicWandAction() {
    // Set ahead of the early return, so a touch that misses the cells counts as used too.
    magicWandUsed = true;
    OneField cell = CellUnderFinger();
    if (!cell) return;
    Play(SoundController::SOUND_IDS::POWER_UP_MAGIC_WAND);
    // Must come before FinishMagicWand, which starts the particles: the effect would otherwise
    // begin where it was last placed.
    PlaceEffect(magicDustEffect);
    FinishMagicWand(cell.GetCoordinateX(), cell.GetCoordinateY());
}

void PowerUpsController::CheckBombWandAction() {
    bombUsed = true;
    OneField cell = CellUnderFinger();
    if (!cell) return;
    Play(SoundController::SOUND_IDS::POWER_UP_BOMB);
    PlaceEffect(bombEffect);
    FinishBomb(cell.GetCoordinateX(), cell.GetCoordinateY());
}

void PowerUpsController::CheckKillTheColorAction() {
    killTheColorUsed = true;
    OneField cell = CellUnderFinger();
    if (!cell) return;
    Play(SoundController::SOUND_IDS::POWER_UP_COLOR_SPLASH);
    // The touched place matters only to the splash; the board is given the cell's color number,
    // not its coordinates.
    PlaceEffect(SplashParticle);
    // FinishOneColor reports back through FinishKillTheColor, which plays the splash.
    if (pixelControll) pixelControll->FinishOneColor(cell.ReturnColorOfPixel());
}

void PowerUpsController::FinishMagicWand(int x, int y) {
    PlayEffect(magicDustEffect);
    if (pixelControll) pixelControll->ApplyMagicWand(x, y);
    // Refreshed after the board call, so the mark shows the armed flag as that call left it.
    SetMagicState();
}

void PowerUpsController::FinishBomb(int x, int y) {
    PlayEffect(bombEffect);
    if (pixelControll) pixelControll->ApplyBomb(x, y);
    SetBombState();
}

void PowerUpsController::FinishKillTheColor() {
    PlayEffect(SplashParticle);
    SetKillTheColorState();
}

// ---- effects ----------------------------------------------------------------------------------

Vector3 PowerUpsController::ReturnPostionForEffect() const {
    // The cell is looked up again rather than passed in, and its centre is used, so the effect
    // snaps to the cell instead of the exact touch point.
    OneField cell = CellUnderFinger();
    // A camera set on this controller comes first; the touch controller's is the fallback.
    engine::Camera* board = panCamera ? panCamera : (Touch() ? Touch()->panCamera : nullptr);
    if (!cell || !board || !overlayCamera) return {};
    if (!pixelControll) return {};
    const Vector3 screen = board->WorldToScreenPoint(pixelControll->WorldPositionOf(cell.GetCoordinateX(), cell.GetCoordinateY()));
    return overlayCamera->ScreenToWorldPoint(screen);
}

void PowerUpsController::PlaceEffect(engine::Node* effect) const {
    if (!effect) return;
    const Vector3 p = ReturnPostionForEffect();
    const Vector3 old = effect->position();
    // Keeps the effect's own z, so its depth in the scene holds while x and y follow the cell.
    effect->SetPosition({p.x, p.y, old.z});
}

void PowerUpsController::PlayEffect(engine::Node* effect) {
    if (!effect) return;
    // An effect that is already active is left as it is, so using it again relies on the Play call
    // below.
    Show(effect, true);
    if (auto* particles = effect->GetComponent<engine::ParticleEffect>()) particles->Play();
}

}  // namespace app
