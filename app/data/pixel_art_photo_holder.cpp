#include "app/data/pixel_art_photo_holder.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/render/texture2d.hpp"

namespace app {

namespace {

bool IsOpaque(const engine::Color& c) { return c.a >= 1.0f; }

// A cell takes the first palette entry within this squared distance, so colors that went
// through float rounding still find their entry.
bool Matches(const engine::Color& a, const engine::Color& b) {
    const double dr = double(a.r) - b.r, dg = double(a.g) - b.g, db = double(a.b) - b.b,
                 da = double(a.a) - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10;
}

// Equal colors must share a key: adding 0.0f turns -0 into +0 before the bits are taken.
struct ColorKey {
    std::uint32_t r, g, b, a;
    explicit ColorKey(const engine::Color& c)
        : r(std::bit_cast<std::uint32_t>(c.r + 0.0f)), g(std::bit_cast<std::uint32_t>(c.g + 0.0f)),
          b(std::bit_cast<std::uint32_t>(c.b + 0.0f)), a(std::bit_cast<std::uint32_t>(c.a + 0.0f)) {}
    friend bool operator==(const ColorKey&, const ColorKey&) = default;
};

struct ColorKeyHash {
    std::size_t operator()(const ColorKey& k) const {
        std::uint64_t h = k.r;
        h = h * 0x9E3779B97F4A7C15ull ^ k.g;
        h = h * 0x9E3779B97F4A7C15ull ^ k.b;
        h = h * 0x9E3779B97F4A7C15ull ^ k.a;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

constexpr std::size_t kMaxColors = std::size_t(std::numeric_limits<std::int16_t>::max()) + 1;

}  // namespace

void PixelArtPhotoHolder::InitializeFromPixels(int imageWidth, int imageHeight,
                                               const std::function<engine::Color(int, int)>& pixelAt,
                                               int newId) {
    width = std::max(imageWidth, 0);
    height = std::max(imageHeight, 0);
    id = newId;
    isStarted = false;
    isFinished = false;
    colors.clear();
    const std::size_t cells = CellCount();
    fields.assign(cells, -1);
    isColored.assign(cells, 0);

    // First pass: the palette in order of first appearance, and each opaque cell's exact entry.
    std::unordered_map<ColorKey, std::int32_t, ColorKeyHash> entryOf;
    std::vector<std::int32_t> entry(cells, -1);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const engine::Color c = pixelAt(x, y);
            if (!IsOpaque(c)) continue;
            auto [it, added] = entryOf.try_emplace(ColorKey(c), static_cast<std::int32_t>(colors.size()));
            if (added) {
                // Cell numbers are 16-bit; a larger palette would wrap into wrong numbers.
                if (colors.size() == kMaxColors) {
                    throw std::length_error("image has more than " + std::to_string(kMaxColors) +
                                            " distinct opaque colors");
                }
                colors.push_back(c);
            }
            entry[CellIndex(x, y, height)] = it->second;
        }
    }

    // A cell gets the first entry that matches its color. For a color equal to entry k that is
    // the first entry matching entry k, so it is worked out once per entry, not once per cell.
    // A NaN channel matches nothing, not even itself; such a cell stays empty.
    std::vector<std::int16_t> firstMatch(colors.size(), -1);
    for (std::size_t k = 0; k < colors.size(); ++k) {
        for (std::size_t j = 0; j <= k; ++j) {
            if (Matches(colors[k], colors[j])) {
                firstMatch[k] = static_cast<std::int16_t>(j);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < cells; ++i) {
        if (entry[i] >= 0) fields[i] = firstMatch[static_cast<std::size_t>(entry[i])];
    }
}

void PixelArtPhotoHolder::Initialize(const engine::Texture2D& image, int newId) {
    InitializeFromPixels(image.width(), image.height(), [&](int x, int y) { return image.GetPixel(x, y); }, newId);
}

}  // namespace app
