// pixelart-event-art --event NAME --icon ICON.png --box BOX.png
//
// The art of a seasonal event: the icon of its row in the gallery, drawn as pixel art on a
// 16-cell grid (8 pixels a cell), and the box frame of its tiles, a rounded card with a two-colour
// band that the interface slices into a frame of any size (corners of kBoxBorder pixels stay as
// drawn, the rest stretches). Everything is computed from shapes; nothing is copied from a
// picture.
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "tools/content/grid_art.hpp"

namespace {

using engine::Color;

constexpr int kIconGrid = 16;
constexpr int kBoxSize = 96;
// Must match categoryBoxBorder in catalogue.json: the part of each side that is not stretched.
constexpr int kBoxBorder = 32;
// The band's two rings, outside in, and the card's corner radius, in pixels.
constexpr double kOuterRing = 4, kInnerRing = 8, kRadius = 24;

constexpr Color Hex(unsigned rgb) {
    return Color::FromBytes({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 0xFF});
}
constexpr Color kNone{0, 0, 0, 0};

struct Event {
    std::function<Color(double x, double y)> icon;  // cell units, y downwards
    Color outer, inner;                             // the box frame's band
};

double Sq(double v) { return v * v; }
bool InCircle(double x, double y, double cx, double cy, double r) { return Sq(x - cx) + Sq(y - cy) <= r * r; }

// A fir of three tiers with baubles, a star on top and a trunk.
Color Tree(double x, double y) {
    const double dx = std::abs(x - 8);
    if (std::abs(x - 8) + std::abs(y - 2) <= 1.7) return Hex(0xFFC93C);
    struct Tier {
        double top, bottom, topHalf, bottomHalf;
    } tiers[] = {{3.2, 7.2, 0.6, 3.4}, {5.6, 10.4, 1.4, 5.0}, {8.4, 13.2, 2.2, 6.6}};
    bool body = false;
    for (const Tier& t : tiers)
        if (y >= t.top && y <= t.bottom && dx <= t.topHalf + (y - t.top) / (t.bottom - t.top) * (t.bottomHalf - t.topHalf))
            body = true;
    if (body) {
        const struct {
            double x, y;
            unsigned rgb;
        } baubles[] = {{6.6, 6.4, 0xE5484D}, {9.6, 8.8, 0xFFB020}, {5.6, 11.6, 0xFFB020}, {10.6, 12.0, 0xE5484D}, {8.0, 10.4, 0xE5484D}};
        for (const auto& b : baubles)
            if (InCircle(x, y, b.x, b.y, 0.75)) return Hex(b.rgb);
        return x < 8 ? Hex(0x2FA866) : Hex(0x1E8750);
    }
    if (dx <= 1.2 && y > 13.2 && y <= 15.4) return Hex(0x8B5A2B);
    return kNone;
}

// A heart: two round lobes over a point, with a highlight.
Color Heart(double x, double y) {
    const bool lobes = InCircle(x, y, 5.0, 6.0, 3.4) || InCircle(x, y, 11.0, 6.0, 3.4);
    const bool point = y >= 6.0 && y <= 14.6 && std::abs(x - 8) <= (14.6 - y) * 0.82;
    if (!lobes && !point) return kNone;
    if (InCircle(x, y, 4.4, 5.2, 1.1)) return Hex(0xFFB3CF);
    return Hex(0xE5484D);
}

// An egg, narrower at the top, with a zigzag band and a band of dots.
Color Egg(double x, double y) {
    const double ry = y < 8.6 ? 7.2 : 6.2;
    if (Sq((x - 8) / 5.4) + Sq((y - 8.6) / ry) > 1) return kNone;
    const double zig = 5.8 + std::abs(std::fmod(x + 16, 4.0) - 2.0) * 0.9;
    if (y >= zig && y <= zig + 1.6) return Hex(0xFFB020);
    if (y >= 10.4 && y <= 12.2) {
        for (double cx = 3.5; cx <= 13; cx += 2.5)
            if (InCircle(x, y, cx, 11.3, 0.8)) return Hex(0x14B8C8);
        return Hex(0xFFFFFF);
    }
    return Hex(0xB79CFF);
}

// A pumpkin of three lobes with a stem and a carved face.
Color Pumpkin(double x, double y) {
    if (x >= 7.3 && x <= 8.9 && y >= 1.6 && y <= 4.2) return Hex(0x2FA866);
    const bool middle = Sq((x - 8) / 3.6) + Sq((y - 9.4) / 5.4) <= 1;
    const bool side = Sq((x - 5.2) / 4.4) + Sq((y - 9.6) / 5.0) <= 1 || Sq((x - 10.8) / 4.4) + Sq((y - 9.6) / 5.0) <= 1;
    if (!middle && !side) return kNone;
    const bool eyes = (y >= 7 && y <= 9 && std::abs(x - 5.6) <= (y - 7) * 0.8 + 0.2) ||
                      (y >= 7 && y <= 9 && std::abs(x - 10.4) <= (y - 7) * 0.8 + 0.2);
    const bool mouth = y >= 11 && y <= 12.8 && std::abs(x - 8) <= 3.6 && !(y < 11.9 && std::abs(x - 8) < 0.6);
    if (eyes || mouth) return Hex(0x4A2A12);
    return middle ? Hex(0xFF8A2A) : Hex(0xF0701A);
}

const std::map<std::string, Event>& Events() {
    static const std::map<std::string, Event> events = {
        {"Christmas", {Tree, Hex(0xE5484D), Hex(0x1FB57A)}},
        {"Valentines", {Heart, Hex(0xFF4D9D), Hex(0xFFC2DA)}},
        {"Easter", {Egg, Hex(0xB79CFF), Hex(0xFFD66B)}},
        {"Halloween", {Pumpkin, Hex(0xFF8A2A), Hex(0x6C4CF5)}},
    };
    return events;
}

// How far (x, y) lies inside the rounded square of side kBoxSize; negative outside.
double Inside(double x, double y) {
    const double cx = std::clamp(x, kRadius, kBoxSize - kRadius), cy = std::clamp(y, kRadius, kBoxSize - kRadius);
    const double edge = std::min({x, y, kBoxSize - x, kBoxSize - y});
    if (cx == x || cy == y) return edge;
    return kRadius - std::hypot(x - cx, y - cy);
}

// The card with its band; the alpha at the rim is the share of 4 x 4 samples inside, so the curve is smooth.
engine::Texture2D Box(const Event& e) {
    engine::Texture2D box(kBoxSize, kBoxSize);
    for (int py = 0; py < kBoxSize; ++py)
        for (int px = 0; px < kBoxSize; ++px) {
            int in = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (Inside(px + (i + 0.5) / 4, py + (j + 0.5) / 4) >= 0) ++in;
            const double d = Inside(px + 0.5, py + 0.5);
            Color c = d < kOuterRing ? e.outer : d < kInnerRing ? e.inner : Hex(0xFFFFFF);
            c.a = static_cast<float>(in) / 16.0f;
            box.SetPixel(px, py, c);
        }
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::filesystem::path icon, box;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--event") name = argv[i + 1];
        else if (a == "--icon") icon = argv[i + 1];
        else if (a == "--box") box = argv[i + 1];
    }
    const auto it = Events().find(name);
    if (it == Events().end() || icon.empty() || box.empty()) {
        std::cerr << "usage: pixelart-event-art --event NAME --icon ICON.png --box BOX.png (NAME: ";
        for (const auto& [n, e] : Events()) std::cerr << n << " ";
        std::cerr << ")\n";
        return 2;
    }
    content::GridArt art(kIconGrid);
    art.Draw(it->second.icon);
    try {
        engine::WriteFileAtomic(icon, art.Render().EncodeToPNG());
        engine::WriteFileAtomic(box, Box(it->second).EncodeToPNG());
    } catch (const std::exception& e) {
        std::cerr << "pixelart-event-art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
