/*
 * Feeds hand-built WAV and Ogg bytes to AudioClip::FromBytes and checks the format, rate, channels
 * and length it reports, or the error it gives. WAV files come from a WavSpec whose defaults are
 * valid, so each case names only what it changes. Ogg files are put together page by page. Nothing
 * is played and no file is read.
 */
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::AudioClip;
using engine::AudioFormat;

void Put(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + std::strlen(tag)); }
// Appends the n lowest bytes of v, least significant first; higher bytes are dropped.
void Le(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Describes one WAV file, including ways to damage it. The defaults give a valid mono file of 2205
// frames at 22050 Hz, which is 0.1 s.
struct WavSpec {
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    std::uint32_t frames = 2205;
    bool extraChunkFirst = false;
    bool dataBeforeFormat = false;
    std::int64_t claimedDataSize = -1;  // header's data size; -1 = the real one
    std::size_t cutBytes = 0;           // bytes dropped from the end
};

Bytes MakeWav(const WavSpec& s) {
    // Bytes per frame. The division truncates, so 12-bit mono gives 1, and zero channels give 0
    // and therefore no sample bytes.
    const unsigned block = s.channels * s.bits / 8;
    Bytes fmt;
    Put(fmt, "fmt ");
    Le(fmt, 16, 4);
    Le(fmt, s.tag, 2);
    Le(fmt, s.channels, 2);
    Le(fmt, s.rate, 4);
    Le(fmt, s.rate * block, 4);
    Le(fmt, block, 2);
    Le(fmt, s.bits, 2);
    Bytes data;
    Put(data, "data");
    const std::uint64_t size = std::uint64_t{s.frames} * block;
    // Only the header's number follows the claim; the samples appended below keep their real size.
    Le(data, s.claimedDataSize < 0 ? size : static_cast<std::uint64_t>(s.claimedDataSize), 4);
    data.resize(data.size() + size, 0);

    Bytes b;
    Put(b, "RIFF");
    Le(b, 0, 4);  // players ignore it; so does the parser
    Put(b, "WAVE");
    if (s.extraChunkFirst) {
        Put(b, "LIST");
        Le(b, 3, 4);
        // The chunk size says 3, but RIFF pads chunks to an even length. A reader that skipped
        // only 3 bytes would look for the next chunk one byte too early.
        b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
    }
    if (s.dataBeforeFormat) {
        b.insert(b.end(), data.begin(), data.end());
        b.insert(b.end(), fmt.begin(), fmt.end());
    } else {
        b.insert(b.end(), fmt.begin(), fmt.end());
        b.insert(b.end(), data.begin(), data.end());
    }
    // The min keeps the unsigned subtraction from wrapping when more bytes are cut than exist.
    b.resize(b.size() - std::min(s.cutBytes, b.size()));
    return b;
}

TEST(AudioClip, ReadsWavHeaders) {
    struct Case {
        const char* label;
        WavSpec spec;
        int rate, channels;
        std::uint64_t frames;
    };
    // The truncated case has 100 frames of 2 bytes; losing 3 bytes leaves 197, which holds 98
    // whole frames. The placeholder case claims 0xFFFFFFFF bytes, yet only the 10 frames present
    // may count.
    const Case cases[] = {
        {"mono 16 bit", {}, 22050, 1, 2205},
        {"stereo float after another chunk", {.tag = 3, .channels = 2, .rate = 48000, .bits = 32, .frames = 4800, .extraChunkFirst = true},
         48000, 2, 4800},
        {"truncated file counts whole frames present", {.frames = 100, .cutBytes = 3}, 22050, 1, 98},
        {"streaming placeholder size", {.frames = 10, .claimedDataSize = 0xFFFFFFFF}, 22050, 1, 10},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::FromBytes("click", MakeWav(c.spec), &error);
        ASSERT_TRUE(clip) << c.label << ": " << error;
        EXPECT_EQ(clip->format(), AudioFormat::Wav) << c.label;
        EXPECT_EQ(clip->frequency(), c.rate) << c.label;
        EXPECT_EQ(clip->channels(), c.channels) << c.label;
        EXPECT_EQ(clip->samples(), c.frames) << c.label;
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate) << c.label;
        EXPECT_EQ(clip->name(), "click");
    }
}

TEST(AudioClip, RefusesDamagedOrUnknownSound) {
    struct Case {
        const char* label;
        Bytes bytes;
    };
    // With no frames the file is 44 bytes long. Cutting 32 leaves the 12-byte RIFF header, and
    // cutting 16 leaves 28, which ends halfway through the 16-byte format body.
    const Case cases[] = {
        {"empty", {}},
        {"not a sound", Bytes{'I', 'D', '3', 4, 0, 0}},
        {"header only", MakeWav({.frames = 0, .cutBytes = 44 - 12})},
        {"format chunk cut", MakeWav({.frames = 0, .cutBytes = 8 + 8})},
        {"samples before format", MakeWav({.dataBeforeFormat = true})},
        {"compressed encoding", MakeWav({.tag = 2})},
        {"no channels", MakeWav({.channels = 0})},
        {"odd sample size", MakeWav({.bits = 12})},
        {"zero rate", MakeWav({.rate = 0})},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromBytes("x", c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

// One Ogg page holding one packet.
void OggPage(Bytes& b, std::uint64_t granule, const Bytes& packet) {
    Put(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Le(b, granule, 8);
    Le(b, 1, 4);  // stream
    Le(b, 0, 4);  // sequence
    Le(b, 0, 4);  // checksum, not checked here
    b.push_back(1);
    // The single entry of the segment table. A value below 255 marks the end of the packet, so
    // packets passed here must be shorter than 255 bytes.
    b.push_back(static_cast<std::uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

TEST(AudioClip, ReadsRateAndLengthOfOggVorbis) {
    Bytes id;
    Put(id, "\x01vorbis");
    Le(id, 0, 4);
    id.push_back(2);
    Le(id, 44100, 4);
    // A Vorbis identification header is 30 bytes long; the fields after the sample rate stay zero.
    id.resize(30, 0);
    Bytes ogg;
    OggPage(ogg, 0, id);
    // The granule position counts samples up to this page: 88200 at 44100 Hz is 2 s.
    OggPage(ogg, 88200, Bytes(20, 0));
    // All bits set means no position, so the length has to come from the page before, although
    // this one is last.
    OggPage(ogg, ~std::uint64_t{0}, Bytes(5, 0));  // a page where no packet ends

    auto clip = AudioClip::FromBytes("music", ogg);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioFormat::Ogg);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->bytes().size(), ogg.size());

    // An Ogg stream of some other codec is still a clip, only without known length.
    Bytes other;
    OggPage(other, 0, Bytes(10, 'x'));
    auto unknown = AudioClip::FromBytes("other", other);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->frequency(), 0);
    EXPECT_EQ(unknown->length(), 0.0f);
}

}  // namespace
