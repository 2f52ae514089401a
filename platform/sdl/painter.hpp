#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/color.hpp"

namespace platform {

// The drawing calls of one frame, in order, sent to SDL in the cheapest form each allows:
// opaque axis-aligned rectangles as plain fills (runs of one color in one call), axis-aligned
// textured quads as copies, anything turned or sheared as triangles batched per texture. The
// software renderer fills rectangles many times faster than it rasterizes triangles, and
// hardware renderers batch all three. Memory is kept between frames.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    void SetRenderer(SDL_Renderer* renderer) {
        Flush();
        renderer_ = renderer;
    }
    // Opaque fills are written straight into this surface (the software renderer's own), which
    // is several times faster than SDL's fill for rectangles of a few hundred pixels. Null: all
    // through SDL.
    void SetDirectSurface(SDL_Surface* surface) {
        Flush();
        direct_ = surface;
    }
    // The clip the renderer was given, in pixels; null for none. Direct fills honour it.
    void SetClip(const SDL_Rect* clip) {
        Flush();
        hasClip_ = clip != nullptr;
        if (clip) clip_ = *clip;
        SDL_RenderSetClipRect(renderer_, clip);
    }

    // SDL pixel coordinates, top-left origin.
    void Fill(const SDL_FRect& rect, SDL_Color color);
    // `src` in texels; flips mirror the texture inside `dst`.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color, bool flipX, bool flipY);
    // The same turned clockwise by `degrees` about the middle of `dst` (flips apply before the turn).
    void CopyTurned(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees, SDL_Color color,
                    bool flipX, bool flipY);
    // Corners and texture coordinates (SDL texture space, v down) of a quad in any orientation;
    // a null texture fills it with the color.
    void Quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4], SDL_Color color);
    // Opaque texels (ARGB, `pitch` texels a row) stretched nearest-neighbour from `src` onto
    // `dst`, written straight into the direct surface. False when there is none, or it is not
    // ARGB8888: the caller then copies through SDL.
    bool StretchDirect(const std::uint32_t* texels, int pitch, const SDL_Rect& src, const SDL_FRect& dst);
    // Sends whatever is pending; needed before changing the clip or reading pixels.
    void Flush();

    struct Counters {
        std::int64_t fills = 0, copies = 0, triangles = 0, calls = 0;
        double filledPixels = 0;  // area of the fills, overlaps counted each time
    };
    const Counters& counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

    static SDL_Color ToSdl(const engine::Color& c, float alpha = 1.0f) {
        auto b = engine::Color(c.r, c.g, c.b, c.a * alpha).ToBytes();
        return {b.r, b.g, b.b, b.a};
    }

private:
    enum class Pending { None, Fills, Triangles };
    void FlushFills();
    void FlushTriangles();
    void FillDirect();

    SDL_Renderer* renderer_;
    SDL_Surface* direct_ = nullptr;
    bool hasClip_ = false;
    SDL_Rect clip_{};
    Pending pending_ = Pending::None;
    SDL_Color fillColor_{};
    std::vector<SDL_FRect> fills_;
    std::vector<int> columns_;
    SDL_Texture* triTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Counters counters_;
};

}  // namespace platform
