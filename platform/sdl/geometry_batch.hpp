#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

namespace platform {

// Quads in SDL pixel coordinates (top-left origin) collected into as few SDL_RenderGeometry
// calls as the draw order allows: a call is cut only when the texture or the clip changes.
// Memory is kept between frames, so a steady scene allocates nothing per frame.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    void SetRenderer(SDL_Renderer* renderer) {
        Flush();
        renderer_ = renderer;
    }
    // Corners in drawing order: lower-left, lower-right, upper-right, upper-left of the quad;
    // uv matching (SDL texture space, v down).
    void Quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4], SDL_Color color);
    // An axis-aligned rectangle.
    void Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              SDL_Color color);
    void Flush();

    std::int64_t calls() const { return calls_; }
    std::int64_t quads() const { return quads_; }
    void ResetCounters() { calls_ = quads_ = 0; }

    static SDL_Color ToSdl(const engine::Color& c, float alpha = 1.0f) {
        auto b = engine::Color(c.r, c.g, c.b, c.a * alpha).ToBytes();
        return {b.r, b.g, b.b, b.a};
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::int64_t calls_ = 0;
    std::int64_t quads_ = 0;
};

}  // namespace platform
