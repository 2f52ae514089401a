/*
 * Turns a photo into a numbered picture by averaging square pixel blocks, first to build a palette
 * and then to give each whole block a palette number. Convert runs the full path: it checks its
 * arguments, derives the block side from the grid size, collects quantized averages up to a cap,
 * then matches unquantized averages against them. GetPrecision, PaletteCap and Quantize hold its
 * formulas, while FindAverageColor and FindNearestIndex apply the same averaging and matching to
 * pixels already held as Colors. Nothing persists between calls except a constant byte lookup
 * table.
 */
#include "app/photo/block_conversion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

namespace {

using engine::Color;

// Channel values exactly as Color::FromByte gives them, widened once. Sums of up to a few
// million of these stay exact in a double, so a block summed straight from the texture bytes
// equals the same block summed as Colors, whatever the order.
const std::array<double, 256>& ByteToChannel() {
    // Filled on the first call and only read afterwards; the language runs this initialiser once
    // even if several threads arrive together.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = static_cast<double>(Color::FromByte(static_cast<std::uint8_t>(v)));
        return t;
    }();
    return table;
}

struct BlockSum {
    double r = 0, g = 0, b = 0;
    std::size_t count = 0;
    bool translucent = false;

    Color Average() const {
        // Dividing an empty sum by its count would give NaN channels, so it becomes opaque black
        // instead.
        if (count == 0) return {0, 0, 0, 1};
        const double n = static_cast<double>(count);
        return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
    }
};

// Sums the block [x0, x0 + bw) x [y0, y0 + bh), which must lie inside the image.
BlockSum SumBlock(std::span<const Color::Bytes> pixels, int width, int x0, int y0, int bw, int bh) {
    // Fetched once per block, so the pixel loop does not repeat the static's initialisation check.
    const auto& lut = ByteToChannel();
    BlockSum s;
    for (int y = y0; y < y0 + bh; ++y) {
        // Both factors are widened first because row times width can exceed an int on a very large
        // image.
        const Color::Bytes* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = x0; x < x0 + bw; ++x) {
            const Color::Bytes p = row[x];
            s.r += lut[p.r];
            s.g += lut[p.g];
            s.b += lut[p.b];
            // Alpha does not weight the sums; a single pixel below 255 marks the whole block.
            s.translucent |= p.a != 255;
        }
    }
    s.count = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
    return s;
}

// Must run before the palette cap is cast to an unsigned size: difficulty -2 would give a cap of
// -6, which turns into a huge number.
void CheckDifficulty(int difficulty) {
    if (difficulty < 0 || difficulty > BlockConversion::kMaxDifficulty) {
        throw ConversionError("difficulty " + std::to_string(difficulty) + " is not one of 0, 1, 2, 3");
    }
}

}  // namespace

int BlockConversion::ReturnGridSize(int sizeIndex) {
    static constexpr int kSizes[] = {5, 10, 15, 20, 30, 50, 80, 100, 150};
    if (sizeIndex < 0 || sizeIndex > 8) return 5;
    return kSizes[sizeIndex];
}

std::string BlockConversion::GetDifficulty(int difficulty) {
    switch (difficulty) {
        case 1: return "_medium";
        case 2: return "_hard";
        case 3: return "_very_hard";
        default: return "_easy";
    }
}

// The result is the number of quantization steps per unit of channel, so a larger value means a
// finer palette. Size index 1 at difficulty 0 gives 2 * 1 * (3 / 1) = 6, and index 8 gives 2 * 1 *
// (4 / 8) = 1.
float BlockConversion::GetPrecision(int sizeIndex, int difficulty) {
    if (sizeIndex <= 0) {
        throw ConversionError("size index " + std::to_string(sizeIndex) +
                              " has no colour precision; use a size index from 1 to 8");
    }
    const float k = sizeIndex < 5 ? 3.0f : 4.0f;
    return 2.0f * static_cast<float>(difficulty + 1) * (k / static_cast<float>(sizeIndex));
}

int BlockConversion::PaletteCap(int difficulty) { return 10 * (difficulty + 1) + 4; }

// At precision 6, 0.25 becomes 1.5, rounds to 2 and returns about 0.333. At precision 1.6, a full
// channel of 1 rounds to 2 and returns 1.25, which is how values above 1 arise.
float BlockConversion::Quantize(float channel, float precision) {
    // nearbyint follows the default rounding mode, round half to even.
    return std::nearbyint(channel * precision) / precision;
}

Color BlockConversion::FindAverageColor(std::span<const Color> pixels) {
    BlockSum s;
    for (const Color& p : pixels) {
        s.r += p.r;
        s.g += p.g;
        s.b += p.b;
    }
    s.count = pixels.size();
    return s.Average();
}

