#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;

// One output group of a mixer. Every source routed here is scaled by the group's volume.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    // The exposed parameter that drives this group's volume; empty when none is exposed.
    const std::string& parameter() const { return parameter_; }
    float volumeDb() const { return volumeDb_; }
    float gain() const;

private:
    friend class AudioMixer;
    friend class AudioSource;

    AudioMixerGroup(std::string name, std::string parameter)
        : name_(std::move(name)), parameter_(std::move(parameter)) {}
    void SetVolumeDb(float db);

    std::string name_;
    std::string parameter_;
    float volumeDb_ = 0.0f;
    std::vector<AudioSource*> sources_;
};

// A set of output groups with volume parameters in decibels, set by name. Turning a group down
// never stops its sources: at the floor they go on playing unheard and come back where they are.
class AudioMixer {
public:
    static constexpr float kMinDb = -80.0f;  // treated as silence
    static constexpr float kMaxDb = 20.0f;

    // Adds a group whose volume is the parameter `exposedParameter` (none when empty). A second
    // group of the same name, or a parameter already exposed, is a configuration error.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string exposedParameter = {});
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Sets an exposed parameter, clamped to kMinDb..kMaxDb. False when no group exposes it.
    bool SetFloat(std::string_view parameter, float valueDb);
    // False, leaving `valueDb` alone, when no group exposes the parameter.
    bool GetFloat(std::string_view parameter, float& valueDb) const;

    static float DbToGain(float db);

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
