/*
 * Plays configured sounds by id and applies three on/off switches to the mixer, the vibration flag
 * and the settings store. Waking reads the switches, indexes GameSounds by id, sets both volumes
 * and starts the music; Start then applies and stores the two sound switches. GameSounds and the
 * mixer have to be in place before waking, since nothing here adds to the index later. Play and
 * stop requests go from the id through that index to a list entry and its clip.
 */
#include "app/shell/sound_controller.hpp"

#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/data/settings_keys.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

namespace {

constexpr std::string_view kSoundKey = SettingsKeys::SETTINGS_SOUND_ENABLED;
constexpr std::string_view kSoundsInAppKey = SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED;
constexpr std::string_view kVibrationKey = SettingsKeys::SETTINGS_VIBRATION_ENABLED;

bool ReadSwitch(std::string_view key) { return SettingsKeys::IsOn(key); }

void StoreSwitch(std::string_view key, bool on) {
    engine::SettingsStore::SetInt(key, on ? 1 : 0);
    // A full disk must not leave the switch, or the sound set up after it, undone.
    engine::SettingsStore::TrySave();
}

// Off is a level, not a stop: false writes -80 dB and the sources keep playing. A missing mixer is
// skipped without a warning; a parameter the mixer rejects is only logged.
void SetVolume(engine::AudioMixer* mixer, std::string_view parameter, bool on) {
    if (mixer && !mixer->SetFloat(parameter, on ? SoundController::kOnDb : SoundController::kOffDb))
        engine::Log::Warn("the audio mixer exposes no \"{}\"", parameter);
}

}  // namespace

void SoundController::SoundClass::PlaySound() {
    if (Clip) Clip->Play();
}

void SoundController::SoundClass::StopSound() {
    if (Clip) Clip->Stop();
}

// The clips and the mixer are shared pointers, so the copy drives the same audio sources as the
// original. The copied index stays valid because the list is copied in the same order.
SoundController::SoundController(const SoundController& other)
    : engine::BehaviourT<SoundController>(other), engine::InstanceSlot<SoundController>(other),
      GameSounds(other.GameSounds),
      enumSoundIndexInArrayDictionary(other.enumSoundIndexInArrayDictionary),
      audioMixer(other.audioMixer) {}

void SoundController::Awake() {
    engine::Node::DontDestroyOnLoad(node());
    isSoundEnabled = ReadSwitch(kSoundKey);
    isSoundsInAppEnabled = ReadSwitch(kSoundsInAppKey);
    isVibartionEnabled = ReadSwitch(kVibrationKey);
    EnableVibration(isVibartionEnabled);

    // A copied controller brings a filled index along; without clearing, its entries would be
    // reported as repeats.
    enumSoundIndexInArrayDictionary.clear();
    for (std::size_t i = 0; i < GameSounds.size(); ++i) {
        const SOUND_IDS id = GameSounds[i].SoundID;
        // emplace keeps an existing key: if entries 0 and 3 share an id, the id stays on 0, and
        // entry 3 cannot be played by id though StopAllSounds still reaches it.
        if (!enumSoundIndexInArrayDictionary.emplace(id, static_cast<int>(i)).second)
            engine::Log::Error("sound configuration: entry {} repeats sound id {}; the first entry is used", i,
                               static_cast<int>(id));
    }

    // The stored switches reach the mixer before the music starts, so music that is off is
    // never heard for a frame; Start stores them as usual.
    SetVolume(audioMixer.get(), kMusicVolume, isSoundEnabled);
    SetVolume(audioMixer.get(), kSoundsVolume, isSoundsInAppEnabled);
    // The loop is started even with music off, so turning it on later only raises the volume.
    PlaySound(SOUND_IDS::BACKGROUND_LOOP);
}

void SoundController::Start() {
    EnableSound(isSoundEnabled);
    EnableSoundsInGame(isSoundsInAppEnabled);
}

