/*
 * Drives the sound controller against a silent audio device and a real mixer, checking its
 * switches, its rules for cutting sounds off and its handling of faulty configuration. Start puts
 * a controller in a scene and runs one frame, after which the tests read results from the settings
 * store, the mixer's volume parameters and the device's voices. The switches are static members
 * that outlive a controller, as do the store and the installed device, so SetUp and TearDown put
 * them back around each test. Stored values have to be written before Start, because the
 * controller reads them when it wakes.
 */
#include <gtest/gtest.h>

#include "app/data/settings_keys.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board/coloring_controll.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app {
namespace {

using Id = SoundController::SOUND_IDS;
using engine::SettingsStore;

// The key named for sound holds the music switch alone; the effects have the second key, and the
// two are stored and applied independently.
constexpr const char* kMusicKey = SettingsKeys::SETTINGS_SOUND_ENABLED;
constexpr const char* kSoundsKey = SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED;
constexpr const char* kVibrationKey = SettingsKeys::SETTINGS_VIBRATION_ENABLED;

// Shorthand for one configured sound. With the defaults, {Id::FIREWORKS} means a sound that has a
// clip, can be cut off by others and does not ask for everything else to stop.
struct Entry {
    Id id;
    bool unstoppable = false;
    bool stopsAll = false;
    bool withClip = true;
};

class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Reset();
        engine::AudioDevice::Install(device);
        // These statics keep whatever the previous test left in them, so they go back to on,
        // matching what an empty store gives at wake.
        SoundController::isSoundEnabled = SoundController::isSoundsInAppEnabled = SoundController::isVibartionEnabled = true;
        ColoringControll::vibrationActive = true;
        engine::SceneManager::Register("Other", [](engine::SceneBuild&) {});
    }
    void TearDown() override {
        // The runner goes first, while the test's audio device is still installed.
        runner.reset();
        engine::AudioDevice::Install(nullptr);
        SettingsStore::Reset();
    }

    // Builds the controller in a scene of its own, wakes it and runs its start frame.
    SoundController* Start(std::vector<SoundController::SoundClass> sounds) {
        SoundController* made = nullptr;
        // The builder captures Start's locals by reference and moves the sounds out, so it is good
        // for one load during this call. Loading "Sounds" again requires another Start, which
        // registers a fresh builder.
        engine::SceneManager::Register("Sounds", [&](engine::SceneBuild&) {
            made = engine::Node::Create("SoundController")->AddComponent<SoundController>();
            // The mixer and the sounds are filled in while the scene is being built, so they are
            // in place when the start frame applies the volumes and starts the music.
            made->audioMixer = mixer;
            made->GameSounds = std::move(sounds);
        });
        engine::SceneManager::LoadScene("Sounds");
        runner->RunFrames(1);
        return made;
    }

    // Keeps the order of the entries, so GameSounds[1] is the second entry whatever its id. The
    // sources share one clip, but each is a separate AudioSource with its own playing state, and
    // an entry without a clip keeps a null Clip.
    std::vector<SoundController::SoundClass> Make(const std::vector<Entry>& entries) {
        std::vector<SoundController::SoundClass> out;
        for (const Entry& e : entries) {
            SoundController::SoundClass s;
            s.SoundID = e.id;
            s.Unstoppable = e.unstoppable;
            s.StopsAllSounds = e.stopsAll;
            if (e.withClip) {
                // The background loop alone is made as music: it loops and goes to the "Music"
                // group, so the music switch mutes it without touching the effects.
                const bool music = e.id == Id::BACKGROUND_LOOP;
                s.Clip = std::make_shared<engine::AudioSource>(clip, music);
                s.Clip->SetOutputGroup(mixer->FindGroup(music ? "Music" : "Sounds"));
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    // -1 when the voice is not playing.
    float Gain(engine::VoiceId voice) const {
        const auto* v = device->Find(voice);
        // A muted voice is still found and reads 0, so -1 keeps "stopped" distinct from "silent".
        return v ? v->gain : -1.0f;
    }

    float Db(std::string_view parameter) const {
        // Starts from a value no test expects, so a failed read is not mistaken for a real 0 dB.
        float db = 123.0f;
        EXPECT_TRUE(mixer->GetFloat(parameter, db));
        return db;
    }

    std::shared_ptr<engine::SilentAudioDevice> device = std::make_shared<engine::SilentAudioDevice>();
    std::shared_ptr<engine::AudioMixer> mixer = SoundController::CreateDefaultMixer();
    std::shared_ptr<engine::AudioClip> clip = engine::Resources::LoadAudioClip("Sounds/click");
    // Built in place so it exists before SetUp runs; being optional lets TearDown choose when it
    // ends.
    std::optional<platform::HeadlessRunner> runner{std::in_place};
};

TEST_F(SoundControllerTest, FirstStartStoresEverySwitchOnAndOpensBothGroupsWithTheShippedSounds) {
    SoundController* sc = Start(SoundController::LoadDefaultSounds(*mixer));
    ASSERT_EQ(SoundController::soundsController, sc);
    for (const char* key : {kMusicKey, kSoundsKey, kVibrationKey}) {
        EXPECT_TRUE(SettingsStore::HasKey(key)) << key;
        // The -1 fallback differs from both stored states, so a missing key cannot pass for a
        // switch that is off.
        EXPECT_EQ(SettingsStore::GetInt(key, -1), 1) << key;
    }
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    EXPECT_EQ(Db("SoundsVolume"), 0.0f);
    EXPECT_TRUE(ColoringControll::vibrationActive);

    ASSERT_EQ(sc->GameSounds.size(), 9u);
    for (std::size_t i = 0; i < sc->GameSounds.size(); ++i) {
        const auto& s = sc->GameSounds[i];
        // In the shipped list each sound sits at the index equal to its id, which is what allows
        // GameSounds to be indexed by a cast id below. Lists from Make give no such guarantee.
        EXPECT_EQ(static_cast<std::size_t>(s.SoundID), i);
        ASSERT_TRUE(s.Clip) << "shipped clip " << i << " did not load";
        EXPECT_GT(s.Clip->clip()->length(), 0.0f);
    }
    const auto& music = sc->GameSounds[static_cast<int>(Id::BACKGROUND_LOOP)].Clip;
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
}

// A settings save that failed while the controller woke once cut its wake short: no music for
// the whole session.
TEST_F(SoundControllerTest, AnUnwritableSettingsFileLeavesTheSoundOn) {
    const std::filesystem::path dir = runner->UseTempDataDir();
    // A regular file stands where the path needs a folder, so settings.json cannot be created
    // under it and saving fails.
    std::ofstream(dir / "not a folder") << "a file where the settings folder should be";
    SettingsStore::Open(dir / "not a folder" / "settings.json");
    // The capture has to be in place before Start, since the failing save happens while the
    // controller wakes.
    engine::ScopedLogCapture log;
    SoundController* sc = Start(SoundController::LoadDefaultSounds(*mixer));
    EXPECT_TRUE(log.Contains("settings not saved", engine::LogLevel::Error));
    EXPECT_TRUE(sc->GameSounds[static_cast<int>(Id::BACKGROUND_LOOP)].Clip->isPlaying());
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    EXPECT_EQ(Db("SoundsVolume"), 0.0f);
    EXPECT_TRUE(SoundController::isSoundEnabled && SoundController::isSoundsInAppEnabled);
    EXPECT_EQ(SettingsStore::GetInt(kMusicKey, -1), 1) << "the switch stays in memory for the next save";
}

TEST_F(SoundControllerTest, StoredSwitchesAreReadAtWakeAndAppliedAtStart) {
    struct Case {
        std::optional<int> music, sounds, vibration;
        bool musicOn, soundsOn, vibrationOn;
    };
    // A positive value counts as on, zero or a negative one as off, and a missing key as on. In
    // the last case 5 turns music on and is written back as 1, while -1 turns effects off and is
    // written back as 0.
    const Case cases[] = {
        {0, 1, 1, false, true, true},
        {1, 0, std::nullopt, true, false, true},
        {5, -1, 0, true, false, false},
    };
    for (const Case& c : cases) {
        // Clears the keys of the previous case; otherwise an empty optional would find an old
        // value instead of a missing key.
        SettingsStore::Reset();
        auto put = [](const char* key, std::optional<int> v) { if (v) SettingsStore::SetInt(key, *v); };
        put(kMusicKey, c.music);
        put(kSoundsKey, c.sounds);
        put(kVibrationKey, c.vibration);

        SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, true}}));
        EXPECT_EQ(SoundController::isSoundEnabled, c.musicOn);
        EXPECT_EQ(SoundController::isSoundsInAppEnabled, c.soundsOn);
        EXPECT_EQ(SoundController::isVibartionEnabled, c.vibrationOn);
        EXPECT_EQ(ColoringControll::vibrationActive, c.vibrationOn);
        EXPECT_EQ(SettingsStore::GetInt(kMusicKey, -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(SettingsStore::GetInt(kSoundsKey, -1), c.soundsOn ? 1 : 0);
        EXPECT_EQ(SettingsStore::GetInt(kVibrationKey, -1), c.vibrationOn ? 1 : 0);
        EXPECT_EQ(Db("MusicVolume"), c.musicOn ? 0.0f : -80.0f);
        EXPECT_EQ(Db("SoundsVolume"), c.soundsOn ? 0.0f : -80.0f);
        // Muted music still plays, so switching it on resumes it.
        EXPECT_TRUE(sc->GameSounds[0].Clip->isPlaying());
        // The controller survives scene loads, so it is destroyed explicitly and a frame is run
        // before the next case starts its own.
        engine::Node::Destroy(sc->node());
        runner->RunFrames(1);
    }
}

