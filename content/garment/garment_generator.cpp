// pixelart-garment --seed N --grid G (--out FILE.png | --title)
//
// Draws a piece of clothing as pixel art, straight at its grid: a T-shirt, a dress, a skirt, a
// pair of trousers, a hoodie, a jumper, a cap or a handbag, in a cloth colour with a pattern
// (plain, stripes, polka dots, checks or diagonal stripes), a trim in a third colour (collar,
// waistband, belt, cuffs, band) and an outline in a dark shade of the cloth. The seed chooses
// everything through our own generator, so a seed gives the same picture everywhere; --title
// prints the picture's name ("Striped red T-shirt").
//
// It is drawn for its grid: outlines one cell thick up to 50 cells and two above, pattern marks
// at least two cells wide, cells left alone by their colour take their neighbours', and the
// colours sit on the levels the conversion keeps.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "tools/content/grid_art.hpp"
#include "tools/content/split_mix.hpp"

namespace {

using engine::Color;
using Polygon = std::vector<std::pair<double, double>>;

class SplitMix : public content::SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : content::SplitMix(seed, 0x2F0B3A4C19D7E861ull) {}
};

struct Cloth {
    const char* name;
    Color colour;
};
const Cloth kCloth[] = {
    {"red", {0.84f, 0.16f, 0.18f, 1}},     {"navy", {0.13f, 0.2f, 0.42f, 1}},   {"mustard", {0.87f, 0.66f, 0.12f, 1}},
    {"teal", {0.1f, 0.55f, 0.55f, 1}},     {"pink", {0.95f, 0.55f, 0.7f, 1}},   {"lavender", {0.66f, 0.56f, 0.85f, 1}},
    {"olive", {0.45f, 0.5f, 0.2f, 1}},     {"denim", {0.27f, 0.45f, 0.7f, 1}},  {"coral", {0.98f, 0.47f, 0.38f, 1}},
    {"black", {0.12f, 0.12f, 0.14f, 1}},   {"grey", {0.55f, 0.57f, 0.6f, 1}},   {"green", {0.2f, 0.6f, 0.3f, 1}},
    {"plum", {0.48f, 0.16f, 0.4f, 1}},     {"orange", {0.96f, 0.55f, 0.12f, 1}}, {"sky blue", {0.45f, 0.72f, 0.92f, 1}},
};
constexpr int kCloths = static_cast<int>(std::size(kCloth));
const Color kCream{0.98f, 0.95f, 0.86f, 1};
const Color kWhite{1, 1, 1, 1};

enum class Garment { TShirt, Dress, Skirt, Trousers, Hoodie, Jumper, Cap, Handbag, kCount };
enum class Pattern { Plain, Stripes, Dots, Checks, Diagonal, kCount };

const char* GarmentName(Garment g) {
    switch (g) {
        case Garment::TShirt: return "T-shirt";
        case Garment::Dress: return "dress";
        case Garment::Skirt: return "skirt";
        case Garment::Trousers: return "trousers";
        case Garment::Hoodie: return "hoodie";
        case Garment::Jumper: return "jumper";
        case Garment::Cap: return "cap";
        default: return "handbag";
    }
}
const char* PatternName(Pattern p) {
    switch (p) {
        case Pattern::Plain: return "plain";
        case Pattern::Stripes: return "striped";
        case Pattern::Dots: return "polka-dot";
        case Pattern::Checks: return "checked";
        default: return "diagonal-striped";
    }
}

