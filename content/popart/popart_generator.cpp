// pixelart-popart --seed N --grid G --out FILE.png
//
// Draws a bold graphic picture in a pop-art manner: a motif (a comic burst, a heart, a star, a
// lightning bolt, a speech balloon, a target, a crescent moon or a flower) in flat saturated
// colours with a thick black outline, on a ground of halftone dots, sun rays or stripes; on the
// larger grids often repeated in four panels, each in its own colours. The seed chooses
// everything through our own generator, so a seed gives the same picture everywhere.
//
// It is drawn for its grid: outlines and panel frames one cell thick up to 50 cells, more
// above; halftone dots two cells wide (a dot of one cell would be a lone speck); cells left
// alone by their colour take their neighbours'; colours on the levels the conversion keeps.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "tools/content/grid_art.hpp"
#include "tools/content/split_mix.hpp"

namespace {

using engine::Color;
constexpr double kPi = std::numbers::pi;

class SplitMix : public content::SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : content::SplitMix(seed, 0x5DEECE66Dull) {}
};

// Flat, saturated inks; black is the outline's.
const Color kInk[] = {
    {0.93f, 0.11f, 0.14f, 1}, {1.00f, 0.85f, 0.00f, 1}, {0.00f, 0.66f, 0.93f, 1}, {0.92f, 0.00f, 0.55f, 1},
    {0.12f, 0.25f, 0.78f, 1}, {1.00f, 0.50f, 0.00f, 1}, {0.15f, 0.70f, 0.30f, 1}, {1.00f, 1.00f, 1.00f, 1},
    {1.00f, 0.62f, 0.76f, 1}, {0.50f, 0.20f, 0.70f, 1},
};
const char* const kInkName[] = {"red", "yellow", "cyan", "magenta", "blue", "orange", "green", "white", "pink", "purple"};
constexpr int kInks = static_cast<int>(std::size(kInk));
constexpr Color kBlack{0.07f, 0.07f, 0.07f, 1};

enum class Motif { Burst, Heart, Star, Bolt, Balloon, Target, Crescent, Flower, kCount };
enum class Ground { Dots, Rays, Stripes, kCount };

const char* MotifName(Motif m) {
    switch (m) {
        case Motif::Burst: return "comic burst";
        case Motif::Heart: return "heart";
        case Motif::Star: return "star";
        case Motif::Bolt: return "lightning bolt";
        case Motif::Balloon: return "speech balloon";
        case Motif::Target: return "target";
        case Motif::Crescent: return "crescent moon";
        case Motif::Flower: return "flower";
        default: return "";
    }
}
const char* GroundName(Ground g) {
    switch (g) {
        case Ground::Dots: return "dots";
        case Ground::Rays: return "rays";
        default: return "stripes";
    }
}

