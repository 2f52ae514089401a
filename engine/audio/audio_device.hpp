#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class AudioClip;

// A playing instance of a clip on the device; 0 means none.
using VoiceId = std::uint32_t;

// What the engine needs from the machine's sound output. The platform implements it (SDL mixing
// on the desktop); headless runs and tests use SilentAudioDevice. All calls come from the
// interface thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts `clip` from its beginning at a linear `gain` (0 silent, 1 as recorded). Returns 0
    // when the clip cannot be played; that is not an error for the caller.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) = 0;
    // Unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // The device every AudioSource plays on. Until Install() it is a process-wide silent device.
    static AudioDevice& Current();
    // Passing nullptr goes back to the silent device.
    static void Install(std::shared_ptr<AudioDevice> device);
};

// Plays nothing but keeps the book of what would be heard: which voices run, at what gain, and,
// when the owner advances it, when a one-shot clip ends. Used headless and in tests.
class SilentAudioDevice final : public AudioDevice {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float gain = 1.0f;
        double position = 0.0;  // seconds since it started, as advanced
    };

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    bool IsPlaying(VoiceId voice) const override;

    // Moves every voice on by `seconds`; a one-shot voice whose clip has a known length ends
    // when it reaches it. A looping voice wraps around.
    void Advance(double seconds);

    const Voice* Find(VoiceId voice) const;
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    // How many voices have been started since construction, finished or not.
    std::uint64_t playCount() const { return playCount_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    std::uint64_t playCount_ = 0;
};

}  // namespace engine
