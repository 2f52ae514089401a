#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/part_registry.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

// A value drawn evenly between min and max for each particle.
struct RandomRange {
    float min = 0.0f;
    float max = 0.0f;
    RandomRange() = default;
    RandomRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a range
    RandomRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ColorKey {
    float time = 0.0f;  // 0..1 of a particle's life
    Color color;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    float size = 0.1f;
    Color startColor = Color::white();
    Color color = Color::white();
};

// How an effect looks and moves; the fields of ParticleEffect.
struct ParticleSettings {
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;     // seconds per cycle
    float startDelay = 0.0f;
    RandomRange startLifetime{1.0f};
    RandomRange startSpeed{2.0f};
    RandomRange startSize{0.1f};
    Color startColor = Color::white();
    // Multiplies startColor over each particle's life; empty keeps it constant.
    std::vector<ColorKey> colorOverLifetime;
    float endSizeFactor = 1.0f;  // size at the end of life relative to the start, linear
    float gravity = 0.0f;        // world units per second squared, pulling towards -y
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    // Emission: from a disc of `radius` around the node, moving along `direction` turned by up to
    // half of `spreadAngle` degrees either way in the x-y plane (360 sends them every way).
    float radius = 0.0f;
    Vector3 direction{0, 1, 0};
    float spreadAngle = 30.0f;
    std::uint32_t randomSeed = 1;  // the same seed gives the same particles on every Play
    bool useUnscaledTime = false;

    // Drawing.
    std::shared_ptr<Texture2D> texture;  // null: plain squares
    int sortingOrder = 0;
    int layer = 0;
};

// A particle effect simulated on the frame clock while its node shows; hiding the node clears it. Particles live in world space: moving the node
// moves where new ones start, not those already flying. The platform renderer draws
// particles() as squares of `size` centered on `position`, tinted with `color`.
class ParticleEffect : public BehaviourT<ParticleEffect>, public ParticleSettings {
public:
    ParticleEffect() { Register(); }
    ParticleEffect(const ParticleEffect& other);
    ~ParticleEffect() override;

    // Starts from the beginning of a cycle (particles already out keep flying).
    void Play();
    // Stops emitting; live particles finish their life unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles at once (up to maxParticles), even when not playing.
    void Emit(int count);
    // Advances the effect by dt seconds; Update calls it with the frame's delta time.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    float time() const { return time_; }
    // The world rectangle every live particle lies in (empty when none).
    Rect bounds() const;

    static const PartRegistry<ParticleEffect>& all();
    // Play reserves room for at most this many particles up front; more still work, growing as needed.
    static constexpr int kMaxReserve = 100000;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    template <class>
    friend class PartRegistry;
    void Register();
    void Spawn(int count);
    float Random01();
    float Pick(const RandomRange& r) { return r.min + (r.max - r.min) * Random01(); }
    Color ColorAt(float t) const;

    std::vector<Particle> particles_;
    float time_ = 0.0f;  // seconds into the current cycle; negative during the start delay
    float emitCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
    std::uint64_t rng_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
    bool playedOnAwake_ = false;
    RegistrySlot registrySlot_;
};

}  // namespace engine
