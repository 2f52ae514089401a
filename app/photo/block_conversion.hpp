#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/color.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

// A source image or a size that cannot be turned into a picture; the message is fit for the user.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& what) : std::runtime_error(what) {}
};

// The block conversion of a photo into a picture: the source is cut into square blocks, each
// block's average color is quantized into a capped palette, and every whole block becomes one
// cell. The command line, the batch screens, the create-picture screens and the tests share it.
struct BlockConversion {
    static constexpr int kMinSizeIndex = 1;
    static constexpr int kMaxSizeIndex = 8;
    static constexpr int kMaxDifficulty = 3;

    // Grid size G of a size index; any index outside 0..8 gives 5.
    static int ReturnGridSize(int sizeIndex);
    // "_easy", "_medium", "_hard", "_very_hard"; anything else "_easy".
    static std::string GetDifficulty(int difficulty);
    // P = 2 (d + 1) (k / s), k = 3 below index 5 and 4 from it on. Index 0 would divide by
    // zero and negative ones give a meaningless precision, so both throw ConversionError.
    static float GetPrecision(int sizeIndex, int difficulty);
    // 10 (d + 1) + 4 colors.
    static int PaletteCap(int difficulty);
    // c * P rounded half to even, divided by P. Values above 1 are kept as computed.
    static float Quantize(float channel, float precision);

    // Mean of r, g and b; alpha is 1 whatever the pixels' alpha. An empty list gives black.
    static engine::Color FindAverageColor(std::span<const engine::Color> pixels);
    // -1 when any pixel is not fully opaque (or there are none); otherwise the palette number
    // nearest to the average by r, g, b distance, the lower number on a tie.
    static int FindNearestIndex(std::span<const engine::Color> pixels, std::span<const engine::Color> palette);
    // Nearest palette number to one color, the lower number on a tie; -1 for an empty palette.
    static int NearestPaletteIndex(const engine::Color& color, std::span<const engine::Color> palette);

    // Converts `source` at size index s and difficulty d into `record` (size, palette, cells and
    // an all-false coloring state; its other fields are left alone) and returns the preview, one
    // pixel per cell. Throws ConversionError for a size index outside 1..8, a difficulty outside
    // 0..3 or a source too small for the grid.
    static engine::Texture2D Convert(const engine::Texture2D& source, int sizeIndex, int difficulty, PixelArtPhotoHolder& record);
};

}  // namespace app