bool In(const Polygon& p, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// 0 off the garment, 1 its cloth, 2 its trim; u and v run -1..1, v downwards.
int GarmentAt(Garment g, double u, double v) {
    switch (g) {
        case Garment::TShirt: {
            static const Polygon shirt = {{-0.3, -0.78}, {-0.12, -0.78}, {0, -0.66}, {0.12, -0.78}, {0.3, -0.78}, {0.88, -0.42},
                                          {0.7, -0.1},   {0.45, -0.26},  {0.45, 0.86}, {-0.45, 0.86}, {-0.45, -0.26}, {-0.7, -0.1},
                                          {-0.88, -0.42}};
            if (!In(shirt, u, v)) return 0;
            const bool collar = std::abs(u) < 0.3 && v < -0.6;
            const bool cuff = std::abs(u) > 0.64;
            return collar || cuff ? 2 : 1;
        }
        case Garment::Dress: {
            static const Polygon dress = {{-0.22, -0.86}, {-0.12, -0.86}, {-0.1, -0.6}, {0.1, -0.6}, {0.12, -0.86}, {0.22, -0.86},
                                          {0.32, -0.42}, {0.22, -0.14}, {0.72, 0.86}, {-0.72, 0.86}, {-0.22, -0.14}, {-0.32, -0.42}};
            if (!In(dress, u, v)) return 0;
            return (v > -0.24 && v < -0.1) || v > 0.74 ? 2 : 1;
        }
        case Garment::Skirt: {
            static const Polygon skirt = {{-0.42, -0.6}, {0.42, -0.6}, {0.8, 0.72}, {-0.8, 0.72}};
            if (!In(skirt, u, v)) return 0;
            return v < -0.44 ? 2 : 1;
        }
        case Garment::Trousers: {
            static const Polygon legs = {{-0.46, -0.86}, {0.46, -0.86}, {0.54, 0.88}, {0.1, 0.88}, {0, -0.18}, {-0.1, 0.88}, {-0.54, 0.88}};
            if (!In(legs, u, v)) return 0;
            return v < -0.7 || v > 0.76 ? 2 : 1;
        }
        case Garment::Hoodie:
        case Garment::Jumper: {
            static const Polygon body = {{-0.34, -0.74}, {0.34, -0.74}, {0.92, -0.3}, {0.92, 0.62}, {0.66, 0.62}, {0.56, -0.06},
                                         {0.52, 0.86}, {-0.52, 0.86}, {-0.56, -0.06}, {-0.66, 0.62}, {-0.92, 0.62}, {-0.92, -0.3}};
            const bool hood = g == Garment::Hoodie && std::hypot(u / 0.42, (v + 0.7) / 0.26) < 1 && v < -0.6;
            if (!In(body, u, v) && !hood) return 0;
            if (hood) return 2;
            const bool cuffs = v > 0.48 && std::abs(u) > 0.6;
            const bool hem = v > 0.72;
            const bool pocket = g == Garment::Hoodie && std::abs(u) < 0.32 && v > 0.25 && v < 0.55;
            const bool neck = g == Garment::Jumper && v < -0.62 && std::abs(u) < 0.3;
            return cuffs || hem || pocket || neck ? 2 : 1;
        }
        case Garment::Cap: {
            const bool dome = std::hypot(u / 0.66, (v - 0.15) / 0.6) < 1 && v < 0.15;
            const bool brim = u > -0.2 && u < 0.96 && v >= 0.15 && v < 0.34;
            if (!dome && !brim) return 0;
            const bool button = std::hypot(u, v + 0.43) < 0.09;
            return brim || button ? 2 : 1;
        }
        default: {
            static const Polygon bag = {{-0.72, -0.12}, {0.72, -0.12}, {0.84, 0.76}, {-0.84, 0.76}};
            const double r = std::hypot(u, v + 0.12);
            const bool handle = v < -0.12 && r > 0.36 && r < 0.5;
            if (handle) return 2;
            if (!In(bag, u, v)) return 0;
            return std::abs(u) < 0.1 && v < 0.14 ? 2 : 1;
        }
    }
}

struct Design {
    Garment garment;
    Pattern pattern;
    int cloth, mark, trim;  // kCloth indices; mark -1 cream, -2 white
    // How the piece lies: its size and shift in the picture, and its pattern's scale and way.
    double scale = 0.9, dx = 0, dy = 0;
    int unit = 0;       // pattern cells, 0 for a twelfth of the grid
    bool down = false;  // stripes down rather than across
    std::string title;
};

Color Ink(int k) { return k == -1 ? kCream : k == -2 ? kWhite : kCloth[k].colour; }

Design Make(std::uint64_t seed) {
    SplitMix rng(seed);
    Design d;
    d.garment = static_cast<Garment>(rng.Below(static_cast<int>(Garment::kCount)));
    d.pattern = static_cast<Pattern>(rng.Below(static_cast<int>(Pattern::kCount)));
    d.cloth = rng.Below(kCloths);
    // The pattern's marks: cream or white on the darker cloths, another cloth colour on the rest.
    const Color& c = kCloth[d.cloth].colour;
    const bool dark = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b < 0.45;
    d.mark = dark ? -1 - rng.Below(2) : (d.cloth + 1 + rng.Below(kCloths - 1)) % kCloths;
    do d.trim = rng.Below(kCloths);
    while (d.trim == d.cloth || d.trim == d.mark);
    d.scale = rng.Range(0.72, 0.96);
    d.dx = rng.Range(-0.12, 0.12);
    d.dy = rng.Range(-0.08, 0.08);
    d.unit = 2 + rng.Below(4);
    d.down = rng.Below(2) == 1;
    d.title = std::string(PatternName(d.pattern)) + " " + kCloth[d.cloth].name + " " + GarmentName(d.garment);
    d.title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d.title[0])));
    return d;
}