TEST_F(SoundControllerTest, MusicOffSilencesOnlyTheMusicGroupAndOnAgainResumesIt) {
    SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, true}, {Id::STANDARD_BTN_CLICK}}));
    const auto& music = sc->GameSounds[0].Clip;
    // The voice is remembered now so that the later comparison can tell a resumed voice from a
    // restarted one.
    const engine::VoiceId voice = music->voice();

    sc->EnableSound(false);
    EXPECT_EQ(SettingsStore::GetInt(kMusicKey, -1), 0);
    EXPECT_FALSE(SoundController::isSoundEnabled);
    EXPECT_EQ(Db("MusicVolume"), -80.0f);
    EXPECT_EQ(Db("SoundsVolume"), 0.0f);
    ASSERT_TRUE(device->IsPlaying(voice));
    // The gain is exactly 0, not the 0.0001 that -80 dB gives by the usual formula, so the bottom
    // of the range counts as full silence.
    EXPECT_EQ(Gain(voice), 0.0f);

    // The click plays at full gain while the music is muted, and it leaves the music's voice
    // running because that entry is unstoppable.
    sc->PlaySound(Id::STANDARD_BTN_CLICK);
    EXPECT_EQ(Gain(sc->GameSounds[1].Clip->voice()), 1.0f);

    sc->EnableSound(true);
    EXPECT_EQ(music->voice(), voice) << "the same voice carries on";
    EXPECT_EQ(Gain(voice), 1.0f);

    sc->EnableSoundsInGame(false);
    EXPECT_EQ(SettingsStore::GetInt(kSoundsKey, -1), 0);
    EXPECT_EQ(Db("SoundsVolume"), -80.0f);
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
}

