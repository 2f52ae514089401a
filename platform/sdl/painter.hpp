#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/color.hpp"

namespace platform {

// Textures that SdlRenderTarget uploads carry, as their SDL user data, a number that changes with
// every upload; copies made from their pixels are kept until it moves.
//
// The drawing calls of one frame, in order, sent to SDL in the cheapest form each allows:
// opaque axis-aligned rectangles as plain fills (runs of one color in one call), axis-aligned
// textured quads as copies, anything turned or sheared as triangles batched per texture. The
// software renderer fills rectangles many times faster than it rasterizes triangles, and
// hardware renderers batch all three. Memory is kept between frames.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Painter() { ForgetStretched(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void SetRenderer(SDL_Renderer* renderer) {
        Flush();
        ForgetStretched();
        renderer_ = renderer;
    }
    // Fills and most copies are written straight into this surface (the software renderer's
    // own), which is several times faster than SDL's fills and blits and gives the same bytes.
    // Null: all through SDL.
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
    // Pixels that later drawing of this frame covers with opaque colour: what is drawn until the
    // next call leaves them alone where it writes the direct surface itself.
    static constexpr std::size_t kMaxOccluders = 8;
    void SetOccluders(std::span<const SDL_Rect> rects);
    // Whether a copy of `src` with this tint would fill its whole destination with opaque colour
    // here (one opaque texel colour throughout, drawn into the direct surface).
    bool CoversOpaque(SDL_Texture* texture, const SDL_Rect& src, SDL_Color color);
    // Forgets the stretched copies not drawn in the last `frames` frames; call once a frame.
    void EndFrame(int keepFrames = 120);
    // Drops every stretched copy (the textures they came from are gone).
    void ForgetStretched();

    // While on, the pixels any drawing may reach (within the surface and the clip) are summed
    // into one rectangle, empty when nothing could be drawn.
    void TrackTouched(bool on) {
        tracking_ = on;
        touched_ = {0, 0, 0, 0};
    }
    const SDL_Rect& touched() const { return touched_; }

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
    void BlendFillDirect();
    // `rect` lies within the surface and the clip.
    void FillSpan(const SDL_Rect& rect, SDL_Color color);
    template <class F>
    void ForVisible(int y, int x0, int x1, F&& f) const;
    // Whether every texel of `src` is the same, kept per texture upload.
    bool UniformTexel(SDL_Texture* texture, const std::uint32_t* texels, int pitch, const SDL_Rect& src, std::uint32_t& texel);
    struct UniformKey {
        SDL_Texture* texture;
        std::uintptr_t upload;
        int x, y, w, h;
        bool operator==(const UniformKey&) const = default;
    };
    struct UniformHash {
        std::size_t operator()(const UniformKey& k) const {
            std::size_t h = std::hash<const void*>()(k.texture) ^ (std::hash<std::uintptr_t>()(k.upload) * 0x9E3779B97F4A7C15ull);
            for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
            return h;
        }
    };
    std::unordered_map<UniformKey, std::optional<std::uint32_t>, UniformHash> uniform_;
    std::vector<SDL_Rect> occluders_;
    // A copy done here instead of by SDL, where ours lands on the same bytes as SDL's software
    // blit; false leaves it to SDL.
    bool CopyDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color);
    // The copy SDL scales into first (smooth, or sharp off the surface), kept while the texture keeps its pixels.
    SDL_Surface* Stretched(SDL_Texture* texture, SDL_Surface* source, const SDL_Rect& src, int w, int h, bool sharp);
    // The target's rectangle drawing may touch: the surface within the clip.
    bool Bounds(SDL_Rect& bounds) const;

    struct StretchedCopy {
        SDL_Texture* texture = nullptr;
        std::uintptr_t upload = 0;
        SDL_Rect src{};
        int w = 0, h = 0;
        bool sharp = false;
        SDL_Surface* surface = nullptr;
        std::int64_t lastUsed = 0;
    };
    std::vector<StretchedCopy> stretched_;
    std::size_t stretchedBytes_ = 0;
    std::int64_t frame_ = 0;

    SDL_Renderer* renderer_;
    SDL_Surface* direct_ = nullptr;
    bool hasClip_ = false;
    SDL_Rect clip_{};
    Pending pending_ = Pending::None;
    SDL_Color fillColor_{};
    std::vector<SDL_FRect> fills_;
    std::vector<int> columns_;
    std::vector<std::uint32_t> premultiplied_;  // of one source row, per destination column
    std::vector<std::uint8_t> alphas_;
    std::vector<std::uint32_t> texelPre_;
    std::vector<std::uint8_t> texelAlpha_;
    std::vector<std::uint32_t> before_, after_;  // the last row blended, as it was and as it came out
    SDL_Texture* triTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Counters counters_;
    bool tracking_ = false;
    SDL_Rect touched_{0, 0, 0, 0};
    void Touch(float x0, float y0, float x1, float y1);
};

}  // namespace platform
