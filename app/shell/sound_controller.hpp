#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace app {

// Plays the app's fixed set of sounds and keeps the music and sound volumes and the vibration
// switch in line with the stored settings. Survives scene loads; only one may ever be made.
class SoundController : public engine::BehaviourT<SoundController>, public engine::InstanceSlot<SoundController> {
public:
    enum class SOUND_IDS {
        STANDARD_BTN_CLICK = 0,
        BACKGROUND_LOOP = 1,
        PICK_COLOR = 2,
        COLOR_DONE = 3,
        FIREWORKS = 4,
        POWER_UP_BOMB = 5,
        POWER_UP_MAGIC_WAND = 6,
        POWER_UP_COLOR_SPLASH = 7,
        POWER_UP_TORNADO = 8,
    };

    // One configured sound.
    struct SoundClass {
        std::shared_ptr<engine::AudioSource> Clip;  // may be absent: plays and stops nothing
        SOUND_IDS SoundID = SOUND_IDS::STANDARD_BTN_CLICK;
        bool StopsAllSounds = false;
        bool Unstoppable = false;  // left alone by StopAllSounds

        void PlaySound();
        void StopSound();
    };

    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::string_view kSoundsVolume = "SoundsVolume";
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -80.0f;

    static constexpr engine::Instance<SoundController> soundsController{};
    // True until the controller wakes and reads the stored switches.
    static inline bool isSoundEnabled = true;
    static inline bool isSoundsInAppEnabled = true;
    static inline bool isVibartionEnabled = true;

    std::vector<SoundClass> GameSounds;
    std::map<SOUND_IDS, int> enumSoundIndexInArrayDictionary;
    std::shared_ptr<engine::AudioMixer> audioMixer;

    SoundController() = default;
    SoundController(const SoundController& other);

    // Stops every stoppable sound, then plays `id` from its start.
    void PlaySound(SOUND_IDS id);
    // Stops `id` even when it is unstoppable.
    void StopSound(SOUND_IDS id);
    // Stops every entry that is not unstoppable, in list order.
    void StopAllSounds();

    // Store the switch, save at once and apply it.
    void EnableSound(bool on);
    void EnableSoundsInGame(bool on);
    static void EnableVibration(bool on);

    // The app's mixer: a "Music" group on "MusicVolume" and a "Sounds" group on "SoundsVolume".
    static std::shared_ptr<engine::AudioMixer> CreateDefaultMixer();
    // One entry per sound from resources/Sounds, routed into `mixer`'s groups; the music loops
    // and is unstoppable, so button and coloring sounds never cut it off.
    static std::vector<SoundClass> LoadDefaultSounds(engine::AudioMixer& mixer);

protected:
    void Awake() override;
    void Start() override;

private:
    SoundClass* Entry(SOUND_IDS id, const char* operation);
};

}  // namespace app