int BlockConversion::NearestPaletteIndex(const Color& color, std::span<const Color> palette) {
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = static_cast<double>(color.r) - palette[i].r;
        const double dg = static_cast<double>(color.g) - palette[i].g;
        const double db = static_cast<double>(color.b) - palette[i].b;
        const double d = dr * dr + dg * dg + db * db;
        // The first entry is taken unconditionally; after that the strict comparison keeps the
        // earlier entry on a tie.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int BlockConversion::FindNearestIndex(std::span<const Color> pixels, std::span<const Color> palette) {
    if (pixels.empty()) return -1;
    for (const Color& p : pixels) {
        if (p.a < 1.0f) return -1;
    }
    return NearestPaletteIndex(FindAverageColor(pixels), palette);
}

engine::Texture2D BlockConversion::Convert(const engine::Texture2D& source, int sizeIndex, int difficulty, PixelArtPhotoHolder& record) {
    if (sizeIndex < kMinSizeIndex || sizeIndex > kMaxSizeIndex) {
        throw ConversionError("size index " + std::to_string(sizeIndex) + " is not one of 1 to 8");
    }
    CheckDifficulty(difficulty);
    const int W = source.width();
    const int H = source.height();
    const int G = ReturnGridSize(sizeIndex);
    // Passing this check guarantees a block side of at least 1, so the divisions by C below cannot
    // divide by zero.
    if (std::max(W, H) < G) {
        throw ConversionError("the image is " + std::to_string(W) + " x " + std::to_string(H) +
                              " pixels, smaller than the " + std::to_string(G) + " x " + std::to_string(G) + " grid");
    }
    // The longer side sets the block side, rounded down. A 1050 x 700 image on a grid of 10 gives
    // C = 105, w = 10 and h = 6, leaving a strip 70 pixels high without cells. Rounding can also
    // give more cells than G: 19 pixels on a grid of 10 give C = 1 and 19 cells.
    const int C = std::max(W, H) / G;
    const int w = W / C;
    const int h = H / C;
    // A very elongated image has a short side below one block: 1000 x 50 on a grid of 10 gives C =
    // 100 and h = 0.
    if (w == 0 || h == 0) {
        throw ConversionError("the image is " + std::to_string(W) + " x " + std::to_string(H) +
                              " pixels, too narrow for a " + std::to_string(G) + " x " + std::to_string(G) + " grid");
    }
    const float P = GetPrecision(sizeIndex, difficulty);
    const std::size_t cap = static_cast<std::size_t>(PaletteCap(difficulty));
    const std::span<const Color::Bytes> pixels = source.GetPixels32();

    // Palette pass over every block, the partial ones on the right and top edges included.
    std::vector<Color> palette;
    palette.reserve(cap);
    // Blocks are visited column by column and colours are numbered in order of first appearance.
    // Once the cap is reached the scan ends, and later blocks must settle for the nearest colour
    // already found.
    for (int x0 = 0; x0 < W; x0 += C) {
        const int bw = std::min(C, W - x0);
        for (int y0 = 0; y0 < H; y0 += C) {
            if (palette.size() >= cap) break;
            const Color avg = SumBlock(pixels, W, x0, y0, bw, std::min(C, H - y0)).Average();
            const Color q{Quantize(avg.r, P), Quantize(avg.g, P), Quantize(avg.b, P), 1.0f};
            bool known = false;
            for (const Color& c : palette) {
                if (c == q) {
                    known = true;
                    break;
                }
            }
            if (!known) palette.push_back(q);
        }
        if (palette.size() >= cap) break;
    }

    // Cell pass over the whole blocks only, in cell order.
    engine::Texture2D preview(w, h);
    preview.filterMode = engine::FilterMode::Point;
    std::vector<std::int16_t> fields(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const Color empty{1, 1, 1, 0};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const BlockSum s = SumBlock(pixels, W, x * C, y * C, C, C);
            int index = -1;
            // The unquantized average is matched, so a cell may get a different entry from the one
            // its own block contributed. The palette holds at least one colour here, so -1 marks
            // only a translucent block.
            if (!s.translucent) index = NearestPaletteIndex(s.Average(), palette);
            fields[PixelArtPhotoHolder::CellIndex(x, y, h)] = static_cast<std::int16_t>(index);
            preview.SetPixel(x, y, index < 0 ? empty : palette[static_cast<std::size_t>(index)]);
        }
    }
    preview.Apply();

    record.width = w;
    record.height = h;
    // The record is written only after the argument checks and both passes, so a rejected source
    // leaves it untouched. The palette can be moved now because the preview no longer needs it.
    record.colors = std::move(palette);
    record.fields = std::move(fields);
    // Sized from the record's cells, since the local vector has just been moved from.
    record.isColored.assign(record.fields.size(), 0);
    return preview;
}

}  // namespace app
