#pragma once

// How loud a clip sounds: loudness after the K-weighting of ITU-R BS.1770 (the loudest 400 ms
// window, or the whole of a shorter clip, in LUFS), the same through a phone-sized speaker (which plays next to nothing below a
// few hundred hertz), and the shares of the clip's energy below 150 Hz and below 300 Hz.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {

// A second-order section after the audio cookbook formulas.
class Section {
public:
    enum class Kind { LowPass, HighPass, HighShelf };
    Section(Kind kind, double rate, double freq, double q, double gainDb = 0) {
        const double w = 2 * std::numbers::pi * freq / rate, cw = std::cos(w), sw = std::sin(w);
        const double alpha = sw / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        if (kind == Kind::HighShelf) {
            const double A = std::pow(10.0, gainDb / 40), r = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * cw + r);
            b1 = -2 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - r);
            a0 = (A + 1) - (A - 1) * cw + r;
            a1 = 2 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - r;
        } else {
            const bool low = kind == Kind::LowPass;
            b0 = low ? (1 - cw) / 2 : (1 + cw) / 2;
            b1 = low ? 1 - cw : -(1 + cw);
            b2 = b0;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
        }
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Loudness {
    double lufs = -120;     // loudest 400 ms, K-weighted
    double speaker = -120;  // the same through a small speaker
    double lowShare = 0;    // share of the energy below 150 Hz
    double bassShare = 0;   // share of the energy below 300 Hz, where a phone speaker plays little
    double peakDb = -120;
};

inline double WindowLoudness(const std::vector<double>& x, double rate) {
    const std::size_t window = static_cast<std::size_t>(0.4 * rate), step = std::max<std::size_t>(1, window / 4);
    double best = 0;
    if (x.size() <= window) {  // a clip shorter than the window counts as if it went on
        double sum = 0;
        for (double s : x) sum += s * s;
        best = x.empty() ? 0 : sum / static_cast<double>(x.size());
    }
    for (std::size_t at = 0; at + window <= x.size(); at += step) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += x[i] * x[i];
        best = std::max(best, sum / static_cast<double>(window));
    }
    return best > 0 ? -0.691 + 10 * std::log10(best) : -120;
}

inline Loudness Measure(const std::vector<double>& clip, double rate) {
    Loudness out;
    std::vector<double> k(clip.size()), small(clip.size()), low(clip.size());
    Section shelf(Section::Kind::HighShelf, rate, 1681.97, 0.7071752, 4.0);
    Section rumble(Section::Kind::HighPass, rate, 38.13547, 0.5003270);
    // A phone speaker: steep roll-off below about 400 Hz and above 8 kHz.
    Section s1(Section::Kind::HighPass, rate, 400, 0.7071), s2(Section::Kind::HighPass, rate, 400, 0.7071);
    Section s3(Section::Kind::LowPass, rate, 8000, 0.7071);
    Section l1(Section::Kind::LowPass, rate, 150, 0.7071), l2(Section::Kind::LowPass, rate, 150, 0.7071);
    Section b1(Section::Kind::LowPass, rate, 300, 0.7071), b2(Section::Kind::LowPass, rate, 300, 0.7071);
    double all = 0, below = 0, bass = 0, peak = 0;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        k[i] = rumble(shelf(clip[i]));
        small[i] = k[i];
        small[i] = s3(s2(s1(small[i])));
        low[i] = l2(l1(clip[i]));
        all += clip[i] * clip[i];
        below += low[i] * low[i];
        const double under300 = b2(b1(clip[i]));
        bass += under300 * under300;
        peak = std::max(peak, std::abs(clip[i]));
    }
    out.lufs = WindowLoudness(k, rate);
    out.speaker = WindowLoudness(small, rate);
    out.lowShare = all > 0 ? std::min(1.0, below / all) : 0;
    out.bassShare = all > 0 ? std::min(1.0, bass / all) : 0;
    out.peakDb = peak > 0 ? 20 * std::log10(peak) : -120;
    return out;
}

}  // namespace soundgen
