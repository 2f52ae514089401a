// Synthesises every sound clip of the app as 16-bit mono PCM WAV, so the sounds are our own work.
// The output is deterministic (fixed noise seed): running it again reproduces the committed files.
//
// Usage: soundgen <output folder>      (the app reads them from resources/Sounds/)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/soundgen/loudness.hpp"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0); }

double T(size_t i) { return static_cast<double>(i) / kRate; }

// xorshift32: tiny and seedable, so every run makes the same noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

private:
    uint32_t state_;
};

// Second-order filter after the well-known audio cookbook formulas; coefficients can be changed
// per sample for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double freq, double q) : kind_(kind) { Set(freq, q); }

    void Set(double freq, double q) {
        freq = std::clamp(freq, 20.0, kRate * 0.45);
        const double w = kTwoPi * freq / kRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
        case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
        case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
        case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
    }

    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
double Attack(double t, double seconds) { return t <= 0 ? 0 : std::min(1.0, t / seconds); }

// Adds a bell-like note (a few decaying partials) into `out` starting at `start` seconds.
void AddBell(Buffer& out, double start, double freq, double amp, double tau,
             std::initializer_list<std::pair<double, double>> partials) {
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = T(i - first);
        const double env = Attack(t, 0.003) * Decay(t, tau);
        if (env < 1e-4 && t > 0.01) break;
        double s = 0;
        for (auto [ratio, a] : partials) s += a * std::sin(kTwoPi * freq * ratio * t);
        out[i] += amp * env * s;
    }
}

// Adds a sine whose pitch glides from f0 to f1 over its length.
void AddGlide(Buffer& out, double start, double length, double f0, double f1, double amp,
              const std::function<double(double)>& envelope) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double u = static_cast<double>(k) / count;
        phase += kTwoPi * (f0 + (f1 - f0) * u) / kRate;
        out[first + k] += amp * envelope(T(k)) * std::sin(phase);
    }
}

void Normalize(Buffer& b, double peak) {
    double m = 0;
    for (double s : b) m = std::max(m, std::abs(s));
    if (m > 0)
        for (double& s : b) s *= peak / m;
}

// Short fades at both ends so one-shot clips never start or stop with a click.
void FadeEdges(Buffer& b, double seconds = 0.002) {
    const size_t n = std::min(b.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Sets the clip's loudness (`speaker`: as a phone speaker plays it) to `target` LUFS. Peaks
// that would pass -1 dBFS are rounded off softly instead of clipping.
void Level(Buffer& b, double target, bool speaker) {
    for (int round = 0; round < 4; ++round) {
        const soundgen::Loudness l = soundgen::Measure(b, kRate);
        const double gain = std::pow(10.0, (target - (speaker ? l.speaker : l.lufs)) / 20);
        constexpr double kCeiling = 0.89;
        for (double& s : b) {
            s *= gain;
            if (std::abs(s) > 0.7 * kCeiling) {
                const double over = (std::abs(s) - 0.7 * kCeiling) / (0.3 * kCeiling);
                s = std::copysign(0.7 * kCeiling + 0.3 * kCeiling * std::tanh(over), s);
            }
        }
    }
}

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v & 0xff)); f.put(static_cast<char>(v >> 8)); };
    const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    f.write("data", 4); u32(dataBytes);
    for (double s : b) {
        const double c = std::clamp(s, -1.0, 1.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
    }
    return static_cast<bool>(f);
}

Buffer Click() {
    Buffer b = Silence(0.045);
    Noise n(7);
    Biquad hp(Biquad::Kind::HighPass, 2500, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = 0.8 * std::sin(kTwoPi * 1750 * t) * Decay(t, 0.006) + 0.35 * hp.Process(n.Next()) * Decay(t, 0.0015);
    }
    Normalize(b, 0.6);
    FadeEdges(b, 0.0005);
    return b;
}

Buffer PickColor() {
    Buffer b = Silence(0.14);
    const double len = 0.14;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += kTwoPi * (520 + 880 * std::sqrt(t / len)) / kRate;
        const double env = Attack(t, 0.002) * Decay(t, 0.035);
        b[i] = env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
    Normalize(b, 0.6);
    FadeEdges(b);
    return b;
}

Buffer ColorDone() {
    Buffer b = Silence(0.8);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k)
        AddBell(b, 0.07 * k, notes[k], k == 3 ? 1.0 : 0.8, 0.16 + 0.05 * k, {{1, 1}, {2, 0.35}, {3, 0.12}});
    Normalize(b, 0.65);
    FadeEdges(b);
    return b;
}

