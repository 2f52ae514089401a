/*
 * Queues rectangles and quads, then draws them either through SDL's renderer or, when a direct
 * surface is set, by writing its pixels here. Fill and Quad only add to a batch; a change of
 * colour, texture or kind of shape sends the batch out, and a copy flushes it first so that the
 * drawing order holds. Every path that writes the surface also calls SDL_RenderFlush beforehand,
 * since SDL keeps a queue of its own. Direct fills and texture copies are cut to the surface and
 * clip, then row by row to the parts that no occluder hides. Stretched copies and the answers
 * about one-coloured regions are cached under the texture's upload number, so new pixels miss the
 * old entries.
 */
#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {

namespace {
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The copies and fills below reproduce SDL's software blits byte for byte (ARGB8888 target,
// RGBA32 textures with blending); painter_test holds them against SDL itself.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) { return a * b / 255; }

// An unscaled copy with no colour or alpha modulation: SDL's per-pixel alpha blit.
inline void BlendPlain(std::uint32_t s, std::uint32_t& d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return;
    const std::uint32_t r = s & 0xFF, g = (s >> 8) & 0xFF, b = (s >> 16) & 0xFF;
    if (a == 255) {
        // The texel holds red in its low byte and the target holds blue there, so even an opaque
        // texel has to be reordered.
        d = 0xFF000000u | r << 16 | g << 8 | b;
        return;
    }
    // Signed, because a target channel brighter than the texel gives a negative difference.
    const int ia = static_cast<int>(a);
    int dr = static_cast<int>((d >> 16) & 0xFF), dg = static_cast<int>((d >> 8) & 0xFF), db = static_cast<int>(d & 0xFF);
    // The shift divides by 256 and rounds down, so results differ slightly from a division by 255:
    // white at alpha 128 over black gives 255 * 128 >> 8 = 127. FillSpan gives 128 for the same
    // colours, which is why CopyDirect keeps the two blends apart.
    dr += ((static_cast<int>(r) - dr) * ia) >> 8;
    dg += ((static_cast<int>(g) - dg) * ia) >> 8;
    db += ((static_cast<int>(b) - db) * ia) >> 8;
    // Alpha is truncated the same way: a texel of alpha 128 over an opaque pixel leaves 128 + (255
    // * 127 >> 8) = 254.
    const std::uint32_t da = a + (((d >> 24) * (255 - a)) >> 8);
    d = da << 24 | static_cast<std::uint32_t>(dr) << 16 | static_cast<std::uint32_t>(dg) << 8 | static_cast<std::uint32_t>(db);
}

// The tint of a copy, neutral by default. `colored` has to be set whenever r, g or b is not 255,
// because Premultiply ignores those three without it; `a` is applied regardless.
struct Modulation {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool colored = false;
};

// A scaled or modulated copy: SDL's generic blitter, which blends premultiplied. The texel after
// tinting, premultiplied, as an ARGB word; its alpha goes to `alpha`.
inline std::uint32_t Premultiply(std::uint32_t s, const Modulation& m, std::uint32_t& alpha) {
    // Texel alpha and tint alpha combine first, and the colour is multiplied by the result: 128
    // with 128 gives 16384 / 255 = 64.
    const std::uint32_t a = Mul255(s >> 24, m.a);
    alpha = a;
    if (a == 0) return 0;
    std::uint32_t r = s & 0xFF, g = (s >> 8) & 0xFF, b = (s >> 16) & 0xFF;
    // Tint comes before alpha. Each Mul255 drops its fraction, so swapping or merging the two
    // steps could change the resulting bytes.
    if (m.colored) {
        r = Mul255(r, m.r);
        g = Mul255(g, m.g);
        b = Mul255(b, m.b);
    }
    if (a != 255) {
        r = Mul255(r, a);
        g = Mul255(g, a);
        b = Mul255(b, a);
    }
    return a << 24 | r << 16 | g << 8 | b;
}

// d = pre + d * (255 - alpha) / 255 per channel, two channels to a multiply: each product fits
// its 16 bits, and (x + 1 + (x >> 8)) >> 8 is x / 255 for every product of two bytes.
inline void BlendPremultiplied(std::uint32_t pre, std::uint32_t alpha, std::uint32_t& d) {
    if (alpha == 0) return;
    if (alpha == 255) {
        d = pre;
        return;
    }
    const std::uint32_t ia = 255 - alpha;
    // Red and blue sit in separate 16-bit halves. The largest product here is 255 * 254 = 64770,
    // so neither half spills into the other, even with the rounding terms added below.
    std::uint32_t rb = (d & 0x00FF00FFu) * ia;
    // For a channel of 200 and ia of 127 the product is 25400; (25400 + 1 + 99) >> 8 is 99, the
    // same as 25400 / 255.
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // Alpha and green are shifted down for the multiply. Their quotients end up in the high byte
    // of each half, which is already their place in the pixel, so the next line masks without
    // shifting back.
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia;
    ag = (ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    // A plain addition cannot carry between channels: a premultiplied channel is at most alpha,
    // and the scaled target channel is at most 255 - alpha.
    d = pre + (rb | ag);
}

inline void BlendModulated(std::uint32_t s, std::uint32_t& d, const Modulation& m) {
    std::uint32_t alpha = 0;
    const std::uint32_t pre = Premultiply(s, m, alpha);
    BlendPremultiplied(pre, alpha, d);
}

// RGBA32 texels to ARGB8888 pixels and back: red and blue trade places.
inline std::uint32_t SwapRedBlue(std::uint32_t t) { return (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16); }

// Whether a cast to int keeps the value exactly. The limit keeps it well inside the range of int,
// and NaN fails the first comparison.
bool Integral(float v) { return v == std::floor(v) && std::fabs(v) < 1e8f; }

// Budget for the pixels held in `stretched_`, enforced by Stretched when it adds a copy.
constexpr std::size_t kMaxStretchedBytes = std::size_t{96} << 20;
}  // namespace

// Grows `touched_` by the box given, cut to the surface and clip in force at the time of the call.
// The drawing methods call it when work is queued, not when it is flushed.
void Painter::Touch(float x0, float y0, float x1, float y1) {
    if (!tracking_) return;
    // A pixel more on each side than any rounding could reach.
    SDL_Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    // The width is measured from the widened left edge: 2.3 to 5.6 starts at column 1 and gets 6 +
    // 1 - 1 = 6 columns, so 1 to 6.
    r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
    SDL_Rect bounds{0, 0, 0, 0};
    int w = 0, h = 0;
    if (direct_) {
        w = direct_->w;
        h = direct_->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        return;
    }
    bounds = {0, 0, w, h};
    if (hasClip_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return;
    if (!SDL_IntersectRect(&r, &bounds, &r)) return;
    if (touched_.w <= 0 || touched_.h <= 0)
        touched_ = r;
    else
        SDL_UnionRect(&touched_, &r, &touched_);
}

// False when the clip leaves nothing of the surface, in which case the caller has nothing to draw.
// Needs `direct_` to be set, which the callers check first.
bool Painter::Bounds(SDL_Rect& bounds) const {
    bounds = {0, 0, direct_->w, direct_->h};
    return !hasClip_ || SDL_IntersectRect(&bounds, &clip_, &bounds);
}

void Painter::SetOccluders(std::span<const SDL_Rect> rects) {
    // An unchanged list costs no flush, so batches can run on. The comparison is against the
    // sorted list, so the same rectangles in another order count as a change.
    if (rects.size() == occluders_.size() &&
        std::equal(rects.begin(), rects.end(), occluders_.begin(), [](const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }))
        return;
    // What is pending was drawn under the old ones.
    Flush();
    occluders_.assign(rects.begin(), rects.end());
    // Left to right, so each row takes its cuts in order.
    std::sort(occluders_.begin(), occluders_.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
}

bool Painter::CoversOpaque(SDL_Texture* texture, const SDL_Rect& src, SDL_Color color) {
    // These conditions follow those of CopyDirect: the answer is only of use when the copy will be
    // written here. A tint with alpha below 255 could never cover.
    if (!direct_ || direct_->format->format != SDL_PIXELFORMAT_ARGB8888 || color.a != 255) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    std::uint32_t same = 0;
    // The pitch is in bytes and UniformTexel wants texels. Only the texel's alpha matters, as the
    // tint's alpha is already known to be 255 and its colour cannot make the result less opaque.
    return UniformTexel(texture, static_cast<const std::uint32_t*>(pixels), pitch / 4, src, same) && (same >> 24) == 255;
}

template <class F>
void Painter::ForVisible(int y, int x0, int x1, F&& f) const {
    // Spans handed to `f` are half open: the first column is drawn, the last is not.
    if (occluders_.empty()) {
        f(x0, x1);
        return;
    }
    // The parts of the row that later opaque drawing covers are left out.
    int x = x0;
    // `x` is the first column not yet dealt with. For a row from 0 to 100 with occluders over 10
    // to 30 and 20 to 50, `f` gets 0 to 10, then x moves to 30 and on to 50, and the rest is 50 to
    // 100.
    for (const SDL_Rect& o : occluders_) {
        if (y < o.y || y >= o.y + o.h || o.x + o.w <= x) continue;
        // Relies on the sorting in SetOccluders: once one occluder starts past the row's end, all
        // later ones do too.
        if (o.x >= x1) break;
        if (o.x > x) f(x, o.x);
        x = std::max(x, o.x + o.w);
        if (x >= x1) return;
    }
    if (x < x1) f(x, x1);
}

// Fills or blends one rectangle in the direct surface, which must have 4-byte pixels. A
// translucent colour further needs ARGB8888, because the tables below are built for that channel
// order; FlushFills and CopyDirect see to both.
void Painter::FillSpan(const SDL_Rect& r, SDL_Color color) {
    if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
    auto* base = static_cast<Uint8*>(direct_->pixels);
    auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch); };
    if (color.a == 255) {
        const Uint32 pixel = SDL_MapRGBA(direct_->format, color.r, color.g, color.b, 255);
        // SDL_FillRect cannot leave out covered parts of a row, so it is used only while there are
        // no occluders.
        if (occluders_.empty() && r.w >= 512) {
            // Long rows: SDL's streaming fill is the faster one there. It clips to the surface's
            // clip, which the renderer leaves set to whatever it last used.
            SDL_Rect rendererClip;
            SDL_GetClipRect(direct_, &rendererClip);
            SDL_SetClipRect(direct_, nullptr);
            SDL_FillRect(direct_, &r, pixel);
            SDL_SetClipRect(direct_, &rendererClip);
            return;
        }
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::uint32_t* row = rowAt(y);
            ForVisible(y, r.x, r.x + r.w, [&](int a, int b) { std::fill(row + a, row + b, pixel); });
        }
        return;
    }
    // SDL blends a fill premultiplied; one table per channel holds the whole sum.
    const std::uint32_t a = color.a, ia = 255 - a;
    std::array<std::uint32_t, 256> tr, tg, tb, ta;
    // The fill's share of each channel, the same for every pixel. Red 255 at alpha 128 gives 128;
    // over a target red of 100 the table adds 127 * 100 / 255 = 49, for 177.
    const std::uint32_t pr = Mul255(color.r, a), pg = Mul255(color.g, a), pb = Mul255(color.b, a);
    for (std::uint32_t v = 0; v < 256; ++v) {
        // k is at most 255 - a and each share at most a, so no entry exceeds 255 and the shifted
        // bytes never overlap.
        const std::uint32_t k = Mul255(ia, v);
        tr[v] = (k + pr) << 16;
        tg[v] = (k + pg) << 8;
        tb[v] = k + pb;
        ta[v] = (k + a) << 24;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = rowAt(y);
        ForVisible(y, r.x, r.x + r.w, [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t d = row[x];
                // The entries are already shifted into place, so a pixel takes four lookups and no
                // multiplication.
                row[x] = ta[d >> 24] | tr[(d >> 16) & 0xFF] | tg[(d >> 8) & 0xFF] | tb[d & 0xFF];
            }
        });
    }
}

