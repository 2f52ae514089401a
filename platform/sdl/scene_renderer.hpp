#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/draw_list.hpp"
#include "platform/sdl/geometry_batch.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace engine {
class Camera;
class Node;
class TextMesh;
class Text;
}  // namespace engine

namespace platform {

class FontLibrary;

// Draws the engine's scenes with one SDL renderer: world parts through every showing camera in
// camera order (each camera clears and clips to its own viewport), then the interface canvases
// in their order on top.
//
// World parts go through each camera's draw list, which already leaves out what is off screen.
// Quads, sprites and cell numbers share one batch per texture: plain quads use the white texel of
// the digit atlas, so a board of thousands of cells draws in a handful of calls. Digits are drawn
// only where they would be at least kMinDigitPixels high; smaller ones are skipped.
class SceneRenderer {
public:
    static constexpr float kMinDigitPixels = 7.0f;

    struct Stats {
        std::int64_t quads = 0;      // quads sent (cells, sprites, glyph quads, interface rects)
        std::int64_t batches = 0;    // geometry calls
        std::int64_t worldParts = 0; // world parts that passed culling
        std::int64_t digits = 0;     // cell-number digits drawn
        std::int64_t hiddenDigits = 0;  // numbers too small to read, not drawn
        std::int64_t texts = 0;      // text segments drawn from line textures
    };

    SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws everything that is showing into the renderer's current target (the window, the
    // offscreen surface or a bound offscreen image), sized as engine::Screen says.
    void Draw();
    // Draws what `camera` sees, alone, into a new width x height image. The camera's viewport
    // rectangle is taken as the whole image.
    PixelImage DrawCamera(const engine::Camera& camera, int width, int height);
    // Draws the whole scene into a new width x height image, as if the screen had that size.
    PixelImage DrawToImage(int width, int height);

    // Behind everything, where no camera clears.
    engine::Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    const Stats& stats() const { return stats_; }

private:
    struct Digit {
        float u0, v0, u1, v1;
        float advance;  // in line heights
        float width;    // glyph box width in line heights
    };

    void EnsureAtlas();
    void DrawWorld(const engine::Camera& camera, std::size_t slot);
    void DrawCanvases();
    void DrawUiNode(const engine::Node& node, float alpha, SDL_Rect clip, bool clipped);
    void DrawTextMesh(const engine::TextMesh& text, const engine::Matrix4x4& toScreen);
    void DrawUiText(const engine::Text& text, const engine::Matrix4x4& toScreen, float scale, float alpha);
    void SetClip(const SDL_Rect* clip);
    // Screen (bottom-left origin) to SDL pixels.
    SDL_FPoint Px(const engine::Matrix4x4& m, float x, float y) const;
    void TexturedQuad(SDL_Texture* tex, const engine::Matrix4x4& m, const engine::Rect& local, const engine::Rect& uv,
                      SDL_Color color);

    SdlRenderTarget& target_;
    FontLibrary* fonts_;
    GeometryBatch batch_;
    Stats stats_;
    int height_ = 0;  // of the target being drawn
    int generation_ = -1;

    SDL_Texture* atlas_ = nullptr;
    float whiteU_ = 0, whiteV_ = 0;
    std::array<Digit, 10> digits_{};
    std::vector<engine::DrawList> lists_;
};

}  // namespace platform
