// The shipped sound clips as a phone plays them: effects audible on its small speaker, alike in
// loudness, and clearly above the music.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/io/resources.hpp"
#include "tools/soundgen/loudness.hpp"

namespace {

struct Clip {
    std::vector<double> samples;
    double rate = 0;
};

Clip ReadClip(const std::string& name) {
    const auto bytes = engine::Resources::LoadBytes("Sounds/" + name);
    if (!bytes) throw std::runtime_error("no clip " + name);
    const auto info = engine::ParseWav(*bytes);
    if (!info || info->bitsPerSample != 16 || info->channels != 1) throw std::runtime_error(name + " is not 16-bit mono");
    Clip clip;
    clip.rate = info->sampleRate;
    for (std::size_t i = info->dataOffset; i + 1 < info->dataOffset + info->dataSize; i += 2)
        clip.samples.push_back(static_cast<std::int16_t>((*bytes)[i] | (*bytes)[i + 1] << 8) / 32768.0);
    return clip;
}

soundgen::Loudness MeasureClip(const std::string& name) {
    const Clip clip = ReadClip(name);
    return soundgen::Measure(clip.samples, clip.rate);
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
    EXPECT_LE(loudest - quietest, 1.5) << "effects differ in loudness on a phone speaker";
    EXPECT_GE(quietest, music.speaker + 10) << "the music covers the effects on a phone speaker";
}

// The music is heard for as long as a picture takes: it plays a minute and more before it comes
// round again, no stretch of it is a copy of another, and its energy lies where a phone speaker
// plays (a bass the speaker cannot play is lost on it, and the music with it).
TEST(SoundLevels, TheMusicGoesAMinuteBeforeItRepeatsWhereAPhoneSpeakerPlaysIt) {
    const Clip music = ReadClip("background_loop.wav");
    ASSERT_GT(music.rate, 0);
    EXPECT_GE(music.samples.size() / music.rate, 60.0);
    const soundgen::Loudness l = soundgen::Measure(music.samples, music.rate);
    EXPECT_LT(l.bassShare, 0.3) << "most of the music lies under 300 Hz";
    EXPECT_LT(l.lufs - l.speaker, 4.0) << "a phone speaker loses much of the music";
    // Eight-second stretches, two bars at a time: none alike to another.
    const std::size_t span = static_cast<std::size_t>(8 * music.rate);
    const std::size_t spans = music.samples.size() / span;
    for (std::size_t a = 0; a < spans; ++a)
        for (std::size_t b = a + 1; b < spans; ++b) {
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < span; ++i) {
                const double x = music.samples[a * span + i], y = music.samples[b * span + i];
                ab += x * y, aa += x * x, bb += y * y;
            }
            EXPECT_LT(ab / std::sqrt(aa * bb + 1e-12), 0.9) << "seconds " << 8 * a << " and " << 8 * b << " sound the same";
        }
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