TEST_F(SoundControllerTest, PlayingCutsOffStoppableSoundsAndStopSoundReachesUnstoppableOnes) {
    SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, true},
                                      {Id::FIREWORKS},
                                      {Id::PICK_COLOR},
                                      {Id::POWER_UP_BOMB, false, true}}));
    // Goes from id to array index through the controller's dictionary, because these entries are
    // not placed by id; an id that was not configured throws.
    auto playing = [&](Id id) { return sc->GameSounds[sc->enumSoundIndexInArrayDictionary.at(id)].Clip->isPlaying(); };

    // Starting a sound first stops the stoppable ones, so the fireworks end when the second sound
    // begins, while the unstoppable music carries on.
    sc->PlaySound(Id::FIREWORKS);
    sc->PlaySound(Id::PICK_COLOR);
    EXPECT_FALSE(playing(Id::FIREWORKS));
    EXPECT_TRUE(playing(Id::PICK_COLOR));
    EXPECT_TRUE(playing(Id::BACKGROUND_LOOP));

    // Even a sound marked as stopping all others spares unstoppable ones, and it does not silence
    // itself.
    sc->PlaySound(Id::POWER_UP_BOMB);
    EXPECT_FALSE(playing(Id::PICK_COLOR));
    EXPECT_TRUE(playing(Id::POWER_UP_BOMB));
    EXPECT_TRUE(playing(Id::BACKGROUND_LOOP));

    sc->StopAllSounds();
    EXPECT_FALSE(playing(Id::POWER_UP_BOMB));
    EXPECT_TRUE(playing(Id::BACKGROUND_LOOP));

    // Stopping by id ignores the unstoppable flag, which StopAllSounds respects, so this is the
    // way to end the music.
    sc->StopSound(Id::BACKGROUND_LOOP);
    EXPECT_FALSE(playing(Id::BACKGROUND_LOOP));
}

