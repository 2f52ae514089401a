/*
 * Maps any colour to the nearest entry of a small opaque palette. The constructor checks the
 * entries and stores each twice at the same index, as a float colour and as bytes. The search
 * reads the bytes alone, so an index it returns fits both lists. Reducing an image runs that
 * search for each pixel and overwrites the picture in place.
 */
#include "app/photo/capture_palette.hpp"

#include <stdexcept>
#include <string>

#include "engine/render/texture2d.hpp"

namespace app {

namespace {

constexpr engine::Color Hex(unsigned rgb) {
    // Each cast keeps the low eight bits, so 0x3B2417 becomes 59, 36, 23.
    return engine::Color::FromBytes({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                     static_cast<std::uint8_t>(rgb), 255});
}

// The bytes widen to int before subtracting, so a difference may be negative; the largest sum, 3 *
// 255 * 255 = 195075, fits easily.
int Distance(engine::Color::Bytes a, engine::Color::Bytes b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

std::vector<engine::Color> CapturePalette::DefaultColors() {
    return {
        // Greys from black to white.
        Hex(0x151515), Hex(0x474747), Hex(0x7D7D7D), Hex(0xB4B4B4), Hex(0xE2E2E2), Hex(0xFFFFFF),
        // Skin and hair tones.
        Hex(0x3B2417), Hex(0x6E4426), Hex(0x9C6A40), Hex(0xC98E5E), Hex(0xE8B98E), Hex(0xF8DCC2),
        // Reds, pinks and oranges.
        Hex(0x7A1620), Hex(0xC8283A), Hex(0xF0707E), Hex(0xF9B7C2), Hex(0xE8721E), Hex(0xF7A94B),
        // Yellows and greens.
        Hex(0xF2CF2F), Hex(0xFBEA9A), Hex(0x6F7F2A), Hex(0x2F7D3B), Hex(0x6CC167), Hex(0xBFE3A5),
        // Blues and violets.
        Hex(0x1B7F86), Hex(0x16325C), Hex(0x2F6FC0), Hex(0x86B8EA), Hex(0x5A3A8C), Hex(0xB49ADF),
    };
}

CapturePalette::CapturePalette() : CapturePalette(DefaultColors()) {}

CapturePalette::CapturePalette(std::span<const engine::Color> colors) {
    if (colors.empty()) throw std::invalid_argument("the capture palette needs at least one colour");
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const engine::Color& c = colors[i];
        // Written as a negated test so that a NaN alpha is refused too.
        if (!(c.a >= 1.0f))
            throw std::invalid_argument("capture palette colour " + std::to_string(i) + " is not fully opaque");
        colors_.push_back(c);
        bytes_.push_back(c.ToBytes());
    }
}

int CapturePalette::FindNearest(engine::Color::Bytes color) const {
    int best = 0;
    int bestDistance = Distance(color, bytes_[0]);
    // Entry 0 exists because the constructor refuses an empty palette. An exact match ends the
    // search early. With the default colours, (30, 30, 30) is 243 from entry 0 and 5043 from entry
    // 1, so 0 stays the best.
    for (std::size_t i = 1; i < bytes_.size() && bestDistance > 0; ++i) {
        const int d = Distance(color, bytes_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void CapturePalette::Reduce(engine::Texture2D& image) const {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.SetPixel32(x, y, bytes_[static_cast<std::size_t>(FindNearest(image.GetPixel32(x, y)))]);
    image.Apply();
}

}  // namespace app
