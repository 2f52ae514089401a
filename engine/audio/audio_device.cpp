/*
 * Holds the process-wide sound device and implements the silent one used when none is installed.
 * Play hands out ids that key a map of voices; the other calls look voices up there and do nothing
 * for an id that has gone. Time moves on only through Advance.
 */
#include "engine/audio/audio_device.hpp"

#include <cmath>

#include "engine/audio/audio_clip.hpp"

namespace engine {

namespace {

std::shared_ptr<AudioDevice>& Installed() {
    static std::shared_ptr<AudioDevice> device;
    return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() {
    if (auto& d = Installed()) return *d;
    static SilentAudioDevice fallback;
    return fallback;
}

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) { Installed() = std::move(device); }

VoiceId SilentAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
    if (!clip) return 0;
    VoiceId id = next_++;
    // Id 0 means no voice, so the counter skips it when it wraps.
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{clip, loop, gain, 0.0};
    ++playCount_;
    return id;
}

void SilentAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioDevice::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

void SilentAudioDevice::Advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.position += seconds;
        const double length = v.clip->length();
        // A length of 0 is unknown, and such a voice runs until stopped. A looping 1-second clip
        // at position 2.5 goes back to 0.5.
        if (length > 0 && v.position >= length) {
            if (!v.loop) {
                it = voices_.erase(it);
                continue;
            }
            v.position = std::fmod(v.position, length);
        }
        ++it;
    }
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
