#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioFormat { Unknown, Wav, Ogg };

// What the header of a WAV file says, checked against the bytes actually present.
struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    std::size_t dataOffset = 0;  // where the samples start in the file
    std::size_t dataSize = 0;    // bytes of whole frames present, even if the header claims more
    std::uint64_t frames = 0;
    double lengthSeconds = 0.0;
};

// Looks at the signature only.
AudioFormat DetectAudioFormat(std::span<const std::uint8_t> bytes);
// PCM (8, 16, 24, 32 bit) and 32/64-bit float WAV. nullopt with a reason for anything else.
std::optional<WavInfo> ParseWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// An encoded sound held in memory. The platform decodes it for playback; the clip only knows
// what the header tells (rate, channels, length), which for Ogg comes from the Vorbis or Opus
// header and the last page and is zero when neither is found.
class AudioClip {
public:
    // nullptr when the bytes are neither WAV nor Ogg, or the WAV header is damaged.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                                std::string* error = nullptr);

    const std::string& name() const { return name_; }
    AudioFormat format() const { return format_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::uint64_t samples() const { return samples_; }  // frames per channel
    float length() const { return length_; }            // seconds
    // Filled for WAV clips only.
    const std::optional<WavInfo>& wavInfo() const { return wav_; }

private:
    std::string name_;
    AudioFormat format_ = AudioFormat::Unknown;
    std::vector<std::uint8_t> bytes_;
    int frequency_ = 0;
    int channels_ = 0;
    std::uint64_t samples_ = 0;
    float length_ = 0.0f;
    std::optional<WavInfo> wav_;
};

}  // namespace engine
