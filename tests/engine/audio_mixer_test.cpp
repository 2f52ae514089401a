/*
 * Checks playback and mixing against a silent device whose clock moves only when a test calls
 * Advance. Sources start voices on the installed device, and mixer groups scale the gain of the
 * sources routed to them. The tests then look the voices up by id to read gain and position. Clips
 * are built in memory with lengths that are easy to compute.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"

namespace engine {
namespace {

// A mono 16-bit WAV of `frames` silent samples at 1000 Hz, so its length is frames / 1000 s.
std::shared_ptr<const AudioClip> Clip(std::uint32_t frames) {
    std::vector<std::uint8_t> b;
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, plus 2 bytes per frame. With 50 frames that is 136.
    tag("RIFF"); u32(36 + frames * 2); tag("WAVE");
    // PCM, one channel, 1000 frames and 2000 bytes per second, 2 bytes per frame, 16 bits.
    tag("fmt "); u32(16); u16(1); u16(1); u32(1000); u32(2000); u16(2); u16(16);
    tag("data"); u32(frames * 2);
    b.resize(b.size() + frames * 2, 0);
    auto clip = AudioClip::FromBytes("test", std::move(b));
    EXPECT_NE(clip, nullptr);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    // Sources find the device through this global installation, so it must come before the first
    // Play. TearDown removes it so that the next test starts with its own device.
    void SetUp() override { AudioDevice::Install(device); }
    void TearDown() override { AudioDevice::Install(nullptr); }
    std::shared_ptr<SilentAudioDevice> device = std::make_shared<SilentAudioDevice>();
};

TEST_F(AudioTest, GroupVolumeScalesRoutedSourcesLiveAndTheFloorMutesWithoutStopping) {
    AudioMixer mixer;
    auto music = mixer.AddGroup("Music", "MusicVolume");
    auto sounds = mixer.AddGroup("Sounds", "SoundsVolume");
    AudioSource loop(Clip(500), true), click(Clip(50));
    loop.SetOutputGroup(music);
    click.SetOutputGroup(sounds);
    loop.SetVolume(0.5f);
    loop.Play();
    click.Play();

    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    EXPECT_TRUE(loop.isPlaying());
    // Gain must be exactly 0 here, not the 0.0001 that the decibel formula would give for -80.
    EXPECT_EQ(device->Find(loop.voice())->gain, 0.0f);
    EXPECT_EQ(device->Find(click.voice())->gain, 1.0f);

    device->Advance(0.2);
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", 0.0f));
    EXPECT_FLOAT_EQ(device->Find(loop.voice())->gain, 0.5f);
    EXPECT_DOUBLE_EQ(device->Find(loop.voice())->position, 0.2) << "unmuting resumes, it does not restart";

    mixer.SetFloat("SoundsVolume", -6.0f);
    // 10^(-6/20) is about 0.501, and the click's own volume is 1.
    EXPECT_NEAR(click.effectiveGain(), 0.501f, 0.001f);
}

TEST_F(AudioTest, MixerParametersAreClampedAndUnknownNamesRefused) {
    AudioMixer mixer;
    mixer.AddGroup("Music", "MusicVolume");
    mixer.AddGroup("Master");
    // Starts at a value other than the expected 0, so the check fails if GetFloat writes nothing.
    float db = 7.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    mixer.SetFloat("MusicVolume", -200.0f);
    mixer.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, AudioMixer::kMinDb);
    mixer.SetFloat("MusicVolume", 90.0f);
    mixer.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, AudioMixer::kMaxDb);

    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("", 0.0f)) << "a group without a parameter is not reachable by name";
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    EXPECT_THROW(mixer.AddGroup("Music"), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("Other", "MusicVolume"), std::invalid_argument);
}

TEST_F(AudioTest, PlayRestartsFromTheBeginningAndStopEndsTheVoice) {
    AudioSource s(Clip(100));
    s.Play();
    const VoiceId first = s.voice();
    device->Advance(0.05);
    s.Play();
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_EQ(device->Find(s.voice())->position, 0.0);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device->voices().empty());

    AudioSource empty;
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    // Only the two plays of s reached the device; a source without a clip starts no voice.
    EXPECT_EQ(device->playCount(), 2u);
}

TEST_F(AudioTest, OneShotsEndAtTheirLengthAndLoopsWrap) {
    AudioSource shot(Clip(100)), loop(Clip(100), true);
    shot.Play();
    loop.Play();
    device->Advance(0.099);
    EXPECT_TRUE(shot.isPlaying());
    // 0.101 s in total is just past the 0.1 s clip: the one-shot ends and the loop wraps round to
    // 0.001 s.
    device->Advance(0.002);
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_NEAR(device->Find(loop.voice())->position, 0.001, 1e-6);
}

TEST_F(AudioTest, ASourceOutlivedByItsGroupOrDestroyedWhilePlayingLeavesNothingBehind) {
    AudioMixer mixer;
    auto group = mixer.AddGroup("Sounds", "SoundsVolume");
    {
        AudioSource s(Clip(100));
        s.SetOutputGroup(group);
        s.Play();
    }
    EXPECT_TRUE(device->voices().empty());
    mixer.SetFloat("SoundsVolume", -3.0f);  // must not touch the destroyed source
    auto lonely = std::make_unique<AudioSource>(Clip(10));
    {
        AudioMixer shortLived;
        // The group's mixer dies at the end of this scope while the source is still routed to it.
        // The source must then play at its own gain of 1.
        lonely->SetOutputGroup(shortLived.AddGroup("G", "P"));
    }
    lonely->Play();
    EXPECT_EQ(device->Find(lonely->voice())->gain, 1.0f);
}

}  // namespace
}  // namespace engine
