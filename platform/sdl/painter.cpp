/*
 * Collects drawing calls into two queues, plain fills of one color and triangles of one texture,
 * and sends a queue off when a call does not fit it. At most one queue holds anything at a time,
 * and pending_ tells which, so the drawing order survives the batching. Copies are not queued:
 * they Flush first and go to SDL at once. When a direct surface is set, opaque fills and
 * StretchDirect write its pixels themselves, after SDL has finished its own queued work.
 */
#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void Painter::FillDirect() {
    // What SDL has queued so far must land first, to keep the drawing order.
    SDL_RenderFlush(renderer_);
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    // A clip that misses the surface leaves nothing to draw; FlushFills still empties the queue
    // afterwards.
    if (hasClip_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return;
    const Uint32 pixel = SDL_MapRGBA(direct_->format, fillColor_.r, fillColor_.g, fillColor_.b, fillColor_.a);
    // SDL_FillRect clips to the surface's clip, which the renderer leaves set to whatever it
    // last used: ours goes in for the fills and the renderer's comes back after.
    SDL_Rect rendererClip;
    SDL_GetClipRect(direct_, &rendererClip);
    SDL_SetClipRect(direct_, &bounds);
    if (SDL_MUSTLOCK(direct_)) SDL_LockSurface(direct_);
    auto* base = static_cast<Uint8*>(direct_->pixels);
    for (const SDL_FRect& f : fills_) {
        // Both edges are rounded, not the size, so rectangles that share an edge meet exactly: x
        // 10.4 with width 5.2 covers pixels 10 to 15.
        int x0 = static_cast<int>(std::floor(f.x + 0.5f)), y0 = static_cast<int>(std::floor(f.y + 0.5f));
        int x1 = static_cast<int>(std::floor(f.x + f.w + 0.5f)), y1 = static_cast<int>(std::floor(f.y + f.h + 0.5f));
        x0 = std::max(x0, bounds.x);
        y0 = std::max(y0, bounds.y);
        x1 = std::min(x1, bounds.x + bounds.w);
        y1 = std::min(y1, bounds.y + bounds.h);
        if (x1 <= x0 || y1 <= y0) continue;
        if (x1 - x0 >= 512) {
            // Long rows: SDL's streaming fill is the faster one there.
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_FillRect(direct_, &r, pixel);
            continue;
        }
        for (int y = y0; y < y1; ++y) {
            // The pitch is in bytes and may exceed the width times 4, so rows are stepped through
            // a byte pointer.
            auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch);
            std::fill(row + x0, row + x1, pixel);
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    SDL_SetClipRect(direct_, &rendererClip);
}

// Leaves pending_ alone; Flush, Fill and Quad set it themselves right after.
void Painter::FlushFills() {
    if (fills_.empty()) return;
    // Direct writes replace pixels without blending and store 32-bit values, hence the tests for
    // full alpha and 4 bytes per pixel.
    if (direct_ && fillColor_.a == 255 && direct_->format->BytesPerPixel == 4) {
        FillDirect();
        ++counters_.calls;
        fills_.clear();
        return;
    }
    // Opaque fills need no blending, which is the fast path of the software renderer.
    SDL_SetRenderDrawBlendMode(renderer_, fillColor_.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, fillColor_.r, fillColor_.g, fillColor_.b, fillColor_.a);
    SDL_RenderFillRectsF(renderer_, fills_.data(), static_cast<int>(fills_.size()));
    ++counters_.calls;
    fills_.clear();
}

void Painter::FlushTriangles() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, triTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++counters_.calls;
    }
    vertices_.clear();
    indices_.clear();
}

// The order of the two calls does not matter, as one of the queues is always empty.
void Painter::Flush() {
    FlushFills();
    FlushTriangles();
    pending_ = Pending::None;
}

void Painter::Fill(const SDL_FRect& rect, SDL_Color color) {
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    if (pending_ == Pending::Triangles) FlushTriangles();
    // One SDL call carries a single draw color, so a new color ends the run.
    if (pending_ == Pending::Fills && !SameColor(color, fillColor_)) FlushFills();
    pending_ = Pending::Fills;
    fillColor_ = color;
    fills_.push_back(rect);
    ++counters_.fills;
    counters_.filledPixels += static_cast<double>(rect.w) * static_cast<double>(rect.h);
}

