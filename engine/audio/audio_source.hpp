#pragma once

#include <memory>

#include "engine/audio/audio_device.hpp"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays one clip at a time on the current AudioDevice, scaled by its own volume and by the
// volume of the mixer group it is routed to.
class AudioSource {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip, bool loop = false);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip takes effect on the next Play().
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);

    const std::shared_ptr<AudioMixerGroup>& outputGroup() const { return group_; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);

    // Starts the clip from the beginning, cutting off what this source was playing. Without a
    // clip it only stops.
    void Play();
    void Stop();
    bool isPlaying() const;

    // Own volume times the group's: what the device is told.
    float effectiveGain() const;
    VoiceId voice() const { return voice_; }

private:
    friend class AudioMixerGroup;
    void ApplyGain();

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
};

}  // namespace engine