Buffer Fireworks() {
    Buffer b = Silence(2.8);
    Noise n(2024);
    // The launch whistle, then three bursts each trailing a crackle of sparks.
    AddGlide(b, 0.0, 0.5, 900, 2600, 0.18, [](double t) { return Attack(t, 0.05) * (1.0 - t / 0.5); });
    struct Burst { double at, gain, tau; };
    const Burst bursts[] = {{0.52, 1.0, 0.28}, {1.15, 0.7, 0.22}, {1.65, 0.55, 0.2}};
    for (const Burst& burst : bursts) {
        Biquad lp(Biquad::Kind::LowPass, 1400, 0.8);
        const size_t first = static_cast<size_t>(burst.at * kRate);
        for (size_t i = first; i < b.size(); ++i) {
            const double t = T(i - first);
            lp.Set(1400 * Decay(t, 0.4) + 150, 0.8);
            b[i] += burst.gain * lp.Process(n.Next()) * Attack(t, 0.004) * Decay(t, burst.tau) * 2.2;
        }
        for (int s = 0; s < 60; ++s) {
            const double at = burst.at + 0.1 + std::pow(n.Uniform(0, 1), 1.6) * 1.0;
            const double gain = burst.gain * 0.35 * n.Uniform(0.3, 1.0) * Decay(at - burst.at, 0.6);
            const size_t first2 = static_cast<size_t>(at * kRate);
            for (size_t i = first2; i < std::min(b.size(), first2 + kRate / 100); ++i)
                b[i] += gain * n.Next() * Decay(T(i - first2), 0.0015);
        }
    }
    Normalize(b, 0.7);
    FadeEdges(b, 0.02);
    return b;
}

// A blast a phone speaker can play: the crack and the body of the explosion sit between 300 Hz
// and 3 kHz; the deep boom under them is only felt on headphones.
Buffer PowerUpBomb() {
    Buffer b = Silence(0.9);
    Noise n(99);
    Biquad lp(Biquad::Kind::LowPass, 900, 0.9);
    Biquad body(Biquad::Kind::BandPass, 700, 0.8);
    Biquad crack(Biquad::Kind::BandPass, 2200, 0.9);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += kTwoPi * (55 + 170 * Decay(t, 0.1)) / kRate;
        lp.Set(900 * Decay(t, 0.2) + 120, 0.9);
        body.Set(350 + 900 * Decay(t, 0.15), 0.8);
        const double x = n.Next();
        const double boom = std::sin(phase) * Attack(t, 0.002) * Decay(t, 0.22);
        const double rumble = lp.Process(x) * Decay(t, 0.16);
        const double mid = 3.2 * body.Process(x) * Attack(t, 0.001) * Decay(t, 0.17);
        const double snap = 2.5 * crack.Process(x) * Decay(t, 0.025);
        b[i] = std::tanh(1.6 * (0.55 * boom + 0.8 * rumble + mid + snap));  // soft clipping gives it punch
    }
    FadeEdges(b, 0.01);
    return b;
}

Buffer PowerUpMagicWand() {
    Buffer b = Silence(1.1);
    Noise n(5);
    const double scale[] = {1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0, 3136.0, 3520.0, 4186.0};
    for (int k = 0; k < 10; ++k) AddBell(b, 0.065 * k, scale[k], 0.5, 0.14, {{1, 1}, {2.76, 0.2}});
    Biquad bp(Biquad::Kind::BandPass, 6500, 2.0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] += 0.25 * bp.Process(n.Next()) * Attack(t, 0.3) * Decay(t - 0.3, 0.25);
    }
    Normalize(b, 0.6);
    FadeEdges(b, 0.01);
    return b;
}

Buffer PowerUpColorSplash() {
    Buffer b = Silence(0.75);
    Noise n(31);
    Biquad bp(Biquad::Kind::BandPass, 3000, 1.2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        bp.Set(600 + 2600 * Decay(t, 0.12), 1.2);
        b[i] = 2.0 * bp.Process(n.Next()) * Attack(t, 0.006) * Decay(t, 0.13);
    }
    for (int k = 0; k < 5; ++k) {
        const double at = 0.08 + 0.09 * k + n.Uniform(0, 0.04);
        const double f0 = n.Uniform(350, 550);
        AddGlide(b, at, 0.05, f0, f0 * 2.6, 0.35 * Decay(at, 0.4),
                 [](double t) { return Attack(t, 0.004) * Decay(t, 0.018); });
    }
    Normalize(b, 0.65);
    FadeEdges(b, 0.01);
    return b;
}