// Inside a convex-or-not polygon (even-odd rule).
bool InPolygon(const std::vector<std::pair<double, double>>& p, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// 0 outside the motif, 1 its main ink, 2 its second ink; u and v run -1..1 across the panel,
// v downwards.
int MotifAt(Motif m, int spikes, double u, double v) {
    // `spikes` also sets the star's points, the target's rings and the flower's petals.
    const double r = std::hypot(u, v), a = std::atan2(v, u);
    switch (m) {
        case Motif::Burst: {
            // Spikes around the rim, a calmer burst of the second ink inside.
            const double jag = 0.62 + 0.26 * std::abs(std::fmod(a / (2 * kPi) * spikes + 10.25, 1.0) - 0.5) * 2;
            if (r < 0.55 * jag) return 2;
            return r < jag ? 1 : 0;
        }
        case Motif::Heart: {
            const double x = u * 1.25, y = -v * 1.25 + 0.25;
            const double f = std::pow(x * x + y * y - 1, 3) - x * x * y * y * y;
            if (f > 0) return 0;
            // A highlight in the upper left lobe.
            return std::hypot(u + 0.38, v + 0.3) < 0.16 ? 2 : 1;
        }
        case Motif::Star: {
            const double k = std::fmod(a / (2 * kPi) * (5 + spikes % 3) + 10.25, 1.0);
            const double edge = 0.38 + 0.5 * std::abs(k - 0.5) * 2;
            if (r >= edge * 0.95) return 0;
            return r < edge * 0.45 ? 2 : 1;
        }
        case Motif::Bolt: {
            static const std::vector<std::pair<double, double>> bolt = {
                {0.15, -0.9}, {-0.5, 0.1}, {-0.05, 0.1}, {-0.25, 0.9}, {0.5, -0.2}, {0.05, -0.2}, {0.35, -0.9}};
            if (!InPolygon(bolt, u, v)) return 0;
            // Two-tone, as the flash catches the light on its upper arm.
            return v < -0.2 && u > -0.05 ? 2 : 1;
        }
        case Motif::Balloon: {
            const double e = std::hypot(u / 0.85, (v + 0.12) / 0.6);
            static const std::vector<std::pair<double, double>> tail = {{-0.35, 0.3}, {-0.6, 0.85}, {0.05, 0.4}};
            if (e < 1 || InPolygon(tail, u, v)) {
                // Three dots of speech.
                for (int k = -1; k <= 1; ++k)
                    if (std::hypot(u - 0.32 * k, v + 0.12) < 0.1) return 2;
                return 1;
            }
            return 0;
        }
        case Motif::Target: {
            if (r >= 0.85) return 0;
            return static_cast<int>(r / 0.85 * (3 + spikes % 4)) % 2 == 0 ? 1 : 2;
        }
        case Motif::Crescent: {
            if (r >= 0.8 || std::hypot(u - 0.35, v + 0.2) < 0.62) return 0;
            // Craters.
            return std::hypot(u + 0.5, v - 0.1) < 0.13 || std::hypot(u + 0.2, v - 0.5) < 0.1 ? 2 : 1;
        }
        case Motif::Flower: {
            if (r < 0.28) return 2;
            const double petal = 0.5 + 0.35 * std::cos(a * (4 + spikes % 5));
            return r < petal + 0.12 ? 1 : 0;
        }
        default: return 0;
    }
}

struct Panel {
    Motif motif;
    Ground ground;
    int spikes;
    Color back, detail, fill, second;
};

// Where and how the motif and its ground sit: no two seeds lay a picture out alike.
struct Layout {
    double scale = 0.82, dx = 0, dy = 0;  // the motif's size and shift, in panel units
    int rays = 16;                         // sun rays around the centre
    double turn = 0;                       // of the rays, in turns
    int stripe = 3;                        // stripe width in cells
    int stripeKind = 0;                    // 0 diagonal, 1 across, 2 down
    int dotStep = 4;                       // cells from dot to dot
};

struct Design {
    int panels = 1;  // per side
    int line = 1;    // outline cells
    std::vector<Panel> panel;
    Layout layout;
    std::string title;
};

Design Make(std::uint64_t seed, int grid) {
    SplitMix rng(seed);
    Design d;
    d.line = grid <= 50 ? 1 : grid <= 100 ? 2 : 3;
    d.panels = grid >= 50 && rng.Below(3) != 0 ? 2 : 1;
    const Motif motif = static_cast<Motif>(rng.Below(static_cast<int>(Motif::kCount)));
    const Ground ground = static_cast<Ground>(rng.Below(static_cast<int>(Ground::kCount)));
    const int spikes = 9 + rng.Below(6);
    d.layout.scale = rng.Range(0.62, 0.9);
    d.layout.dx = rng.Range(-0.18, 0.18);
    d.layout.dy = rng.Range(-0.15, 0.15);
    d.layout.rays = 10 + 2 * rng.Below(7);
    d.layout.turn = rng.Unit();
    d.layout.stripe = 2 + rng.Below(std::max(1, grid / 20));
    d.layout.stripeKind = rng.Below(3);
    d.layout.dotStep = 4 + rng.Below(3);
    // The panels share the motif and swap their inks, as prints of one picture in other colours.
    const int first = rng.Below(kInks);
    const int step = 1 + rng.Below(kInks - 1);
    int firstPick[4] = {};
    for (int p = 0; p < d.panels * d.panels; ++p) {
        int pick[4];
        for (int k = 0; k < 4; ++k) pick[k] = (first + step * (p * 4 + k) + p) % kInks;
        // Neighbouring inks must differ, or the motif melts into its ground.
        for (int k = 1; k < 4; ++k)
            while (std::find(pick, pick + k, pick[k]) != pick + k) pick[k] = (pick[k] + 1) % kInks;
        d.panel.push_back({motif, ground, spikes, kInk[pick[0]], kInk[pick[1]], kInk[pick[2]], kInk[pick[3]]});
        if (p == 0) std::copy(pick, pick + 4, firstPick);
    }
    // "Red heart on yellow dots", "Four prints of a cyan star on white rays".
    d.title = std::string(d.panels > 1 ? "four prints of a " : "") + kInkName[firstPick[2]] + " " + MotifName(motif) + " on " +
              kInkName[firstPick[0]] + " " + GroundName(ground);
    d.title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d.title[0])));
    return d;
}

