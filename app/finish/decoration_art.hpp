#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Texture2D;
}

namespace app {

// The shipped decoration art (resources/Decor, made by the content build): effect tiles (one
// cell's overlay), backgrounds, frames and the watermark. Read once per run.
struct DecorationArt {
    std::vector<std::shared_ptr<engine::Texture2D>> effects;
    std::vector<std::shared_ptr<engine::Texture2D>> backgrounds;
    std::vector<std::shared_ptr<engine::Texture2D>> frames;
    std::shared_ptr<engine::Texture2D> watermark;

    static const DecorationArt& Shipped();
};

// The overlay of a whole board: `tile` laid over every non-empty cell of a width x height grid
// (cell order x * height + y, -1 empty), transparent over empty cells. Each cell gets a square of
// texels sized so the overlay stays within about 1024 texels a side.
std::shared_ptr<engine::Texture2D> ComposeEffect(const engine::Texture2D& tile, std::span<const std::int16_t> numbers,
                                                 int width, int height);
// A list thumbnail for an effect: the tile over a few cells of sample colours.
std::shared_ptr<engine::Texture2D> EffectThumbnail(const engine::Texture2D& tile);

}  // namespace app