// Reached only for an ARGB8888 surface and rectangles with whole-number coordinates, both checked
// in FlushFills, so the casts to int lose nothing. Rectangles are blended in the order they were
// queued, and where two overlap the colour is applied twice.
void Painter::BlendFillDirect() {
    SDL_RenderFlush(renderer_);
    SDL_Rect bounds;
    if (!Bounds(bounds)) return;
    for (const SDL_FRect& f : fills_) {
        // SDL takes the whole part of each edge.
        SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
        if (SDL_IntersectRect(&r, &bounds, &r)) FillSpan(r, fillColor_);
    }
}

void Painter::FillDirect() {
    // What SDL has queued so far must land first, to keep the drawing order.
    SDL_RenderFlush(renderer_);
    SDL_Rect bounds;
    if (!Bounds(bounds)) return;
    for (const SDL_FRect& f : fills_) {
        // Each edge is rounded by itself instead of rounding the width, so neighbours that share
        // an edge meet exactly: 0.4 to 1.6 becomes 0 to 2, and a rectangle starting at 1.6 starts
        // at 2. One from 0.6 to 1.2 rounds to no width and draws nothing.
        const int x0 = static_cast<int>(std::floor(f.x + 0.5f)), y0 = static_cast<int>(std::floor(f.y + 0.5f));
        const int x1 = static_cast<int>(std::floor(f.x + f.w + 0.5f)), y1 = static_cast<int>(std::floor(f.y + f.h + 0.5f));
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        if (SDL_IntersectRect(&r, &bounds, &r)) FillSpan(r, fillColor_);
    }
}