Color Darker(const Color& c) {
    const float k = 0.34f;
    return {c.r * k, c.g * k, c.b * k, 1};
}

void Draw(const Design& d, content::GridArt& art) {
    const int g = art.grid();
    const int line = g <= 50 ? 1 : 2;
    std::vector<int> part(static_cast<std::size_t>(g) * g);
    for (int y = 0; y < g; ++y)
        for (int x = 0; x < g; ++x) {
            const double u = ((x + 0.5) / g) * 2 - 1, v = ((y + 0.5) / g) * 2 - 1;
            part[static_cast<std::size_t>(y) * g + x] = GarmentAt(d.garment, (u - d.dx) / d.scale, (v - d.dy) / d.scale);
        }
    const Color cloth = kCloth[d.cloth].colour, mark = Ink(d.mark), trim = kCloth[d.trim].colour;
    const Color outline = d.cloth == 9 ? Color{0.02f, 0.02f, 0.03f, 1} : Darker(cloth);
    // The cloth turns away from the light on the piece's right: a shade of it there (from 50
    // cells up, where a fold has room) gives the piece its body.
    const Color shade = d.cloth == 9 ? Color{0.3f, 0.3f, 0.34f, 1} : Color{cloth.r * 0.66f, cloth.g * 0.66f, cloth.b * 0.66f, 1};
    int right = 0;
    for (int x = 0; x < g; ++x)
        for (int y = 0; y < g; ++y)
            if (part[static_cast<std::size_t>(y) * g + x]) right = std::max(right, x);
    const int unit = std::max(2, d.unit * g / 40);
    for (int y = 0; y < g; ++y)
        for (int x = 0; x < g; ++x) {
            const int p = part[static_cast<std::size_t>(y) * g + x];
            Color& c = art.at(x, y);
            if (p == 0) {
                c = Color{0, 0, 0, 0};
                continue;
            }
            bool edge = false;
            for (int dy = -line; dy <= line && !edge; ++dy)
                for (int dx = -line; dx <= line && !edge; ++dx) {
                    if (std::abs(dx) + std::abs(dy) > line) continue;
                    const int ax = x + dx, ay = y + dy;
                    edge = ax < 0 || ay < 0 || ax >= g || ay >= g || part[static_cast<std::size_t>(ay) * g + ax] == 0;
                }
            if (edge) {
                c = outline;
                continue;
            }
            if (p == 2) {
                c = trim;
                continue;
            }
            bool marked = false;
            switch (d.pattern) {
                case Pattern::Stripes: marked = ((d.down ? x : y) / unit) % 2 == 1; break;
                case Pattern::Dots: marked = (x % (unit + 3)) < 2 && ((y + ((x / (unit + 3)) % 2) * ((unit + 3) / 2)) % (unit + 3)) < 2; break;
                case Pattern::Checks: marked = ((x / unit) + (y / unit)) % 2 == 0; break;
                case Pattern::Diagonal: marked = ((d.down ? x + y : x + g - y) / unit) % 2 == 0; break;
                default: break;
            }
            const bool shaded = g >= 50 && x > right - (right + 1) / 5 - line;
            c = marked ? mark : shaded ? shade : cloth;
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
    if ((out.empty() && !title) || (!title && (grid < 10 || grid > 150))) {
        std::cerr << "usage: pixelart-garment --seed N --grid G (--out FILE.png | --title)\n";
        return 2;
    }
    const Design d = Make(seed);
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
        std::cerr << "pixelart-garment: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
