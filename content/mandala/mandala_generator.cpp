// pixelart-mandala --seed N --grid G --out FILE.png
//
// Draws a radially symmetric pattern: rings from the centre outwards, each ring a band of petals,
// teeth, dots or plain colour repeated k times around the circle and mirrored within each
// repeat. Everything follows from the seed through our own generator (the standard library's
// distributions differ between implementations), so a seed gives the same picture everywhere.
//
// The pattern is designed for its grid: rings at least three cells deep, repeats at least three
// cells wide, outlines only where the grid has room for them. It is drawn cell by cell (the
// colour most of a cell shows), cells left alone by their colour take their neighbours', and the
// colours sit on the levels the conversion keeps at the grid, so the picture converts exactly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "tools/content/split_mix.hpp"
#include "tools/content/grid_art.hpp"
#include "engine/render/texture2d.hpp"

namespace {

using engine::Color;

// Each generator keeps its own stream.
class SplitMix : public content::SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : content::SplitMix(seed, 0x632BE59BD9B4E019ull) {}
};

Color Hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6.0;
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f};
}

enum class Band { Solid, Petals, Teeth, Dots, Scallops };

struct Ring {
    double inner, outer;
    Band band;
    int repeats;      // copies around the circle
    double width;     // shape width, 0..1 of a repeat
    double shift;     // half a repeat turns petals between rings
    Color fill, back;
};

struct Mandala {
    std::vector<Ring> rings;
    Color line;
    double lineWidth;  // outline between rings, in units of the radius
};

Mandala Design(std::uint64_t seed, int grid) {
    SplitMix rng(seed);
    const double hue = rng.Unit();
    const double spread = rng.Range(0.12, 0.5);
    std::vector<Color> palette;
    const int colours = 4 + rng.Below(3);
    for (int i = 0; i < colours; ++i) {
        palette.push_back(Hsv(hue + spread * i, rng.Range(0.45, 0.9), i % 2 ? rng.Range(0.45, 0.7) : rng.Range(0.8, 1.0)));
    }
    palette.push_back({1.0f, 0.97f, 0.9f, 1.0f});

    Mandala m;
    m.line = Hsv(hue + 0.5, 0.6, rng.Range(0.15, 0.3));
    const double cell = 2.0 / grid;  // one cell in units of the radius
    m.lineWidth = grid >= 50 ? std::max(rng.Range(0.008, 0.018), 1.2 * cell) : 0.0;
    const int base = 6 + rng.Below(7);  // 6..12-fold
    const int roomy = std::max(2, static_cast<int>(0.9 / (3.2 * cell)));
    const int count = std::min(4 + rng.Below(4), roomy);
    std::vector<double> edges{std::max(rng.Range(0.08, 0.16), 2.5 * cell)};
    for (int i = 0; i < count; ++i) edges.push_back(rng.Unit() + 0.6);
    double total = 0;
    for (std::size_t i = 1; i < edges.size(); ++i) total += edges[i];
    double at = edges[0];
    m.rings.push_back({0, at, Band::Solid, 1, 1, 0, palette[rng.Below(colours)], palette.back()});
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const double next = at + (1.0 - edges[0]) * edges[i] / total;
        Ring r;
        r.inner = at;
        r.outer = next;
        r.band = static_cast<Band>(1 + rng.Below(4));
        r.repeats = base * (1 + rng.Below(2));
        const double arc = std::numbers::pi * (at + next) / cell;  // cells around the ring's middle
        while (r.repeats > 4 && arc / r.repeats < 3.5) r.repeats /= 2;
        r.width = rng.Range(0.55, 0.95);
        r.shift = rng.Below(2) ? 0.5 : 0.0;
        r.fill = palette[rng.Below(colours)];
        do r.back = palette[rng.Below(static_cast<int>(palette.size()))];
        while (r.back == r.fill);
        m.rings.push_back(r);
        at = next;
    }
    return m;
}

// Colour at polar coordinates (radius 0..1, angle in turns), or transparent outside.
Color Shade(const Mandala& m, double radius, double turns) {
    if (radius > 1.0) return {0, 0, 0, 0};
    for (const Ring& r : m.rings) {
        if (radius > r.outer) continue;
        if (m.lineWidth > 0 && (radius - r.inner < m.lineWidth || r.outer - radius < m.lineWidth * 0.5)) {
            if (r.inner > 0) return m.line;
        }
        const double t = (radius - r.inner) / (r.outer - r.inner);  // 0 inner edge .. 1 outer edge
        double u = turns * r.repeats + r.shift;
        u = u - std::floor(u);
        const double a = std::abs(u - 0.5) * 2.0;  // mirrored: 0 at the middle of a repeat, 1 at its edges
        bool inside = true;
        switch (r.band) {
            case Band::Solid: break;
            case Band::Petals: inside = a < r.width * std::sin(std::numbers::pi * std::min(1.0, t * 1.05)); break;
            case Band::Teeth: inside = a < r.width * (1.0 - t); break;
            case Band::Scallops: inside = t < 0.35 + 0.65 * std::sqrt(std::max(0.0, 1.0 - a * a)); break;
            case Band::Dots: {
                const double arc = 2.0 * std::numbers::pi * (r.inner + r.outer) * 0.5 / r.repeats;
                const double dx = (a * 0.5) * arc / (r.outer - r.inner);
                const double dy = t - 0.5;
                inside = dx * dx + dy * dy < 0.16 * r.width;
                break;
            }
        }
        return inside ? r.fill : r.back;
    }
    return m.lineWidth > 0 ? m.line : m.rings.back().fill;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    int grid = 0;
    std::filesystem::path out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seed") seed = std::stoull(argv[i + 1]);
        else if (a == "--grid") grid = std::stoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
    }
    if (out.empty() || grid < 10 || grid > 150) {
        std::cerr << "usage: pixelart-mandala --seed N --grid G --out FILE.png\n";
        return 2;
    }
    const Mandala m = Design(seed, grid);
    const double half = grid / 2.0;
    content::GridArt art(grid);
    art.Draw([&](double x, double y) {
        const double dx = (x - half) / half, dy = (y - half) / half;
        const double turns = std::atan2(dy, dx) / (2.0 * std::numbers::pi) + 0.5;
        return Shade(m, std::sqrt(dx * dx + dy * dy), turns);
    });
    art.Despeckle();
    art.SnapToConversionLevels();
    try {
        engine::WriteFileAtomic(out, art.Render().EncodeToPNG());
    } catch (const std::exception& e) {
        std::cerr << "pixelart-mandala: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