// `pitch` counts texels, not bytes, and `src` must be non-empty and inside the texture, since the
// scan reads its first texel unchecked. `texel` is set only when the result is true.
bool Painter::UniformTexel(SDL_Texture* texture, const std::uint32_t* texels, int pitch, const SDL_Rect& src,
                           std::uint32_t& texel) {
    // The user data is a number stored in a pointer and is never dereferenced; zero means the
    // texture carries no upload number.
    const auto upload = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    auto scan = [&] {
        const std::uint32_t first = texels[static_cast<std::ptrdiff_t>(src.y) * pitch + src.x];
        for (int y = src.y; y < src.y + src.h; ++y) {
            const std::uint32_t* row = texels + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = src.x; x < src.x + src.w; ++x)
                if (row[x] != first) return std::optional<std::uint32_t>();
        }
        return std::optional<std::uint32_t>(first);
    };
    // Without an upload number nothing would tell when a kept answer goes stale. A region of 8 by
    // 8 is scanned on every call, while one of 9 by 8 is reported as not uniform without a look,
    // which costs speed but not correctness.
    if (upload == 0) {
        // Unknown uploads are not kept; small ones are cheap to look at.
        if (src.w * src.h > 64) return false;
        auto u = scan();
        if (u) texel = *u;
        return u.has_value();
    }
    const UniformKey key{texture, upload, src.x, src.y, src.w, src.h};
    auto it = uniform_.find(key);
    if (it == uniform_.end()) {
        // Entries for earlier uploads are never looked up again and would pile up. Dropping the
        // whole table is harmless, as a lost answer is only scanned for once more.
        if (uniform_.size() > 4096) uniform_.clear();
        auto u = scan();
        // An empty optional records that the region is mixed, so a negative answer is remembered
        // too and not scanned for on each draw.
        it = uniform_.emplace(key, u ? std::optional<std::uint32_t>(*u) : std::nullopt).first;
    }
    if (!it->second) return false;
    texel = *it->second;
    return true;
}

