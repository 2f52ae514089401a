#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/grid_renderer.hpp"
#include "platform/sdl/digit_atlas.hpp"
#include "platform/sdl/painter.hpp"

namespace platform {

// Draws grid parts: one streaming texture per grid with a texel per tile, copied to the screen
// as one scaled rectangle covering the visible tiles. Only the tiles that changed, and those of
// slots whose color changed, are written and uploaded each frame. Grid lines and labels are
// drawn for visible tiles only, and only where the cells are big enough to show them.
class GridDrawer {
public:
    struct Counts {
        std::int64_t digits = 0;
        std::int64_t uploadedTexels = 0;
    };

    GridDrawer() = default;
    ~GridDrawer();
    GridDrawer(const GridDrawer&) = delete;
    GridDrawer& operator=(const GridDrawer&) = delete;

    // `toScreen` maps the grid's local space to screen pixels with y up; `height` is the
    // target's height; `clip` the camera's viewport in SDL pixels.
    void Draw(SDL_Renderer* renderer, Painter& painter, DigitAtlases& digits, const engine::GridRenderer& grid,
              const engine::Matrix4x4& toScreen, int height, const SDL_Rect& clip, std::int64_t frame, Counts& counts);
    // The renderer was made again and took every texture with it.
    void Forget();
    // Drops textures of grids not drawn for `keepFrames` frames.
    void EndFrame(std::int64_t frame, std::int64_t keepFrames = 120);

private:
    struct Cache {
        SDL_Texture* texture = nullptr;
        int columns = 0, rows = 0;
        std::uint64_t layoutVersion = ~0ull;
        std::vector<std::uint32_t> slotColors;
        std::vector<std::uint64_t> slotVersions;
        std::vector<const engine::Material*> slotMaterials;
        std::uint32_t emptyColor = 0;
        std::vector<std::uint32_t> texels;  // top row first, as SDL keeps them
        bool opaque = false;
        std::int64_t lastUsed = 0;
    };
    void Refresh(SDL_Renderer* renderer, Cache& c, const engine::GridRenderer& grid, Counts& counts);

    std::unordered_map<std::uint64_t, Cache> caches_;
    std::vector<std::uint8_t> changedSlots_;
    std::vector<std::uint8_t> darkSlots_;
};

}  // namespace platform
