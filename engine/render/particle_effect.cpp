/*
 * Simulates particle effects on the CPU and keeps a registry of the live ones. Play resets the
 * clock, the random state and the emission carry; from then on Simulate, driven by Update, first
 * ages and moves the existing particles and then walks the elapsed time through delay and cycles,
 * calling Spawn for bursts and steady emission. Stop only ends emission, and Simulate clears the
 * playing flag once the last particle has died.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
PartRegistry<ParticleEffect>& Effects() {
    static PartRegistry<ParticleEffect> r;
    return r;
}
}  // namespace

// Only the settings are carried over: the copy starts with no particles, not playing, and with its
// own registry slot, so it can still play on awake.
ParticleEffect::ParticleEffect(const ParticleEffect& other) : BehaviourT<ParticleEffect>(other), ParticleSettings(other) {
    Register();
}

ParticleEffect::~ParticleEffect() { Effects().Remove(this); }

void ParticleEffect::Register() {
    Effects().Add(this);
    rng_ = randomSeed;
}

const PartRegistry<ParticleEffect>& ParticleEffect::all() { return Effects(); }

void ParticleEffect::OnEnable() {
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void ParticleEffect::OnDisable() {
    // Hiding an effect ends it; showing it again starts it afresh when it plays on its own.
    Stop(true);
    playedOnAwake_ = false;
}

void ParticleEffect::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleEffect::Play() {
    // Reserved once here so emitting never allocates while the effect runs.
    const std::size_t want = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxReserve));
    // Capacity is only ever raised here, so replaying an effect reuses the memory it already has.
    if (particles_.capacity() < want) particles_.reserve(want);
    rng_ = randomSeed;
    // A negative clock counts the delay down: a startDelay of 0.5 starts at -0.5, and emission
    // begins on reaching 0.
    time_ = -std::max(0.0f, startDelay);
    emitCarry_ = 0.0f;
    playing_ = true;
    emitting_ = true;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    // With particles still out, playing_ stays set until Simulate sees the last one die.
    if (particles_.empty()) playing_ = false;
}

void ParticleEffect::Clear() {
    particles_.clear();
    if (!emitting_) playing_ = false;
}

void ParticleEffect::Emit(int count) { Spawn(count); }

float ParticleEffect::Random01() {
    // splitmix64: the same sequence on every platform, unlike the standard distributions.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void ParticleEffect::Spawn(int count) {
    if (count <= 0) return;
    Vector3 origin;
    // Angles are measured from +x. The default direction (0, 1) gives 90 degrees, so a spread of
    // 30 yields 75 to 105 before the node's z rotation is added.
    float baseAngle = std::atan2(direction.y, direction.x);
    if (node()) {
        origin = node()->position();
        baseAngle += node()->eulerAngles().z * Mathf::Deg2Rad;
    }
    const float dirLen = Vector2(direction.x, direction.y).Magnitude();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Each particle takes six random draws in a fixed order: angle, speed, disc radius, disc
        // angle, lifetime, size. Reordering, adding or skipping a draw changes what an existing
        // seed produces.
        float a = baseAngle + (Random01() - 0.5f) * spreadAngle * Mathf::Deg2Rad;
        float speed = Pick(startSpeed);
        p.velocity = dirLen > 0.0f ? Vector3{std::cos(a) * speed, std::sin(a) * speed, 0} : Vector3{0, 0, speed};
        // The square root spreads points evenly over the disc's area; a plain random radius would
        // crowd them at the centre.
        float r = radius * std::sqrt(Random01()), ra = Random01() * 2.0f * Mathf::PI;
        p.position = origin + Vector3{std::cos(ra) * r, std::sin(ra) * r, 0};
        // The lower bound keeps the age / lifetime division in Simulate away from zero.
        p.lifetime = std::max(1e-4f, Pick(startLifetime));
        p.startSize = p.size = Pick(startSize);
        p.startColor = startColor;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// Keys must be in ascending time, since the first key at or after t closes the segment. With keys
// at 0.2 and 0.6, t = 0.3 blends a quarter of the way; outside the keys the end colours hold.
Color ParticleEffect::ColorAt(float t) const {
    if (colorOverLifetime.empty()) return Color::white();
    const auto& k = colorOverLifetime;
    if (t <= k.front().time) return k.front().color;
    for (std::size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float f = span > 0.0f ? (t - k[i - 1].time) / span : 1.0f;
            const Color& a = k[i - 1].color;
            const Color& b = k[i].color;
            return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
        }
    return k.back().color;
}

void ParticleEffect::Simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and move what is out, keeping the order (drawing order stays stable).
    std::size_t w = 0;
    for (std::size_t r = 0; r < particles_.size(); ++r) {
        Particle p = particles_[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        Color m = ColorAt(t);
        p.color = {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
        p.size = p.startSize * (1.0f + (endSizeFactor - 1.0f) * t);
        particles_[w++] = p;
    }
    particles_.resize(w);

    // A long step is split at the end of the delay and at each cycle's end. A looping one-second
    // effect at time 0 given 2.5 seconds runs passes of 1, 1 and 0.5.
    float remaining = dt;
    while (emitting_ && remaining > 0.0f) {
        if (time_ < 0.0f) {
            float step = std::min(remaining, -time_);
            time_ += step;
            remaining -= step;
            continue;
        }
        if (!(duration > 0.0f)) {
            // A zero-length cycle fires its bursts once and ends, looping or not.
            for (const auto& b : bursts) Spawn(b.count);
            emitting_ = false;
            break;
        }
        float step = std::min(remaining, duration - time_);
        float t0 = time_, t1 = time_ + step;
        // The step is compared as well as t1 because t0 + (duration - t0) can round to just under
        // duration.
        bool cycleEnds = step >= duration - t0 || t1 >= duration;
        for (const auto& b : bursts)
            if (b.time >= t0 && (b.time < t1 || (cycleEnds && !looping && b.time <= duration))) Spawn(b.count);
        // The fraction carries over between steps: at 10 per second, a step of 0.25 makes 2.5,
        // emits 2 and keeps 0.5, and the next such step emits 3.
        emitCarry_ += rateOverTime * step;
        int n = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(n);
        Spawn(n);
        time_ = t1;
        remaining -= step;
        if (cycleEnds) {
            if (looping) {
                time_ = 0.0f;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Rect ParticleEffect::bounds() const {
    if (particles_.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : particles_) {
        float h = p.size * 0.5f;
        x0 = std::min(x0, p.position.x - h);
        y0 = std::min(y0, p.position.y - h);
        x1 = std::max(x1, p.position.x + h);
        y1 = std::max(y1, p.position.y + h);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