Buffer PowerUpTornado() {
    const double len = 1.4;
    Buffer b = Silence(len);
    Noise n(77);
    Biquad bp(Biquad::Kind::BandPass, 600, 3.0);
    Biquad lp(Biquad::Kind::LowPass, 160, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double u = t / len;
        // The swirl: the wind's resonance circles faster and higher as the spin builds.
        bp.Set(450 + 900 * u + 300 * std::sin(kTwoPi * (2.0 + 4.0 * u) * t), 3.0);
        const double env = std::pow(std::sin(std::numbers::pi * u), 1.3);
        const double x = n.Next();
        b[i] = env * (2.5 * bp.Process(x) + 1.2 * lp.Process(x));
    }
    Normalize(b, 0.65);
    FadeEdges(b, 0.02);
    return b;
}

// About a minute of calm music before it comes round again: 32 bars at 120 beats a minute in
// four sections (a theme, a second theme with a tune over it, the theme again with the tune, and
// a bridge), each with its own chords. Everything sits where a phone speaker plays it: the bass
// is carried by its overtones from 260 Hz up, the pad and the tune lie between 260 Hz and 2 kHz,
// and a soft shaker marks the off-beats higher up. Notes are written modulo the loop's length,
// so tails ring over the seam and the loop repeats without a gap.
Buffer BackgroundLoop() {
    const double beat = 0.5, bar = 4 * beat;
    constexpr int kBars = 32;
    Buffer b = Silence(kBars * bar);
    const size_t total = b.size();
    auto add = [&](double start, double length, double freq, double amp, double attack, double tau,
                   std::initializer_list<std::pair<double, double>> partials) {
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t k = 0; k < count; ++k) {
            const double t = T(k);
            const double release = std::min(1.0, (length - t) / 0.05);
            const double env = Attack(t, attack) * Decay(t, tau) * release;
            double s = 0;
            for (auto [ratio, a] : partials) s += a * std::sin(kTwoPi * freq * ratio * t);
            b[(first + k) % total] += amp * env * s;
        }
    };
    auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
    // Triads by root (MIDI, in the octave from C4) and quality.
    struct Chord {
        int root;
        bool minor;
    };
    constexpr Chord C{60, false}, Dm{62, true}, Em{64, true}, F{65, false}, G{67, false}, Am{69, true};
    const Chord song[kBars] = {C, Am, F, G, C, Am, Dm, G,     // the theme
                               F, G, Em, Am, F, G, C, C,      // the second theme, with the tune
                               C, Em, F, G, Am, F, G, C,      // the theme again, with the tune
                               Am, F, C, G, Dm, Em, F, G};    // the bridge, back to the start
    // The tune's notes: the C major pentatonic from E5 to E6.
    const int scale[] = {76, 79, 81, 84, 86, 88, 91, 93};
    Noise n(4242);
    int step = 3;  // where the tune is on its scale
    for (int c = 0; c < kBars; ++c) {
        const double at = c * bar;
        const Chord ch = song[c];
        const int tones[3] = {ch.root, ch.root + (ch.minor ? 3 : 4), ch.root + 7};
        const int section = c / 8;
        // The pad: the chord, two slightly detuned voices so it breathes.
        for (int note : tones) {
            const int voiced = note > 67 ? note - 12 : note;  // kept between C4 and G4
            add(at, bar + 0.5, hz(voiced) * 0.9985, 0.055, 0.35, 3.0, {{1, 1}, {2, 0.35}, {3, 0.12}});
            add(at, bar + 0.5, hz(voiced) * 1.0015, 0.055, 0.35, 3.0, {{1, 1}, {2, 0.3}, {4, 0.08}});
        }
        // The bass, from C3: its body is in the second and third partials, which a small speaker plays.
        const int bass = ch.root - 12 - (ch.root - 12 > 52 ? 12 : 0);
        const double bassAt[] = {0, 2 * beat, section == 1 ? 3.5 * beat : -1};
        for (double when : bassAt) {
            if (when < 0) continue;
            add(at + when, 0.9, hz(bass), 0.11, 0.008, 0.35, {{1, 0.35}, {2, 1}, {3, 0.55}, {4, 0.25}});
        }
        // Plucked eighths over the chord, in other patterns from section to section.
        static const int patterns[4][8] = {{0, 1, 2, 1, 0, 2, 1, 2}, {0, 2, 1, 2, 0, 2, 1, 0}, {2, 1, 0, 1, 2, 0, 1, 2}, {0, 1, 2, 0, 1, 2, 0, 2}};
        for (int e = 0; e < 8; ++e) {
            if (section == 1 && e % 2 == 1) continue;  // sparser under the tune
            const int note = tones[patterns[section][e]] + 12;
            add(at + e * beat / 2, 0.6, hz(note), e % 2 == 0 ? 0.085 : 0.06, 0.004, 0.22, {{1, 1}, {2, 0.2}, {4, 0.05}});
        }
        // The tune, in the middle sections: a walk over the scale that keeps near the chord.
        if (section == 1 || section == 2) {
            static const double rhythm[2][4] = {{0, 1, 2, 3}, {0, 1.5, 2, 3}};
            for (int k = 0; k < 4; ++k) {
                if ((c + k) % 5 == 4) continue;  // a breath now and then
                step = std::clamp(step + static_cast<int>(n.Uniform(-2.2, 2.2)), 0, 7);
                int note = scale[step];
                // On the strong beats, the nearest chord tone.
                if (k % 2 == 0) {
                    int best = note, bestGap = 99;
                    for (int t : tones)
                        for (int o = 12; o <= 24; o += 12)
                            if (std::abs(t + o - note) < bestGap) bestGap = std::abs(t + o - note), best = t + o;
                    note = best;
                }
                const double length = k == 3 ? 1.2 : 0.8;
                add(at + rhythm[c % 2][k] * beat, length, hz(note), 0.12, 0.01, 0.5, {{1, 1}, {2, 0.12}, {3, 0.18}});
            }
        }
        // A soft shaker on the off-beats, from the second section on.
        if (section >= 1) {
            for (int e = 1; e < 8; e += 2) {
                const size_t first = static_cast<size_t>((at + e * beat / 2) * kRate);
                for (size_t k = 0; k < static_cast<size_t>(0.06 * kRate); ++k)
                    b[(first + k) % total] += 0.03 * n.Next() * Decay(T(k), 0.015);
            }
        }
    }
    // What lies under the speaker's range is only mud on it; the top is kept soft.
    Biquad hp(Biquad::Kind::HighPass, 150, 0.7);
    Biquad lp(Biquad::Kind::LowPass, 6000, 0.7);
    // Run the filters over the loop twice and keep the second pass, so their state is seamless too.
    Buffer out(total);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < total; ++i) out[i] = lp.Process(hp.Process(b[i]));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <output folder>\n";
        return 2;
    }
    const std::string dir = argv[1];
    // Effects all at one loudness as a phone speaker plays them; the music well under them, so
    // every effect stands out over it.
    constexpr double kEffects = -16, kMusic = -33;
    struct Clip {
        const char* name;
        Buffer (*make)();
        double target;
    };
    const Clip clips[] = {
        {"click.wav", Click, kEffects},
        {"background_loop.wav", BackgroundLoop, kMusic},
        {"pick_color.wav", PickColor, kEffects},
        {"color_done.wav", ColorDone, kEffects},
        {"fireworks.wav", Fireworks, kEffects},
        {"power_up_bomb.wav", PowerUpBomb, kEffects},
        {"power_up_magic_wand.wav", PowerUpMagicWand, kEffects},
        {"power_up_color_splash.wav", PowerUpColorSplash, kEffects},
        {"power_up_tornado.wav", PowerUpTornado, kEffects},
    };
    std::printf("%s:\n%-28s %9s %9s %9s %9s %8s %8s\n", dir.c_str(), "", "LUFS", "speaker", "<150 Hz", "<300 Hz", "peak",
                "length");
    for (const auto& [name, make, target] : clips) {
        const std::string path = dir + "/" + name;
        Buffer clip = make();
        Level(clip, target, true);
        if (!WriteWav(path, clip)) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            return 1;
        }
        const soundgen::Loudness l = soundgen::Measure(clip, kRate);
        std::printf("%-28s %9.1f %9.1f %8.0f %% %8.0f %% %5.1f dB %6.1f s\n", name, l.lufs, l.speaker, 100 * l.lowShare,
                    100 * l.bassShare, l.peakDb, static_cast<double>(clip.size()) / kRate);
    }
    return 0;
}
