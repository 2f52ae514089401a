/*
 * Plays clips on SDL2_mixer channels and names each running sound by a voice id. A play finds or
 * decodes the clip's chunk in the cache, lets the mixer pick a free channel and writes a new id
 * into that channel's slot of channelVoice_. Stopping, changing gain and asking whether a voice
 * plays go back from id to channel through the same table, so an id whose slot was overwritten by
 * a later sound is simply not found.
 */
#include "platform/sdl/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

namespace platform {

namespace {

// Without a sound server or sound card, opening the device only fills the terminal with the
// sound library's complaints; there is nothing to find.
bool MachineMayHaveAudio() {
    // Either variable means an output was chosen on purpose, so the file checks below are skipped.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path r(run);
        if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec))
            return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (!MachineMayHaveAudio()) {
        engine::Log::Info("no audio output found; sound is off");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info("no audio output ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Info("no audio output ({}); sound is off", Mix_GetError());
        // No object exists yet whose destructor could do this, so the subsystem started above is
        // stopped here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    std::shared_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    Mix_AllocateChannels(kChannels);
    d->channelVoice_.assign(kChannels, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Channels stop first because they play straight from the chunks freed next.
    Mix_HaltChannel(-1);
    for (auto& [k, d] : chunks_)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::MixVolume(float gain) {
    // The negated test sends NaN to silence too. Past it, 0.5 gives 64, while 2.0 is cut to 1.0
    // and gives 128.
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    auto bytes = clip->bytes();
    Mix_Chunk* chunk = nullptr;
    if (!bytes.empty()) {
        // The stream only points at the clip's bytes; the 1 passed to the loader makes it close
        // the stream, even when decoding fails.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!chunk) engine::Log::Warn("sound '{}' cannot be decoded: {}", clip->name(), Mix_GetError());
    // A clip that does not decode is remembered too, so it is not tried on every play.
    chunks_[clip.get()] = Decoded{clip, chunk};
    return chunk;
}

int SdlAudioDevice::ChannelOf(engine::VoiceId voice) const {
    // 0 marks an empty slot, so without this test it would match the first unused channel.
    if (voice == 0) return -1;
    for (int c = 0; c < static_cast<int>(channelVoice_.size()); ++c)
        if (channelVoice_[static_cast<std::size_t>(c)] == voice) return c;
    return -1;
}

engine::VoiceId SdlAudioDevice::Play(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float gain) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the newest sound gives way, as a short click would anyway.
        engine::Log::Info("no free sound channel for '{}'", clip->name());
        return 0;
    }
    // A channel keeps the volume of its previous sound, so each play sets it anew.
    Mix_Volume(channel, MixVolume(gain));
    engine::VoiceId id = next_++;
    // 0 means no voice, so the counter skips it on wrapping round.
    if (next_ == 0) next_ = 1;
    if (channel >= static_cast<int>(channelVoice_.size())) channelVoice_.resize(static_cast<std::size_t>(channel) + 1, 0);
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudioDevice::Stop(engine::VoiceId voice) {
    int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channelVoice_[static_cast<std::size_t>(c)] = 0;
}

void SdlAudioDevice::SetGain(engine::VoiceId voice, float gain) {
    int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(gain));
}

bool SdlAudioDevice::IsPlaying(engine::VoiceId voice) const {
    int c = ChannelOf(voice);
    // A sound that ended by itself leaves its id in the slot, so the mixer must be asked as well.
    return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace platform
