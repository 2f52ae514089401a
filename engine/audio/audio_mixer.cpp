/*
 * Turns decibel settings into linear gains and passes them on to playing sources. SetFloat finds
 * the group that exposes the parameter, and the group stores the clamped value and has its sources
 * reapply their gain, so running voices change at once.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_source.hpp"

namespace engine {

float AudioMixer::DbToGain(float db) {
    if (db <= kMinDb) return 0.0f;
    // Dividing by 20 gives an amplitude ratio: 0 dB is 1, -20 dB is 0.1 and 20 dB is 10.
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixerGroup::gain() const { return AudioMixer::DbToGain(volumeDb_); }

void AudioMixerGroup::SetVolumeDb(float db) {
    volumeDb_ = std::clamp(db, AudioMixer::kMinDb, AudioMixer::kMaxDb);
    for (AudioSource* s : sources_) s->ApplyGain();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string exposedParameter) {
    for (const auto& g : groups_) {
        if (g->name() == name) throw std::invalid_argument("audio mixer: second group named \"" + name + "\"");
        if (!exposedParameter.empty() && g->parameter() == exposedParameter)
            throw std::invalid_argument("audio mixer: parameter \"" + exposedParameter + "\" exposed twice");
    }
    // The constructor is private, so make_shared could not call it.
    groups_.push_back(std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(exposedParameter))));
    return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
    // An empty name would match the first group that exposes nothing, and clamping would let NaN
    // through.
    if (parameter.empty() || std::isnan(valueDb)) return false;
    for (const auto& g : groups_) {
        if (g->parameter() == parameter) {
            g->SetVolumeDb(valueDb);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& valueDb) const {
    if (parameter.empty()) return false;
    for (const auto& g : groups_) {
        if (g->parameter() == parameter) {
            valueDb = g->volumeDb();
            return true;
        }
    }
    return false;
}

}  // namespace engine
