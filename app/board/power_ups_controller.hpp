#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Button;
class Camera;
class Text;
}  // namespace engine

namespace app {

class PixelArt;

// The four power-ups of the board: wand, bomb and kill-the-color are armed with their button and
// applied by touching a cell; the tornado acts at once. One instance, in `powerUpsController`.
//
// Parts left unset by the scene wiring are found by name below its node when it wakes, by the
// names of the fields below ("MagicWandButton", "bombSelectedObject", "tornadoEffect", ...).
// Each effect is a node whose ParticleEffect (if any) is played when the effect shows.
class PowerUpsController : public engine::BehaviourT<PowerUpsController>, public engine::InstanceSlot<PowerUpsController> {
public:
    static constexpr engine::Instance<PowerUpsController> powerUpsController{};

    // Which touch-applied power-up is armed; at most one. Kept while the board is away.
    static inline bool magicWandActivated = false;
    static inline bool bombActivated = false;
    static inline bool killTheColorActivated = false;
    // Applied during the current touch; cleared when every finger is up.
    static inline bool magicWandUsed = false;
    static inline bool bombUsed = false;
    static inline bool killTheColorUsed = false;

    // Every power-up can be used without limit.
    static constexpr const char* kUnlimited = "\u221e";
    static constexpr double kTornadoRise = 0.2;
    static constexpr double kTornadoHigh = 0.3;
    static constexpr double kTornadoLow = 1.0;

    engine::Button* MagicWandButton = nullptr;
    engine::Button* BombButton = nullptr;
    engine::Button* ColorHalfButton = nullptr;
    engine::Button* KillTheColorButton = nullptr;
    engine::Node* magicSelectedObject = nullptr;
    engine::Node* bombSelectedObject = nullptr;
    engine::Node* killYheColorSelectedObject = nullptr;
    engine::Text* magicWandCountText = nullptr;
    engine::Text* bombCountText = nullptr;
    engine::Text* colorHalfCountText = nullptr;
    engine::Text* killCountText = nullptr;
    engine::Node* magicDustEffect = nullptr;
    engine::Node* bombEffect = nullptr;
    engine::Node* SplashParticle = nullptr;
    engine::Node* tornadoEffect = nullptr;
    engine::Camera* panCamera = nullptr;
    engine::Camera* overlayCamera = nullptr;
    PixelArt* pixelControll = nullptr;

    // The tornado sequence is running.
    bool colorHalfOfPixelsActivated = false;

    PowerUpsController() = default;
    PowerUpsController(const PowerUpsController& other);

    // Buttons.
    void MagicWandHelpClicked();
    void BombHelpClicked();
    void KillTheColorClicked();
    void ColorHalfOfPixelsClicked();

    // The first frame of a one-finger touch while the power-up is armed. Each uses the touch up,
    // whether or not it lands on a cell.
    void CheckMagicWandAction();
    void CheckBombWandAction();
    void CheckKillTheColorAction();

    // Where an effect shows for the cell under the finger: its world point seen through the
    // board camera, taken back into the world of the overlay camera.
    engine::Vector3 ReturnPostionForEffect() const;
    void FinishKillTheColor();
    void FinishColoringhalfofPixels();

    void SetMagicState();
    void SetBombState();
    void SetColorHalfState();
    void SetKillTheColorState();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FinishMagicWand(int x, int y);
    void FinishBomb(int x, int y);
    void RefreshArmedMarks();
    void PlaceEffect(engine::Node* effect) const;
    static void PlayEffect(engine::Node* effect);
    engine::Routine TornadoSequence();

    engine::RoutineHandle tornado_;
};

}  // namespace app