// The bound check catches an index left behind when GameSounds has shrunk since waking. The
// pointer leads into the vector, so use it before the list changes size.
SoundController::SoundClass* SoundController::Entry(SOUND_IDS id, const char* operation) {
    auto it = enumSoundIndexInArrayDictionary.find(id);
    if (it == enumSoundIndexInArrayDictionary.end() || it->second >= static_cast<int>(GameSounds.size())) {
        engine::Log::Error("{}: no sound is configured for id {}", operation, static_cast<int>(id));
        return nullptr;
    }
    return &GameSounds[static_cast<std::size_t>(it->second)];
}

void SoundController::PlaySound(SOUND_IDS id) {
    // This runs before the lookup, so an id that is not configured still silences the stoppable
    // sounds.
    StopAllSounds();
    SoundClass* entry = Entry(id, "PlaySound");
    if (!entry) return;
    if (entry->StopsAllSounds) StopAllSounds();
    entry->PlaySound();
}

void SoundController::StopSound(SOUND_IDS id) {
    if (SoundClass* entry = Entry(id, "StopSound")) entry->StopSound();
}

void SoundController::StopAllSounds() {
    for (SoundClass& s : GameSounds)
        if (!s.Unstoppable) s.StopSound();
}

// Each switch is applied first and stored after, so a store that fails leaves it in force.
void SoundController::EnableSound(bool on) {
    isSoundEnabled = on;
    SetVolume(audioMixer.get(), kMusicVolume, on);
    StoreSwitch(kSoundKey, on);
}

void SoundController::EnableSoundsInGame(bool on) {
    isSoundsInAppEnabled = on;
    SetVolume(audioMixer.get(), kSoundsVolume, on);
    StoreSwitch(kSoundsInAppKey, on);
}

// Static, with no mixer parameter: the switch takes effect through the flag in ColoringControll,
// so no instance is needed.
void SoundController::EnableVibration(bool on) {
    isVibartionEnabled = on;
    ColoringControll::vibrationActive = on;
    StoreSwitch(kVibrationKey, on);
}

std::shared_ptr<engine::AudioMixer> SoundController::CreateDefaultMixer() {
    auto mixer = std::make_shared<engine::AudioMixer>();
    mixer->AddGroup("Music", std::string(kMusicVolume));
    mixer->AddGroup("Sounds", std::string(kSoundsVolume));
    return mixer;
}

std::vector<SoundController::SoundClass> SoundController::LoadDefaultSounds(engine::AudioMixer& mixer) {
    struct Config {
        SOUND_IDS id;
        const char* resource;
    };
    static constexpr Config kSounds[] = {
        {SOUND_IDS::STANDARD_BTN_CLICK, "Sounds/click"},
        {SOUND_IDS::BACKGROUND_LOOP, "Sounds/background_loop"},
        {SOUND_IDS::PICK_COLOR, "Sounds/pick_color"},
        {SOUND_IDS::COLOR_DONE, "Sounds/color_done"},
        {SOUND_IDS::FIREWORKS, "Sounds/fireworks"},
        {SOUND_IDS::POWER_UP_BOMB, "Sounds/power_up_bomb"},
        {SOUND_IDS::POWER_UP_MAGIC_WAND, "Sounds/power_up_magic_wand"},
        {SOUND_IDS::POWER_UP_COLOR_SPLASH, "Sounds/power_up_color_splash"},
        {SOUND_IDS::POWER_UP_TORNADO, "Sounds/power_up_tornado"},
    };
    auto music = mixer.FindGroup("Music");
    auto sounds = mixer.FindGroup("Sounds");
    std::vector<SoundClass> out;
    for (const Config& c : kSounds) {
        SoundClass s;
        s.SoundID = c.id;
        // Being the music decides three things: the source's second argument, its output group and
        // its exemption from StopAllSounds, which PlaySound calls first.
        const bool isMusic = c.id == SOUND_IDS::BACKGROUND_LOOP;
        s.Unstoppable = isMusic;
        // A clip that cannot be loaded leaves the entry silent rather than missing.
        if (auto clip = engine::Resources::LoadAudioClip(c.resource)) {
            s.Clip = std::make_shared<engine::AudioSource>(std::move(clip), isMusic);
            s.Clip->SetOutputGroup(isMusic ? music : sounds);
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace app