TEST_F(SoundControllerTest, StoppableMusicIsCutOffByAnyOtherSound) {
    // The protection comes from the flag, not from the id: the same background loop with the flag
    // off is stopped like an effect.
    SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, false}, {Id::STANDARD_BTN_CLICK}}));
    ASSERT_TRUE(sc->GameSounds[0].Clip->isPlaying());
    sc->PlaySound(Id::STANDARD_BTN_CLICK);
    EXPECT_FALSE(sc->GameSounds[0].Clip->isPlaying());
}

TEST_F(SoundControllerTest, ConfigurationFaultsAreReportedAndPlayNothing) {
    engine::ScopedLogCapture log;
    // Entries 1 and 2 share an id and entry 3 has no clip. The first of the duplicates keeps the
    // id, so the dictionary gives 1 and the entry at index 2 is never reached by playing that id.
    SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, true},
                                      {Id::PICK_COLOR},
                                      {Id::PICK_COLOR},
                                      {Id::COLOR_DONE, false, false, false}}));
    EXPECT_TRUE(log.Contains("repeats sound id 2", engine::LogLevel::Error));
    EXPECT_EQ(sc->enumSoundIndexInArrayDictionary.at(Id::PICK_COLOR), 1);
    EXPECT_TRUE(sc->GameSounds[0].Clip->isPlaying()) << "the music still starts";

    sc->PlaySound(Id::PICK_COLOR);
    EXPECT_TRUE(sc->GameSounds[1].Clip->isPlaying());
    EXPECT_FALSE(sc->GameSounds[2].Clip->isPlaying());

    // Taken after the music and the first pick sound have started, so an unchanged count proves
    // that neither the unconfigured id nor the entry without a clip started a voice.
    const auto started = device->playCount();
    log.Clear();
    sc->PlaySound(Id::FIREWORKS);
    EXPECT_TRUE(log.Contains("no sound is configured for id 4", engine::LogLevel::Error));
    sc->PlaySound(Id::COLOR_DONE);
    sc->StopSound(Id::COLOR_DONE);
    EXPECT_EQ(device->playCount(), started);
    EXPECT_FALSE(sc->GameSounds[1].Clip->isPlaying()) << "stoppable sounds stop before the lookup";
}

TEST_F(SoundControllerTest, SurvivesSceneLoadsWithTheMusicPlaying) {
    SoundController* sc = Start(Make({{Id::BACKGROUND_LOOP, true}}));
    // Loading another scene replaces the one the controller was built in; the same instance must
    // stay registered and active, with its music uninterrupted.
    engine::SceneManager::LoadScene("Other");
    runner->RunFrames(2);
    ASSERT_EQ(SoundController::soundsController, sc);
    EXPECT_TRUE(sc->node()->activeInHierarchy());
    EXPECT_TRUE(sc->GameSounds[0].Clip->isPlaying());
}

TEST_F(SoundControllerTest, VibrationSwitchWorksWithoutAnInstance) {
    // Makes sure no controller is left from another test, so the calls below rely on static state
    // and the store alone.
    ASSERT_EQ(SoundController::soundsController, nullptr);
    SoundController::EnableVibration(false);
    EXPECT_EQ(SettingsStore::GetInt(kVibrationKey, -1), 0);
    EXPECT_FALSE(SoundController::isVibartionEnabled);
    EXPECT_FALSE(ColoringControll::vibrationActive);
    SoundController::EnableVibration(true);
    EXPECT_EQ(SettingsStore::GetInt(kVibrationKey, -1), 1);
    EXPECT_TRUE(ColoringControll::vibrationActive);
}

TEST_F(SoundControllerTest, AVibrationReachesTheDeviceLibraryThroughTheBridge) {
    struct Recorder : DeviceLibrary {
        int vibrations = 0;
        void Vibrate() override { ++vibrations; }
    };
    auto recorder = std::make_shared<Recorder>();
    MiscellaneousHelper::Install(recorder);
    auto* bridge = engine::Node::Create("Bridge")->AddComponent<CommunicationController>();
    ASSERT_EQ(CommunicationController::communicationController, bridge);
    bridge->Vibrate();
    EXPECT_EQ(recorder->vibrations, 1);
    // Swapping the library after the bridge was created shows that the bridge does not hold on to
    // the first one: the recorder's count stays at 1.
    MiscellaneousHelper::Install(nullptr);
    bridge->Vibrate();  // the do-nothing library off the phone
    EXPECT_EQ(recorder->vibrations, 1);
}

}  // namespace
}  // namespace app
