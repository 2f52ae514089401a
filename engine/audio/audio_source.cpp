/*
 * Plays a clip as one device voice and keeps the voice's gain in step with the source's volume and
 * mixer group. The group holds a raw pointer back to the source, so rerouting and destruction must
 * take it off that list.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace engine {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip, bool loop_) : loop(loop_), clip_(std::move(clip)) {}

AudioSource::~AudioSource() {
    Stop();
    SetOutputGroup(nullptr);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    if (group_ == group) return;
    // Done before group_ is replaced, since this may be the group's last owner.
    if (group_) std::erase(group_->sources_, this);
    group_ = std::move(group);
    if (group_) group_->sources_.push_back(this);
    ApplyGain();
}

void AudioSource::Play() {
    Stop();
    if (clip_) voice_ = AudioDevice::Current().Play(clip_, loop, effectiveGain());
}

void AudioSource::Stop() {
    if (voice_ != 0) AudioDevice::Current().Stop(voice_);
    voice_ = 0;
}

// A one-shot voice can end on the device while voice_ still holds its id.
bool AudioSource::isPlaying() const { return voice_ != 0 && AudioDevice::Current().IsPlaying(voice_); }

float AudioSource::effectiveGain() const { return volume_ * (group_ ? group_->gain() : 1.0f); }

void AudioSource::ApplyGain() {
    if (voice_ != 0) AudioDevice::Current().SetGain(voice_, effectiveGain());
}

}  // namespace engine
