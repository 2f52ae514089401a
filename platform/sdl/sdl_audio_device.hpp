#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"

struct Mix_Chunk;

namespace platform {

// Sound on the machine's audio output through SDL2_mixer: every voice is a mixer channel, its
// gain the channel volume. Gains above 1 (positive decibels) play at full volume; the mixer
// cannot amplify.
class SdlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Null, with a line in the log and no dialog, when there is no audio output (a build
    // machine, SDL_AUDIODRIVER set to something unusable): the caller keeps the silent device.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    engine::VoiceId Play(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float gain) override;
    void Stop(engine::VoiceId voice) override;
    void SetGain(engine::VoiceId voice, float gain) override;
    bool IsPlaying(engine::VoiceId voice) const override;

    // Mixer volume (0..128) for a linear gain.
    static int MixVolume(float gain);

private:
    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip);
    int ChannelOf(engine::VoiceId voice) const;

    struct Decoded {
        std::shared_ptr<const engine::AudioClip> clip;  // kept so the address is not reused
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const engine::AudioClip*, Decoded> chunks_;
    std::vector<engine::VoiceId> channelVoice_;
    engine::VoiceId next_ = 1;
};

}  // namespace platform