// True means the copy is dealt with, even when the clip leaves nothing to draw; only false asks
// the caller to draw it. Nothing is blended and src is not checked against the texels, so the
// caller must pass opaque texels and a src inside them.
bool Painter::StretchDirect(const std::uint32_t* texels, int pitch, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!direct_ || direct_->format->format != SDL_PIXELFORMAT_ARGB8888 || src.w <= 0 || src.h <= 0 || dst.w <= 0 ||
        dst.h <= 0)
        return false;
    // Both queues, ours and then SDL's, must reach the surface before pixels are written to it by
    // hand.
    Flush();
    SDL_RenderFlush(renderer_);
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    if (hasClip_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return true;
    const int x0 = std::max(static_cast<int>(std::lround(dst.x)), bounds.x);
    const int x1 = std::min(static_cast<int>(std::lround(dst.x + dst.w)), bounds.x + bounds.w);
    const int y0 = std::max(static_cast<int>(std::lround(dst.y)), bounds.y);
    const int y1 = std::min(static_cast<int>(std::lround(dst.y + dst.h)), bounds.y + bounds.h);
    if (x1 <= x0 || y1 <= y0) return true;
    const double sx = static_cast<double>(src.w) / dst.w, sy = static_cast<double>(src.h) / dst.h;
    // The source column for each target pixel is the same in every row, so it is worked out once.
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns_[static_cast<std::size_t>(x - x0)] =
            src.x + std::clamp(static_cast<int>((x + 0.5 - dst.x) * sx), 0, src.w - 1);
    if (SDL_MUSTLOCK(direct_)) SDL_LockSurface(direct_);
    auto* base = static_cast<Uint8*>(direct_->pixels);
    // No row of a valid src is -1, so the first pass always fills a row before memcpy can read
    // last.
    int lastRow = -1;
    Uint32* last = nullptr;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch) + x0;
        const int r = src.y + std::clamp(static_cast<int>((y + 0.5 - dst.y) * sy), 0, src.h - 1);
        // Rows that come from one texel row are copies of the first of them.
        if (r == lastRow) {
            std::memcpy(row, last, bytes);
            continue;
        }
        const std::uint32_t* in = texels + static_cast<std::ptrdiff_t>(r) * pitch;
        // in is a whole texel row, because columns_ already includes src.x.
        for (std::size_t i = 0; i < columns_.size(); ++i) row[i] = in[columns_[i]];
        lastRow = r;
        last = row;
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    ++counters_.copies;
    ++counters_.calls;
    return true;
}

void Painter::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color, bool flipX,
                   bool flipY) {
    CopyTurned(texture, src, dst, 0.0, color, flipX, flipY);
}

void Painter::CopyTurned(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees, SDL_Color color,
                         bool flipX, bool flipY) {
    if (!texture || color.a == 0 || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    Flush();
    // The tint is state kept on the texture, so it is set for each copy. The Flush above has
    // already sent triangles that use the same texture.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++counters_.copies;
    ++counters_.calls;
}

// Joins the current batch if the texture matches, null included; otherwise what is queued is sent
// first. The color travels in the vertices, so one batch can mix colors.
void Painter::Quad(SDL_Texture* texture, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color color) {
    if (color.a == 0) return;
    if (pending_ == Pending::Fills) FlushFills();
    if (pending_ == Pending::Triangles && texture != triTexture_) FlushTriangles();
    if (vertices_.size() > 4'000'000) FlushTriangles();
    pending_ = Pending::Triangles;
    triTexture_ = texture;
    if (texture) {
        // Clears the tint an earlier CopyTurned may have left on this texture.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], color, uv[i]});
    // Two triangles share the diagonal from corner 0 to corner 2: the second quad of a batch, with
    // base 4, adds 4, 5, 6 and 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++counters_.triangles;
}

}  // namespace platform