// Sends the queued rectangles, all of one colour, by the first of three routes that fits: opaque
// into the surface, translucent into the surface, or through SDL. Each route counts as one call
// and has to empty `fills_`, or the batch would be drawn again.
void Painter::FlushFills() {
    if (fills_.empty()) return;
    // Opaque pixels are mapped to the surface's format and simply stored, so any 4-byte format
    // will do here.
    if (direct_ && fillColor_.a == 255 && direct_->format->BytesPerPixel == 4) {
        FillDirect();
        ++counters_.calls;
        fills_.clear();
        return;
    }
    // Blending reads the target's channels, so the exact format matters, and a single rectangle
    // with a fractional coordinate sends the entire batch to SDL.
    if (direct_ && direct_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
        std::all_of(fills_.begin(), fills_.end(),
                    [](const SDL_FRect& f) { return Integral(f.x) && Integral(f.y) && Integral(f.w) && Integral(f.h); })) {
        BlendFillDirect();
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

// At most one of the two batches holds anything, because Fill and Quad each send the other's
// before adding their own. The order of these two calls therefore does not affect the picture.
void Painter::Flush() {
    FlushFills();
    FlushTriangles();
    pending_ = Pending::None;
}

void Painter::Fill(const SDL_FRect& rect, SDL_Color color) {
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    Touch(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
    if (pending_ == Pending::Triangles) FlushTriangles();
    // The batch has a single colour, so it must go out before `fillColor_` is overwritten;
    // otherwise the rectangles already queued would take the new colour.
    if (pending_ == Pending::Fills && !SameColor(color, fillColor_)) FlushFills();
    pending_ = Pending::Fills;
    fillColor_ = color;
    fills_.push_back(rect);
    ++counters_.fills;
    // Counted from the size asked for, before clip, surface edges and occluders cut it.
    counters_.filledPixels += static_cast<double>(rect.w) * static_cast<double>(rect.h);
}

bool Painter::StretchDirect(const std::uint32_t* texels, int pitch, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!direct_ || direct_->format->format != SDL_PIXELFORMAT_ARGB8888 || src.w <= 0 || src.h <= 0 || dst.w <= 0 ||
        dst.h <= 0)
        return false;
    // The painter's own batch has to reach SDL before SDL's queue is emptied, or the older drawing
    // would land on top of these pixels.
    Touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    Flush();
    SDL_RenderFlush(renderer_);
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    // True means handled, and that includes having nothing visible to draw; the caller must not
    // try again through SDL.
    if (hasClip_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return true;
    const int x0 = std::max(static_cast<int>(std::lround(dst.x)), bounds.x);
    const int x1 = std::min(static_cast<int>(std::lround(dst.x + dst.w)), bounds.x + bounds.w);
    const int y0 = std::max(static_cast<int>(std::lround(dst.y)), bounds.y);
    const int y1 = std::min(static_cast<int>(std::lround(dst.y + dst.h)), bounds.y + bounds.h);
    if (x1 <= x0 || y1 <= y0) return true;
    const double sx = static_cast<double>(src.w) / dst.w, sy = static_cast<double>(src.h) / dst.h;
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    // The source column for each pixel, sampled at the pixel's centre: 2 texels over 4 pixels give
    // 0, 0, 1, 1. The clamp is needed at rounded edges: 7 texels over a width of 3.5 from 0 cover
    // pixels 0 to 3, and the centre of pixel 3 maps to 3.5 * 2 = 7, one past the last texel.
    for (int x = x0; x < x1; ++x)
        columns_[static_cast<std::size_t>(x - x0)] =
            src.x + std::clamp(static_cast<int>((x + 0.5 - dst.x) * sx), 0, src.w - 1);
    if (SDL_MUSTLOCK(direct_)) SDL_LockSurface(direct_);
    auto* base = static_cast<Uint8*>(direct_->pixels);
    // Names the texel row that `last` was made from; `last` points into the surface itself, at a
    // row finished earlier in this loop.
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
    // Turned away before Touch and Flush, so an empty or invisible copy neither breaks up a batch
    // nor widens the touched rectangle.
    if (!texture || color.a == 0 || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (degrees == 0.0) {
        Touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    } else {
        // Turned about its middle it stays within the circle through its corners.
        const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
        // Half the diagonal: a rectangle of 30 by 40 gets a radius of 25.
        const float rad = std::sqrt(dst.w * dst.w + dst.h * dst.h) * 0.5f;
        Touch(cx - rad, cy - rad, cx + rad, cy + rad);
    }
    Flush();
    // CopyDirect handles neither turns nor flips. When it returns false it has written no pixels,
    // so the copy can still be made by SDL below.
    if (degrees == 0.0 && !flipX && !flipY && CopyDirect(texture, src, dst, color)) {
        ++counters_.copies;
        ++counters_.calls;
        return;
    }
    // Modulation stays on the texture between draws, so it is set for every copy, neutral tints
    // included.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++counters_.copies;
    ++counters_.calls;
}

// Returns true once the copy is dealt with, even if nothing of it was visible. Every return of
// false has to come before the first pixel is written, because CopyTurned then draws the whole
// copy through SDL and translucent parts would be blended twice.
bool Painter::CopyDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dstF, SDL_Color color) {
    if (!direct_ || direct_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    // SDL can lock only streaming textures, and the lock is how the texels are reached.
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    if (SDL_GetTextureScaleMode(texture, &scale) != 0) return false;
    // SDL trims a source reaching out of the texture without moving the destination.
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    // The software renderer drops the fractions of the destination.
    const SDL_Rect dst{static_cast<int>(dstF.x), static_cast<int>(dstF.y), static_cast<int>(dstF.w), static_cast<int>(dstF.h)};
    SDL_Rect bounds;
    if (dst.w <= 0 || dst.h <= 0 || !Bounds(bounds)) return true;
    const bool unscaled = dst.w == src.w && dst.h == src.h;
    // Two separate tests: leaving the surface changes the way SDL scales, while a clip that cuts a
    // copy lying on the surface sends a scaled copy back to SDL further down.
    const bool onSurface = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= direct_->w && dst.y + dst.h <= direct_->h;
    const bool unclipped = dst.x >= bounds.x && dst.y >= bounds.y && dst.x + dst.w <= bounds.x + bounds.w &&
                           dst.y + dst.h <= bounds.y + bounds.h;
    const bool nearest = !unscaled && scale == SDL_ScaleModeNearest;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    std::uint32_t same = 0;
    if (UniformTexel(texture, static_cast<const std::uint32_t*>(pixels), pitch / 4, src, same)) {
        // One colour however it is scaled: a fill of it where SDL's blend works out the same.
        const SDL_Color c{static_cast<Uint8>(Mul255(same & 0xFF, color.r)), static_cast<Uint8>(Mul255((same >> 8) & 0xFF, color.g)),
                          static_cast<Uint8>(Mul255((same >> 16) & 0xFF, color.b)), static_cast<Uint8>(Mul255(same >> 24, color.a))};
        // FillSpan divides by 255, as the generic blitter does, whereas the plain alpha blit
        // shifts by 8. An untinted translucent copy that takes the plain blit must therefore not
        // become a fill: white at alpha 128 over black would come out as 128 instead of 127.
        const bool generic = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255 || (nearest && onSurface);
        if (c.a == 0) return true;
        if (c.a == 255 || generic) {
            SDL_Rect r = dst;
            SDL_RenderFlush(renderer_);
            if (SDL_IntersectRect(&r, &bounds, &r)) FillSpan(r, c);
            return true;
        }
    }
    // A scaled copy that the clip cuts is scaled from a cut source by SDL, with its own rounding.
    if (!unscaled && onSurface && !unclipped) return false;
    // Off the surface SDL scales into a copy of the destination's size first, sharp or smooth,
    // then blits that unscaled; on it a sharp copy is scaled as it is blended.
    const bool sharpInPlace = nearest && onSurface;

    const std::uint32_t* texels = static_cast<const std::uint32_t*>(pixels);
    int texelPitch = pitch / 4;
    SDL_Rect from = src;
    bool opaqueSource = false;
    if (!unscaled && !sharpInPlace) {
        // Smooth scaling: SDL stretches into a copy of the destination's size, then blits that.
        SDL_Surface* s = Stretched(texture, nullptr, src, dst.w, dst.h, nearest);
        // The first request passes no source and only searches the cache. On a miss the texture's
        // pixels are wrapped in a surface, without copying them, and the request is repeated with
        // something to scale from.
        if (!s) {
            SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_RGBA32);
            if (!whole) return false;
            s = Stretched(texture, whole, src, dst.w, dst.h, nearest);
            // Only the wrapper goes; the stretched result has pixels of its own.
            SDL_FreeSurface(whole);
            if (!s) return false;
        }
        texels = static_cast<const std::uint32_t*>(s->pixels);
        texelPitch = s->pitch / 4;
        // The texels now have the destination's size, so the source offset no longer applies and
        // the copy continues as an unscaled one.
        from = {0, 0, dst.w, dst.h};
        // Besides being opaque, such a copy is stored in ARGB order, unlike every other source
        // here; the loops at the end depend on this flag to read it correctly.
        opaqueSource = s->userdata != nullptr;
    }

    const int x0 = std::max(dst.x, bounds.x), x1 = std::min(dst.x + dst.w, bounds.x + bounds.w);
    const int y0 = std::max(dst.y, bounds.y), y1 = std::min(dst.y + dst.h, bounds.y + bounds.h);
    if (x1 <= x0 || y1 <= y0) return true;
    Modulation mod;
    mod.r = color.r;
    mod.g = color.g;
    mod.b = color.b;
    mod.a = color.a;
    mod.colored = color.r != 255 || color.g != 255 || color.b != 255;
    // Sharp scaling in place goes through the premultiplied blend even without a tint, so it never
    // counts as plain.
    const bool plain = !sharpInPlace && !mod.colored && color.a == 255;
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(direct_)) SDL_LockSurface(direct_);
    auto* base = static_cast<Uint8*>(direct_->pixels);
    if (sharpInPlace) {
        // SDL steps through the source in 16.16 fixed point from half a step in.
        const int incx = (from.w << 16) / dst.w, incy = (from.h << 16) / dst.h;
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        columns_.resize(n);
        premultiplied_.resize(n);
        alphas_.resize(n);
        texelPre_.resize(static_cast<std::size_t>(from.w));
        texelAlpha_.resize(static_cast<std::size_t>(from.w));
        // For 2 texels over 3 pixels the step is 131072 / 3 = 43690 and the start 21845, giving
        // 21845, 65535 and 109225, or texels 0, 0 and 1. Exact arithmetic would put the middle
        // pixel on texel 1, so replacing this with floating point would change the output.
        for (int x = x0; x < x1; ++x)
            columns_[static_cast<std::size_t>(x - x0)] =
                from.x + static_cast<int>((static_cast<std::uint32_t>(incx / 2) + static_cast<std::uint32_t>(x - dst.x) * static_cast<std::uint32_t>(incx)) >> 16);
        // `lastRow` is the texel row held in `premultiplied_` and `alphas_`; `lastBlended` is the
        // one that `before_` and `after_` belong to, or -1 when they must not be used.
        int lastRow = -1, lastBlended = -1;
        for (int y = y0; y < y1; ++y) {
            const int sy = from.y + static_cast<int>((static_cast<std::uint32_t>(incy / 2) + static_cast<std::uint32_t>(y - dst.y) * static_cast<std::uint32_t>(incy)) >> 16);
            // Rows stretched from one texel row share its tinted, premultiplied texels.
            if (sy != lastRow) {
                const std::uint32_t* in = texels + static_cast<std::ptrdiff_t>(sy) * texelPitch;
                // Stretching 4 texels over 100 columns takes 4 premultiplications instead of 100.
                // When narrowing, only the sampled texels are worth computing, so the other branch
                // works per column.
                if (static_cast<std::size_t>(from.w) < n) {
                    // Widened: each texel once, then spread over its columns.
                    for (int k = 0; k < from.w; ++k) {
                        std::uint32_t alpha = 0;
                        texelPre_[static_cast<std::size_t>(k)] = Premultiply(in[from.x + k], mod, alpha);
                        texelAlpha_[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(alpha);
                    }
                    for (std::size_t i = 0; i < n; ++i) {
                        // `columns_` holds columns of the texture, while `texelPre_` starts at the
                        // left edge of the source rectangle.
                        const auto k = static_cast<std::size_t>(columns_[i] - from.x);
                        premultiplied_[i] = texelPre_[k];
                        alphas_[i] = texelAlpha_[k];
                    }
                } else {
                    for (std::size_t i = 0; i < n; ++i) {
                        std::uint32_t alpha = 0;
                        premultiplied_[i] = Premultiply(in[columns_[i]], mod, alpha);
                        alphas_[i] = static_cast<std::uint8_t>(alpha);
                    }
                }
                lastRow = sy;
            }
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch);
            // A row stretched from the same texel row over the same pixels as the one before
            // comes out the same: over a plain background that is most rows of a tall strip.
            bool whole = true;
            for (const SDL_Rect& o : occluders_)
                if (y >= o.y && y < o.y + o.h && o.x < x1 && o.x + o.w > x0) whole = false;
            const std::size_t bytes = n * 4;
            // The order of the tests matters: `before_` is known to hold n pixels only when
            // `lastBlended` matches. Equal texels over equal pixels must blend to equal results,
            // so the finished row is copied.
            if (whole && sy == lastBlended && std::memcmp(row + x0, before_.data(), bytes) == 0) {
                std::memcpy(row + x0, after_.data(), bytes);
                continue;
            }
            // Saved before blending, which overwrites the row in place. A partly covered row is
            // not saved, since its hidden pixels stay unblended and it could not stand for a whole
            // one.
            if (whole) {
                before_.resize(n);
                std::memcpy(before_.data(), row + x0, bytes);
            }
            ForVisible(y, x0, x1, [&](int a, int b) {
                // Neighbours of one texel over one colour blend alike.
                std::uint32_t lastIn = 0, lastOut = 0, lastPre = 0;
                std::uint8_t lastAlpha = 0;
                bool known = false;
                for (int x = a; x < b; ++x) {
                    const std::size_t i = static_cast<std::size_t>(x - x0);
                    const std::uint32_t d = row[x];
                    // `known` guards the first pixel of each span, as zeros are valid values for a
                    // pixel and a texel alike.
                    if (known && d == lastIn && premultiplied_[i] == lastPre && alphas_[i] == lastAlpha) {
                        row[x] = lastOut;
                        continue;
                    }
                    lastIn = d;
                    lastPre = premultiplied_[i];
                    lastAlpha = alphas_[i];
                    BlendPremultiplied(lastPre, lastAlpha, row[x]);
                    lastOut = row[x];
                    known = true;
                }
            });
            if (whole) {
                after_.resize(n);
                std::memcpy(after_.data(), row + x0, bytes);
                lastBlended = sy;
            } else {
                // Makes the comparison fail for the next row, since texel rows are never negative.
                lastBlended = -1;
            }
        }
    } else {
        for (int y = y0; y < y1; ++y) {
            // The pointer is shifted so that one index serves both sides: with dst.x = 10 and
            // from.x = 3, in[10] is the texel in column 3.
            const std::uint32_t* in = texels + static_cast<std::ptrdiff_t>(from.y + y - dst.y) * texelPitch + (from.x - dst.x);
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch);
            ForVisible(y, x0, x1, [&](int a, int b) {
                // An opaque stretched copy already matches the target's pixels byte for byte and
                // is moved as a block. If it is tinted, red and blue are swapped back first,
                // because Premultiply reads texels in RGBA32 order.
                if (plain && opaqueSource)
                    std::memcpy(row + a, in + a, static_cast<std::size_t>(b - a) * 4);
                else if (opaqueSource)
                    for (int x = a; x < b; ++x) BlendModulated(SwapRedBlue(in[x]), row[x], mod);
                else if (plain)
                    for (int x = a; x < b; ++x) BlendPlain(in[x], row[x]);
                else
                    for (int x = a; x < b; ++x) BlendModulated(in[x], row[x], mod);
            });
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    return true;
}

// The surface returned belongs to `stretched_`: callers must not free it, nor hold on to it past
// the next call that may evict copies. Null means that it was not cached and no source was given,
// that the texture has no upload number, or that creating or scaling the surface failed.
SDL_Surface* Painter::Stretched(SDL_Texture* texture, SDL_Surface* source, const SDL_Rect& src, int w, int h, bool sharp) {
    const auto upload = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    for (StretchedCopy& c : stretched_)
        if (c.texture == texture && c.upload == upload && upload != 0 && SDL_RectEquals(&c.src, &src) && c.w == w && c.h == h &&
            c.sharp == sharp) {
            // Refreshing the frame number protects the copy from both EndFrame and the eviction
            // below.
            c.lastUsed = frame_;
            return c.surface;
        }
    if (!source || upload == 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_Rect from = src;
    if ((sharp ? SDL_SoftStretch(source, &from, out, nullptr) : SDL_SoftStretchLinear(source, &from, out, nullptr)) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    // Marked when every texel is opaque.
    bool opaque = true;
    // One texel that is not opaque settles the matter, so both loops stop there.
    for (int y = 0; y < h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
    }
    // An opaque copy is kept in the target's own channel order, ready to be copied as it is.
    if (opaque)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
            for (int x = 0; x < w; ++x) row[x] = SwapRedBlue(row[x]);
        }
    // Used as a flag only: the surface points at itself to give a value that is not null.
    out->userdata = opaque ? out : nullptr;
    // The same pitch times height is subtracted when a copy is freed, which keeps
    // `stretchedBytes_` exact. A copy larger than the whole budget is still kept once the list has
    // been emptied for it.
    const std::size_t bytes = static_cast<std::size_t>(out->pitch) * static_cast<std::size_t>(h);
    // Over the budget, the longest unused go first.
    while (stretchedBytes_ + bytes > kMaxStretchedBytes && !stretched_.empty()) {
        auto oldest = std::min_element(stretched_.begin(), stretched_.end(),
                                       [](const StretchedCopy& a, const StretchedCopy& b) { return a.lastUsed < b.lastUsed; });
        stretchedBytes_ -= static_cast<std::size_t>(oldest->surface->pitch) * static_cast<std::size_t>(oldest->h);
        SDL_FreeSurface(oldest->surface);
        stretched_.erase(oldest);
    }
    stretched_.push_back({texture, upload, src, w, h, sharp, out, frame_});
    stretchedBytes_ += bytes;
    return out;
}

void Painter::EndFrame(int keepFrames) {
    // With 120 frames to keep, a copy last used in frame 10 survives through frame 130 and is
    // freed when the count reaches 131.
    ++frame_;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (frame_ - it->lastUsed > keepFrames) {
            stretchedBytes_ -= static_cast<std::size_t>(it->surface->pitch) * static_cast<std::size_t>(it->h);
            SDL_FreeSurface(it->surface);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

// The list holds plain pointers, so the surfaces have to be freed here before the entries go. The
// destructor and SetRenderer depend on this as well.
void Painter::ForgetStretched() {
    for (StretchedCopy& c : stretched_) SDL_FreeSurface(c.surface);
    stretched_.clear();
    stretchedBytes_ = 0;
}

void Painter::Quad(SDL_Texture* texture, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color color) {
    if (color.a == 0) return;
    // The corners may come in any orientation, so the touched area is the box around all four.
    Touch(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
          std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
    if (pending_ == Pending::Fills) FlushFills();
    // SDL_RenderGeometry takes one texture per call, so a change of texture ends the batch. Going
    // from a texture to none counts as a change too.
    if (pending_ == Pending::Triangles && texture != triTexture_) FlushTriangles();
    // Bounds the memory of one batch and keeps the vertex numbers far below the limit of int.
    if (vertices_.size() > 4'000'000) FlushTriangles();
    pending_ = Pending::Triangles;
    triTexture_ = texture;
    if (texture) {
        // The colour travels with the vertices, so the texture's own modulation, which CopyTurned
        // may have left tinted, is put back to neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], color, uv[i]});
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be given
    // in order around the quad. The second quad of a batch starts at 4 and adds 4, 5, 6 and 4, 6,
    // 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Goes up by one per quad, although two triangles are queued.
    ++counters_.triangles;
}

}  // namespace platform