void Draw(const Design& d, content::GridArt& art) {
    const int g = art.grid();
    std::vector<int> motif(static_cast<std::size_t>(g) * g, 0);
    std::vector<int> owner(motif.size(), -1);  // panel of each cell, -1 on a frame
    const int t = d.line;
    const int inner = (g - t * (d.panels + 1)) / d.panels;
    const int extra = g - t * (d.panels + 1) - inner * d.panels;
    for (int py = 0; py < d.panels; ++py)
        for (int px = 0; px < d.panels; ++px) {
            const int x0 = t + px * (inner + t);
            const int y0 = t + py * (inner + t);
            const Panel& p = d.panel[static_cast<std::size_t>(py * d.panels + px)];
            for (int y = y0; y < y0 + inner + (py == d.panels - 1 ? extra : 0); ++y)
                for (int x = x0; x < x0 + inner + (px == d.panels - 1 ? extra : 0); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * g + x;
                    owner[i] = py * d.panels + px;
                    const double u = ((x + 0.5 - x0) / inner) * 2 - 1, v = ((y + 0.5 - y0) / inner) * 2 - 1;
                    motif[i] = MotifAt(p.motif, p.spikes, (u - d.layout.dx) / d.layout.scale, (v - d.layout.dy) / d.layout.scale);
                }
        }
    for (int y = 0; y < g; ++y)
        for (int x = 0; x < g; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * g + x;
            Color& c = art.at(x, y);
            if (owner[i] < 0) {
                c = kBlack;
                continue;
            }
            const Panel& p = d.panel[static_cast<std::size_t>(owner[i])];
            // The outline: cells off the motif within t cells of it.
            bool near = false;
            if (motif[i] == 0)
                for (int dy = -t; dy <= t && !near; ++dy)
                    for (int dx = -t; dx <= t && !near; ++dx) {
                        const int ax = x + dx, ay = y + dy;
                        if (ax < 0 || ay < 0 || ax >= g || ay >= g) continue;
                        const std::size_t j = static_cast<std::size_t>(ay) * g + ax;
                        near = owner[j] == owner[i] && motif[j] != 0;
                    }
            if (near) {
                c = kBlack;
            } else if (motif[i] == 1) {
                c = p.fill;
            } else if (motif[i] == 2) {
                c = p.second;
            } else {
                // The ground, in panel cells from its corner.
                const int gx = x, gy = y;
                bool detail = false;
                switch (p.ground) {
                    case Ground::Dots: {
                        const int step = d.layout.dotStep;
                        detail = (gx % step < 2) && ((gy + (gx / step % 2) * (step / 2)) % step < 2);
                        break;
                    }
                    case Ground::Stripes: {
                        const int along = d.layout.stripeKind == 0 ? gx + gy : d.layout.stripeKind == 1 ? gy : gx;
                        detail = (along / d.layout.stripe) % 2 == 0;
                        break;
                    }
                    case Ground::Rays: {
                        const double cx = (g - 1) / 2.0 + d.layout.dx * g / 2, cy = (g - 1) / 2.0 + d.layout.dy * g / 2;
                        const double a = std::atan2(gy - cy, gx - cx);
                        detail = static_cast<int>(std::floor((a / (2 * kPi) + 1 + d.layout.turn) * d.layout.rays)) % 2 == 0;
                        break;
                    }
                    default: break;
                }
                c = detail ? p.detail : p.back;
            }
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    int grid = 0;
    std::filesystem::path out;
    bool title = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--title") title = true;
        else if (i + 1 < argc && a == "--seed") seed = std::stoull(argv[++i]);
        else if (i + 1 < argc && a == "--grid") grid = std::stoi(argv[++i]);
        else if (i + 1 < argc && a == "--out") out = argv[++i];
    }
    if ((out.empty() && !title) || grid < 10 || grid > 150) {
        std::cerr << "usage: pixelart-popart --seed N --grid G (--out FILE.png | --title)\n";
        return 2;
    }
    const Design d = Make(seed, grid);
    if (title) {
        std::cout << d.title << "\n";
        return 0;
    }
    content::GridArt art(grid);
    Draw(d, art);
    art.Despeckle();
    art.SnapToConversionLevels();
    try {
        engine::WriteFileAtomic(out, art.Render().EncodeToPNG());
    } catch (const std::exception& e) {
        std::cerr << "pixelart-popart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
