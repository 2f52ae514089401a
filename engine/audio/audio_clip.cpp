/*
 * Recognises WAV and Ogg data by signature and reads rate, channel count and length from the
 * headers without decoding samples. FromBytes chooses the path: damage found by ParseWav fails the
 * whole load, while ParseOgg returns zeros for what it cannot find and the clip still loads.
 * Numbers are put together byte by byte, low byte first, so host byte order and alignment do not
 * matter. The number readers check no bounds; their callers compare sizes first.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would land in the sign bit. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

bool Starts(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    std::size_t n = std::strlen(tag);
    // The size test comes first, so memcmp is not reached when the tag would run past the end.
    return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<WavInfo> Fail(std::string* error, const char* why) {
    if (error) *error = std::string("damaged WAV: ") + why;
    return std::nullopt;
}

struct OggInfo {
    int rate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
};

// Rate and channels from the first packet, length from the granule position of the last page.
OggInfo ParseOgg(std::span<const std::uint8_t> b) {
    OggInfo info;
    if (b.size() < 27) return info;
    std::size_t segments = b[26];
    // An Ogg page header has 27 fixed bytes, the last of which counts the one-byte segment entries
    // that follow. With one segment the first packet starts at 28.
    std::size_t packet = 27 + segments;
    std::uint64_t preSkip = 0;
    if (Starts(b, packet, "\x01vorbis") && b.size() >= packet + 16) {
        info.channels = b[packet + 11];
        info.rate = static_cast<int>(U32(b.data() + packet + 12));
    } else if (Starts(b, packet, "OpusHead") && b.size() >= packet + 12) {
        info.channels = b[packet + 9];
        // Opus granules include these leading samples that the decoder drops, so they come off the
        // total below.
        preSkip = U16(b.data() + packet + 10);
        info.rate = 48000;  // Opus granules always count 48 kHz samples
    }
    // A stored rate above 0x7FFFFFFF turned negative in the cast and is rejected here along with
    // zero.
    if (info.rate <= 0 || info.channels <= 0) return {};
    // Searches backwards from the last offset where a whole page header fits. For 100 bytes the
    // first offset tried is 73, and 73 + 27 = 100.
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (b[at] != 'O' || !Starts(b, at, "OggS")) continue;
        std::uint64_t granule = U64(b.data() + at + 6);
        // All ones marks a page on which no packet ends, so an earlier page must supply the
        // length.
        if (granule == ~std::uint64_t{0}) continue;
        // Granule 48312 with a pre-skip of 312 gives 48000 frames. A granule below the pre-skip
        // gives 0 instead of wrapping around.
        info.frames = granule > preSkip ? granule - preSkip : 0;
        break;
    }
    return info;
}

}  // namespace

AudioFormat DetectAudioFormat(std::span<const std::uint8_t> bytes) {
    if (Starts(bytes, 0, "RIFF") && Starts(bytes, 8, "WAVE")) return AudioFormat::Wav;
    if (Starts(bytes, 0, "OggS")) return AudioFormat::Ogg;
    return AudioFormat::Unknown;
}

std::optional<WavInfo> ParseWav(std::span<const std::uint8_t> b, std::string* error) {
    if (DetectAudioFormat(b) != AudioFormat::Wav) return Fail(error, "no RIFF/WAVE header");
    WavInfo info;
    bool haveFormat = false;
    int blockAlign = 0;
    // Chunks start after "RIFF", a four-byte size and "WAVE". That size is not consulted; the walk
    // is bounded by the bytes present.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        std::uint64_t size = U32(chunk + 4);
        std::size_t body = at + 8;
        std::size_t present = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || present < 16) return Fail(error, "format chunk is too short");
            const std::uint8_t* f = b.data() + body;
            unsigned tag = U16(f);
            info.channels = U16(f + 2);
            // Capped so the cast cannot go negative; a capped rate still fails the range check
            // below.
            info.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), 0x7FFFFFFF));
            blockAlign = U16(f + 12);
            info.bitsPerSample = U16(f + 14);
            if (tag == 0xFFFE) {
                // The real encoding sits in the first two bytes of the sub-format GUID.
                if (size < 40 || present < 40) return Fail(error, "extensible format chunk is too short");
                tag = U16(f + 24);
            }
            if (tag != 1 && tag != 3) return Fail(error, "encoding is neither PCM nor float");
            info.isFloat = tag == 3;
            bool bitsOk = info.isFloat ? (info.bitsPerSample == 32 || info.bitsPerSample == 64)
                                       : (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                          info.bitsPerSample == 24 || info.bitsPerSample == 32);
            if (!bitsOk) return Fail(error, "unsupported sample size");
            if (info.channels < 1 || info.channels > 32) return Fail(error, "bad channel count");
            if (info.sampleRate < 1000 || info.sampleRate > 768000) return Fail(error, "bad sample rate");
            // Stereo 16-bit must give 2 * 16 / 8 = 4. With the checks above, this also ensures
            // blockAlign is at least 1, so the divisions in the data branch cannot be by zero.
            if (blockAlign != info.channels * info.bitsPerSample / 8) return Fail(error, "bad block size");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "samples come before the format chunk");
            // A truncated file, or a streaming writer's placeholder size: count what is there.
            std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, present));
            info.dataOffset = body;
            // Drops a partial frame at the end: 10 bytes in blocks of 4 become 8 bytes, or 2
            // frames.
            info.dataSize = bytes - bytes % static_cast<std::size_t>(blockAlign);
            info.frames = info.dataSize / static_cast<std::size_t>(blockAlign);
            info.lengthSeconds = static_cast<double>(info.frames) / info.sampleRate;
            return info;
        }
        if (size > present) break;
        // Chunks are padded to an even length, so a size of 5 takes up 6 bytes.
        at = body + static_cast<std::size_t>(size) + (size & 1);
    }
    return Fail(error, haveFormat ? "no sample data" : "no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes, std::string* error) {
    auto clip = std::make_shared<AudioClip>();
    clip->format_ = DetectAudioFormat(bytes);
    switch (clip->format_) {
        case AudioFormat::Wav: {
            auto info = ParseWav(bytes, error);
            if (!info) return nullptr;
            clip->frequency_ = info->sampleRate;
            clip->channels_ = info->channels;
            clip->samples_ = info->frames;
            clip->length_ = static_cast<float>(info->lengthSeconds);
            clip->wav_ = info;
            break;
        }
        case AudioFormat::Ogg: {
            OggInfo info = ParseOgg(bytes);
            clip->frequency_ = info.rate;
            clip->channels_ = info.channels;
            clip->samples_ = info.frames;
            clip->length_ = info.rate > 0 ? static_cast<float>(static_cast<double>(info.frames) / info.rate) : 0.0f;
            break;
        }
        case AudioFormat::Unknown:
            if (error) *error = "sound data is neither WAV nor Ogg";
            return nullptr;
    }
    clip->name_ = std::move(name);
    // Moved only after parsing has read the bytes. WavInfo holds offsets, not pointers, so it
    // stays valid.
    clip->bytes_ = std::move(bytes);
    return clip;
}

}  // namespace engine
