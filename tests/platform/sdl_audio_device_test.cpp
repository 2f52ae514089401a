/*
 * Plays a real clip through the SDL device, first by voice id and then through the engine's source
 * and mixer. The fixture opens a fresh device for each of its tests and uninstalls it afterwards;
 * the gain test needs none, because MixVolume is static.
 */
#include "platform/sdl/sdl_audio_device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/io/resources.hpp"

namespace {

using platform::SdlAudioDevice;

// SDL's dummy driver mixes without any sound hardware, so this runs on build machines too.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open, because SDL chooses its driver when audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = SdlAudioDevice::Open();
        if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
        clip = engine::Resources::LoadAudioClip("Sounds/click");
        ASSERT_TRUE(clip);
    }
    void TearDown() override {
        // Uninstalled first, so the engine doesn't carry this test's device into the next one.
        engine::AudioDevice::Install(nullptr);
        device.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::shared_ptr<SdlAudioDevice> device;
    std::shared_ptr<engine::AudioClip> clip;
};

TEST_F(SdlAudioDeviceTest, PlaysLoopsAndStopsVoices) {
    engine::VoiceId loop = device->Play(clip, true, 0.5f);
    engine::VoiceId once = device->Play(clip, false, 1.0f);
    // Voice id 0 means that nothing was started, so both ids must differ from it and from each
    // other.
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(device->IsPlaying(loop));
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    device->Stop(loop);  // twice, or an unknown voice, is ignored
    device->Stop(12345);
    device->SetGain(12345, 0.3f);
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(SdlAudioDeviceTest, MixerGroupsReachTheDeviceThroughSources) {
    // The source is never handed a device, so one must be installed before Play.
    engine::AudioDevice::Install(device);
    engine::AudioMixer mixer;
    auto music = mixer.AddGroup("Music", "MusicVolume");
    engine::AudioSource source(clip, true);
    source.SetOutputGroup(music);
    source.Play();
    ASSERT_TRUE(source.isPlaying());
    // Down to the floor the source goes on, unheard, and comes back where it was.
    mixer.SetFloat("MusicVolume", engine::AudioMixer::kMinDb);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(SdlAudioDevice::MixVolume(source.effectiveGain()), 0);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlAudioDeviceTest, UndecodableClipPlaysNothing) {
    // The bytes begin with the Ogg signature but hold no sound. Either the clip reader refuses
    // them and the test is skipped, or Play has to return 0.
    std::vector<std::uint8_t> bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0};
    auto broken = engine::AudioClip::FromBytes("broken", bytes);
    if (!broken) GTEST_SKIP() << "the clip reader already refuses these bytes";
    EXPECT_EQ(device->Play(broken, false, 1.0f), 0u);
    EXPECT_EQ(device->Play(nullptr, false, 1.0f), 0u);
}

// Gain is scaled by 128 and clamped at both ends: 0.5 gives 64, while 4.0 would give 512 and is
// held at 128.
TEST(SdlAudioDeviceGain, MapsLinearGainToMixerVolume) {
    EXPECT_EQ(SdlAudioDevice::MixVolume(0.0f), 0);
    EXPECT_EQ(SdlAudioDevice::MixVolume(-1.0f), 0);
    EXPECT_EQ(SdlAudioDevice::MixVolume(0.5f), 64);
    EXPECT_EQ(SdlAudioDevice::MixVolume(1.0f), 128);
    EXPECT_EQ(SdlAudioDevice::MixVolume(4.0f), 128);
}

}  // namespace
