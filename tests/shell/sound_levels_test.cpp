// The shipped sound clips as a phone plays them: effects audible on its small speaker, alike in
// loudness, and clearly above the music.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/io/resources.hpp"
#include "tools/soundgen/loudness.hpp"

namespace {

soundgen::Loudness MeasureClip(const std::string& name) {
    const auto bytes = engine::Resources::LoadBytes("Sounds/" + name);
    if (!bytes) throw std::runtime_error("no clip " + name);
    const auto info = engine::ParseWav(*bytes);
    if (!info || info->bitsPerSample != 16 || info->channels != 1) throw std::runtime_error(name + " is not 16-bit mono");
    std::vector<double> samples;
    for (std::size_t i = info->dataOffset; i + 1 < info->dataOffset + info->dataSize; i += 2)
        samples.push_back(static_cast<std::int16_t>((*bytes)[i] | (*bytes)[i + 1] << 8) / 32768.0);
    return soundgen::Measure(samples, info->sampleRate);
}

TEST(SoundLevels, EffectsAreAlikeAudibleOnSmallSpeakersAndAboveTheMusic) {
    const char* effects[] = {"click.wav", "pick_color.wav", "color_done.wav", "fireworks.wav", "power_up_bomb.wav",
                             "power_up_magic_wand.wav", "power_up_color_splash.wav", "power_up_tornado.wav"};
    const soundgen::Loudness music = MeasureClip("background_loop.wav");
    double quietest = 0, loudest = -200;
    for (const char* e : effects) {
        SCOPED_TRACE(e);
        const soundgen::Loudness l = MeasureClip(e);
        quietest = std::min(quietest, l.speaker);
        loudest = std::max(loudest, l.speaker);
        EXPECT_LT(l.lowShare, 0.5) << "most of the sound is where a phone speaker cannot play it";
        EXPECT_GE(l.lufs, music.lufs + 6) << "not clearly above the music";
        EXPECT_LE(l.peakDb, -0.9) << "clips at full scale";
    }
    EXPECT_LE(loudest - quietest, 3.0) << "effects differ in loudness on a phone speaker";
    EXPECT_GE(quietest, music.speaker + 10) << "the music covers the effects on a phone speaker";
}

// The measure itself: a 1 kHz tone at full scale reads about -3 LUFS (K-weighting adds a little
// at 1 kHz), a 60 Hz tone lies almost wholly below 150 Hz and almost vanishes on a phone speaker.
TEST(SoundLevels, TheMeasureReadsKnownTones) {
    const double rate = 22050;
    auto tone = [&](double hz) {
        std::vector<double> s(static_cast<std::size_t>(rate));
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(2 * std::numbers::pi * hz * i / rate);
        return s;
    };
    const soundgen::Loudness k = soundgen::Measure(tone(1000), rate);
    EXPECT_NEAR(k.lufs, -3.0, 0.6);
    EXPECT_NEAR(k.peakDb, 0.0, 0.01);
    EXPECT_LT(k.lowShare, 0.02);
    const soundgen::Loudness low = soundgen::Measure(tone(60), rate);
    EXPECT_GT(low.lowShare, 0.85);
    EXPECT_LT(low.speaker, k.speaker - 25);
}

}  // namespace
