/*
 * Draws a frame in two layers: the worlds of the cameras, one draw list per camera, and then the
 * interface list in order. Both end in DrawQuad or DrawQuadTexels, which turn a node's matrix and
 * local rectangle into painter_ calls, with height_ flipping y. On a target with a direct surface,
 * finished pixels are also reused: dimmed_ keeps the picture under an open dialog and wholes_
 * keeps groups of items, each found again by a hash of what it draws. CheckRenderer has to run
 * before any texture is used, and Finish closes the frame by ageing the caches and gathering
 * stats_.
 */
#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_matrix_cache.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/text.hpp"
#include "platform/sdl/font_library.hpp"

namespace platform {

using engine::Color;
using engine::Matrix4x4;
using engine::Rect;

namespace {


// The drawing size stands in for the screen while an image of another size is drawn, so that
// cameras, canvases and culling all see that size.
class ScopedScreen {
public:
    // The old size is read in the initializers, before Set replaces it; the destructor puts it
    // back even when drawing throws. The dpi is passed through unchanged both times.
    ScopedScreen(int w, int h) : w_(engine::Screen::width), h_(engine::Screen::height) {
        engine::Screen::Set(w, h, engine::Screen::dpi);
    }
    ~ScopedScreen() { engine::Screen::Set(w_, h_, engine::Screen::dpi); }

private:
    int w_, h_;
};


// a * b for the rows a screen position needs (x and y); the camera matrix ignores depth.
Matrix4x4 ComposeXY(const Matrix4x4& a, const Matrix4x4& b) {
    // Rows 2 and 3 of the result keep their default values, so a caller may use just the x and y
    // rows.
    Matrix4x4 r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        // The last row of b is taken to be 0, 0, 0, 1, so the translation of a is added to column
        // 3 alone.
        r.m[i][3] += a.m[i][3];
    }
    return r;
}

// Packs a color as 0xRRGGBB, so bytes 255, 128, 0 give 0xFF8000. Alpha is dropped: glyph textures
// are made per color, and callers pass the alpha separately when they draw.
std::uint32_t Rgb(const Color& c) {
    auto b = c.ToBytes();
    return (static_cast<std::uint32_t>(b.r) << 16) | (static_cast<std::uint32_t>(b.g) << 8) | b.b;
}

// Decides which text goes through the digit sheets. "2048" does; an empty string, "-5", "1,024" or
// thirteen digits do not and take the font route instead.
bool DigitsOnly(const std::string& s) {
    if (s.empty() || s.size() > 12) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SceneRenderer::SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts)
    : target_(target), fonts_(fonts), painter_(target.renderer()), digits_(fonts) {}

// If the renderer was made again since the last draw, the textures held by digits_ and grids_ went
// with the old one, so both drop them before their own destructors run.
SceneRenderer::~SceneRenderer() {
    if (generation_ != target_.generation()) {
        digits_.Forget();
        grids_.Forget();
    }
}

// Brings the caches in step with the target's current renderer and costs one comparison when
// nothing changed. Draw and DrawCamera call it before they ask for a texture.
void SceneRenderer::CheckRenderer() {
    if (generation_ == target_.generation()) return;
    // The renderer was made again: its textures, ours and the font cache's, went with it.
    digits_.Forget();
    grids_.Forget();
    // dimmed_ is left alone here, because its signature includes the generation and so no longer
    // matches after a change.
    wholes_.clear();
    if (fonts_) fonts_->ClearTextures();
    painter_.SetRenderer(target_.renderer());
    generation_ = target_.generation();
}

// Maps a local point to SDL pixels. The matrix gives y counted up from the bottom and SDL counts
// down from the top: with height_ 600, a y of 100 becomes 500. height_ must therefore be set
// before anything is drawn or measured.
SDL_FPoint SceneRenderer::Px(const Matrix4x4& m, float x, float y) const {
    float sx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][3];
    float sy = m.m[1][0] * x + m.m[1][1] * y + m.m[1][3];
    return {sx, static_cast<float>(height_) - sy};
}

// Turns a uv rectangle (0 to 1, v upwards) into texels and passes it on. A negative uv size asks
// for a mirrored picture: x 1 with width -1 gives u0 = 1 and u1 = 0, which sets flipX and swaps
// the two.
void SceneRenderer::DrawQuad(SDL_Texture* tex, const Matrix4x4& m, const Rect& local, const Rect& uv, SDL_Color color) {
    if (!tex) {
        DrawQuadTexels(nullptr, m, local, {}, false, false, color);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    bool flipX = u1 < u0, flipY = v1 < v0;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Texel rows count from the top in SDL.
    int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
    int x1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
    // Since v runs upwards, the top texel row comes from v1. With a texture 64 high and v from 0
    // to 0.25, y0 is 48 and y1 is 64, the lowest quarter of the picture.
    int y0 = static_cast<int>(std::lround((1.0f - v1) * static_cast<float>(th)));
    int y1 = static_cast<int>(std::lround((1.0f - v0) * static_cast<float>(th)));
    // A uv range narrower than a texel still takes one, so the source rectangle is not empty.
    DrawQuadTexels(tex, m, local, {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)}, flipX, flipY, color);
}

// Takes one of three routes: upright quads become a fill or a plain copy, textured quads with
// perpendicular axes become a turned copy, and the rest (sheared, or turned without a texture)
// become a free quad. src is in texels with row 0 at the top.
void SceneRenderer::DrawQuadTexels(SDL_Texture* tex, const Matrix4x4& m, const Rect& local, const SDL_Rect& src,
                                   bool flipX, bool flipY, SDL_Color color) {
    // The tolerance grows with the node's scale, so rounding noise in a large matrix does not
    // count as a turn. A quarter turn has a zero diagonal, which makes the tolerance zero and
    // sends it to the turned routes.
    const float scaleX = std::fabs(m.m[0][0]) + std::fabs(m.m[1][1]);
    const bool axisAligned = std::fabs(m.m[0][1]) <= 1e-6f * scaleX && std::fabs(m.m[1][0]) <= 1e-6f * scaleX;
    if (axisAligned) {
        SDL_FPoint a = Px(m, local.xMin(), local.yMin()), b = Px(m, local.xMax(), local.yMax());
        // A mirrored node flips what it shows; SDL y runs down, so a normal quad has a.y > b.y.
        if (b.x < a.x) flipX = !flipX;
        if (a.y < b.y) flipY = !flipY;
        SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(a.y - b.y)};
        // A quad that lies outside the target, or just touches its edge, is dropped before it
        // reaches the painter.
        if (dst.x >= static_cast<float>(target_.width()) || dst.y >= static_cast<float>(height_) || dst.x + dst.w <= 0 ||
            dst.y + dst.h <= 0)
            return;
        // Edges rounded one by one, so neighbouring cells (and the nine pieces of a sliced image)
        // meet without a seam or an overlap.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        // The size is the difference of two rounded edges, not a rounded width. Cells from 10.4 to
        // 20.6 and from 20.6 to 30.8 become 10 to 21 and 21 to 31; rounding their width of 10.2
        // would give 10 for both and leave a gap at 20.
        const SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        if (!tex) {
            painter_.Fill(snapped, color);
            return;
        }
        // A quad of the texture's own size stays that size on whole pixels, so it is copied
        // unscaled (sharper and much cheaper); one thinner than half a pixel keeps its place.
        painter_.Copy(tex, src, snapped.w > 0 && snapped.h > 0 ? snapped : dst, color, flipX, flipY);
        return;
    }
    // A turned texture (the camera feed on its backdrop): SDL turns a copy itself. Its textured
    // triangles lose the picture on the software renderer, sampling one texel for the whole quad.
    const float ax = m.m[0][0], ay = m.m[1][0], bx = m.m[0][1], by = m.m[1][1];
    // The lengths of the two local axes on screen, which are the pixels per local unit along x and
    // y.
    const float lx = std::hypot(ax, ay), ly = std::hypot(bx, by);
    // The dot product divided by both lengths is the cosine of the angle between the axes. Near
    // zero they are perpendicular, so the quad is still a rectangle and a rotation can show it; a
    // sheared one goes on to the free quad.
    if (tex && lx > 0.0f && ly > 0.0f && std::fabs(ax * bx + ay * by) <= 1e-4f * lx * ly) {
        const float w = lx * local.width, h = ly * local.height;
        // The box is laid out unturned around the mapped centre, since the centre is the point
        // that stays in place when a rectangle turns about its middle.
        const SDL_FPoint c = Px(m, local.x + local.width * 0.5f, local.y + local.height * 0.5f);
        // The local y axis a quarter turn clockwise of the x axis: the node is mirrored.
        const bool mirrored = ax * by - ay * bx < 0.0f;
        // SDL turns clockwise on its y-down screen; the local x axis points at atan2(ay, ax) with y up.
        const double angle = -std::atan2(static_cast<double>(ay), static_cast<double>(ax)) * 180.0 / 3.14159265358979323846;
        // With the local x axis pointing straight up, ax is 0 and ay is positive, so the angle is
        // -90, a quarter turn counterclockwise. Comparing flipY with mirrored lets the two cancel:
        // a mirrored node showing a flipped picture needs no flip at all.
        painter_.CopyTurned(tex, src, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, angle, color, flipX, flipY != mirrored);
        return;
    }
    // Corners run bottom left, bottom right, top right, top left in local space. The texture
    // corners below must keep the same order.
    const SDL_FPoint p[4] = {Px(m, local.xMin(), local.yMin()), Px(m, local.xMax(), local.yMin()),
                             Px(m, local.xMax(), local.yMax()), Px(m, local.xMin(), local.yMax())};
    // Stays zero for a quad without a texture.
    SDL_FPoint t[4] = {};
    if (tex) {
        int tw = 1, th = 1;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float u0 = static_cast<float>(src.x) / static_cast<float>(tw), u1 = static_cast<float>(src.x + src.w) / static_cast<float>(tw);
        float v0 = static_cast<float>(src.y) / static_cast<float>(th), v1 = static_cast<float>(src.y + src.h) / static_cast<float>(th);
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        // The first two corners are the lower edge and so take v1, the larger v, because texture
        // rows count downwards here.
        t[0] = {u0, v1};
        t[1] = {u1, v1};
        t[2] = {u1, v0};
        t[3] = {u0, v0};
    }
    painter_.Quad(tex, p, t, color);
}

void SceneRenderer::SetClip(const SDL_Rect* clip) { painter_.SetClip(clip); }

// The order matters: the renderer check and height_ come before any drawing, the camera worlds
// before the interface, and Finish on every way out. A frame may leave early once the kept dialog
// background has been put back.
void SceneRenderer::Draw() {
    ++frame_;
    stats_ = Stats{};
    painter_.ResetCounters();
    CheckRenderer();
    painter_.SetDirectSurface(target_.directSurface());
    SDL_Renderer* r = target_.renderer();
    height_ = target_.height();
    painter_.SetClip(nullptr);
    engine::Camera::AllCameras(cameras_);
    // Filling the screen is most of an empty frame's cost on the software renderer. A camera
    // that clears the whole screen to a color hides everything drawn before it, so drawing
    // starts there, and our own clear is needed only when no camera does that.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const engine::Camera& cam = *cameras_[i];
        // The loop does not stop at a match, so the last covering camera wins. The alpha of its
        // color is not looked at, because DrawWorld replaces pixels without blending even for a
        // see-through clear.
        if (cam.clearFlags == engine::CameraClearFlags::SolidColor && cam.rect.x <= 0 && cam.rect.y <= 0 &&
            cam.rect.xMax() >= 1 && cam.rect.yMax() >= 1) {
            first = i;
            covered = true;
        }
    }
    // The lists only grow here, so a camera that goes away for a while leaves its slot ready for
    // reuse.
    if (lists_.size() < cameras_.size()) lists_.resize(cameras_.size());
    SDL_Surface* direct = target_.directSurface();
    // Bound before the interface list is built; the code below relies on it showing the new
    // contents after Build.
    const auto& items = uiList_.items();
    const std::size_t rowBytes = static_cast<std::size_t>(direct ? direct->w : 0) * 4;
    // While a dialog stays open the world is built first to see whether it draws anything; a
    // world of clears comes back with the kept screen (board cells change unseen by the list).
    const bool tryKept = direct && dimmed_.valid && keptLast_;
    // Tells DrawWorld that the camera lists were already built in this frame, so a failed attempt
    // with the kept picture does not build them twice.
    bool built = false;
    if (tryKept) {
        uiList_.Build();
        built = true;
        bool world = false;
        for (std::size_t i = first; i < cameras_.size(); ++i) {
            // A camera with an empty mask only clears, so its list is neither built nor looked at.
            // The clear itself is part of the signature.
            if (cameras_[i]->cullingMask == 0) continue;
            lists_[i].Build(*cameras_[i]);
            if (!lists_[i].items().empty()) world = true;
        }
        const std::size_t dim = DimmingItem();
        // The hash is the dearest test and comes last. The sizes are compared first because the
        // copy below trusts them for its row count and row length.
        if (!world && dim < items.size() && dimmed_.width == direct->w && dimmed_.height == direct->h &&
            Signature(dim, first) == dimmed_.signature) {
            // Rows are copied one at a time because the surface's pitch may be larger than its
            // width times four. Nothing has been drawn in this frame yet, so no queued work can
            // land on top of the restored pixels late. With the dimming item at index 5 of 9,
            // items 6 to 8 are then drawn over it.
            auto* base = static_cast<std::uint8_t*>(direct->pixels);
            for (int y = 0; y < direct->h; ++y)
                std::memcpy(base + static_cast<std::ptrdiff_t>(y) * direct->pitch,
                            dimmed_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(direct->w), rowBytes);
            DrawCanvases(dim + 1, items.size());
            Finish();
            return;
        }
    }
    if (!covered) {
        auto c = clearColor.ToBytes();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
    }
    // A list skipped above for an empty mask is still unbuilt even when built is true; DrawWorld
    // returns for such a camera before it reads the list.
    for (std::size_t i = first; i < cameras_.size(); ++i) DrawWorld(*cameras_[i], i, built);
    SetClip(nullptr);
    if (!tryKept) uiList_.Build();
    // A dimming item counts only when the worlds had no parts and the surface has four bytes per
    // pixel, the size the row copies assume. Otherwise the index is items.size(), which means
    // there is none.
    const std::size_t dim = direct && stats_.worldParts == 0 && direct->format->BytesPerPixel == 4 ? DimmingItem() : items.size();
    keptLast_ = dim < items.size();
    if (!keptLast_) {
        DrawCanvases(0, items.size());
        Finish();
        return;
    }
    const std::uint64_t signature = Signature(dim, first);
    // Splitting the drawing after the dimming item also splits the search for covering parts, so
    // nothing is left out beneath the dialog. The kept picture has to be complete, because the
    // dialog may move or change while it is reused.
    DrawCanvases(0, dim + 1);
    // Kept once it held still for a frame, so an opening dialog's fade is not copied each frame.
    if (signature == lastSignature_) {
        // First the painter's queue goes to SDL, then SDL's own queue to the surface. Without
        // both, the copy could miss parts that are still waiting.
        painter_.Flush();
        SDL_RenderFlush(r);
        dimmed_.width = direct->w;
        dimmed_.height = direct->h;
        dimmed_.pixels.resize(static_cast<std::size_t>(direct->w) * static_cast<std::size_t>(direct->h));
        const auto* base = static_cast<const std::uint8_t*>(direct->pixels);
        for (int y = 0; y < direct->h; ++y)
            std::memcpy(dimmed_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(direct->w),
                        base + static_cast<std::ptrdiff_t>(y) * direct->pitch, rowBytes);
        dimmed_.signature = signature;
        // From here on the size and signature tests above decide whether the copy still fits.
        dimmed_.valid = true;
    }
    // A dialog's background takes three frames to pay off: the first notes its signature, the
    // second finds it equal and copies the pixels, and the third can restore them.
    lastSignature_ = signature;
    DrawCanvases(dim + 1, items.size());
    Finish();
}

// Searches from the topmost item down for an image without a sprite that is translucent, unclipped
// and as large as the screen. Returns its index, or items.size() when there is none.
std::size_t SceneRenderer::DimmingItem() const {
    const auto& items = uiList_.items();
    const float w = static_cast<float>(target_.width()), h = static_cast<float>(height_);
    // The test lowers i before the body uses it, so the walk runs from the last index to 0 and an
    // empty list is skipped without wrapping around.
    for (std::size_t i = items.size(); i-- > 0;) {
        const engine::UIDrawItem& it = items[i];
        if (it.kind != engine::UIDrawItem::Kind::Image || it.effect || it.clipped || it.image().sprite.get()) continue;
        if (it.color.a <= 0.0f || it.color.a >= 1.0f) continue;
        const Rect& b = it.screenBounds;
        if (b.xMin() <= 0.0f && b.yMin() <= 0.0f && b.xMax() >= w && b.yMax() >= h) return i;
    }
    return items.size();
}

namespace {

// FNV-1a over what is fed in.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // The order of the bytes counts, so callers have to feed the same fields in the same order for
    // two hashes to be comparable.
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the value's raw bytes. Pointers therefore count by address, and 0.0 and -0.0 count as
    // different, which costs a redraw but does not show a wrong picture.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const Rect& r) {
        for (float f : {r.x, r.y, r.width, r.height}) Add(f);
    }
    void Add(const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) Add(f);
    }
    void Add(std::string_view s) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// What one interface item draws, with its translation less (dx, dy); the clip left out when
// the caller knows it cuts nothing.
void AddItem(Hasher& k, const engine::UIDrawItem& it, float dx, float dy, bool withClip) {
    k.Add(it.kind);
    k.Add(it.graphic);
    // Only the x and y translations are made relative. If the first item moves from x 100.25 to
    // 160.25 and the others move with it, the differences stay the same and so does the hash.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) k.Add(it.world.m[r][c] - (c == 3 && r == 0 ? dx : c == 3 && r == 1 ? dy : 0.0f));
    k.Add(it.localRect);
    k.Add(it.uv);
    k.Add(it.color);
    k.Add(it.alpha);
    k.Add(it.effect);
    // Effect copies are items of their own, so a changed shadow offset or color reaches the hash
    // through these fields even though their drawing happens with the text.
    k.Add(it.offset.x);
    k.Add(it.offset.y);
    k.Add(it.clipped);
    if (withClip) k.Add(it.clipRect);
    k.Add(it.texture);
    // The address alone would still match after the same texture object got new contents, so its
    // version is hashed beside it.
    if (it.texture) k.Add(it.texture->version());
    switch (it.kind) {
        case engine::UIDrawItem::Kind::Image: {
            const engine::Image& img = it.image();
            const auto& sp = img.sprite.get();
            k.Add(sp.get());
            k.Add(img.type);
            if (sp) {
                k.Add(sp->texture.get());
                if (sp->texture) k.Add(sp->texture->version());
                k.Add(sp->rect);
                for (float f : {sp->border.left, sp->border.right, sp->border.top, sp->border.bottom}) k.Add(f);
            }
            break;
        }
        case engine::UIDrawItem::Kind::RawImage: {
            const auto& tex = it.rawImage().texture.get();
            k.Add(tex.get());
            if (tex) k.Add(tex->version());
            break;
        }
        case engine::UIDrawItem::Kind::Text: {
            // The finished layout is hashed rather than the settings behind it: the characters,
            // the style of each span, and the place of lines and glyphs. These are what DrawUiText
            // draws from, so a new field used there belongs here too.
            const engine::Text& text = it.text();
            const engine::TextLayout& lay = text.GenerateLayout();
            k.Add(std::string_view(lay.rich.plain));
            k.Add(lay.fontSize);
            k.Add(text.color);
            k.Add(text.fontStyle);
            for (const engine::TextSpan& sp : lay.rich.spans) {
                k.Add(sp.begin);
                k.Add(sp.hasColor);
                k.Add(sp.color);
                k.Add(sp.bold);
                k.Add(sp.underline);
                k.Add(sp.size);
            }
            for (const engine::TextLine& line : lay.lines) {
                k.Add(line.firstGlyph);
                k.Add(line.glyphCount);
                k.Add(line.top);
                k.Add(line.height);
            }
            for (const engine::TextGlyph& g : lay.glyphs) {
                k.Add(g.x);
                k.Add(g.span);
            }
            break;
        }
    }
}

}  // namespace

// Hashes what decides the picture up to and including item end, unlike DrawCanvases, whose end is
// one past the last. Anything that changes those pixels must be fed in, or an outdated background
// would be restored.
std::uint64_t SceneRenderer::Signature(std::size_t end, std::size_t first) const {
    Hasher k;
    k.Add(target_.width());
    k.Add(height_);
    k.Add(target_.generation());
    k.Add(clearColor);
    // Cameras before first are hidden by a full clear and not drawn, so a change in them does not
    // spoil the kept picture.
    for (std::size_t i = first; i < cameras_.size(); ++i) {
        const engine::Camera& c = *cameras_[i];
        k.Add(c.pixelRect());
        k.Add(c.clearFlags);
        k.Add(c.backgroundColor);
        k.Add(c.cullingMask);
    }
    const auto& items = uiList_.items();
    for (std::size_t i = 0; i <= end && i < items.size(); ++i) AddItem(k, items[i], 0.0f, 0.0f, true);
    return k.h;
}

// Ends a frame for Draw and for DrawCamera. The painter's clip and direct surface are taken away
// after its EndFrame, so neither carries over into the next drawing.
void SceneRenderer::Finish() {
    // Groups not drawn for more than 120 frames give up their pixels: at frame 500 one last used
    // at 379 is erased and one used at 380 stays. erase returns the next entry, which keeps the
    // loop going.
    for (auto it = wholes_.begin(); it != wholes_.end();)
        it = it->second.used < frame_ - 120 ? wholes_.erase(it) : std::next(it);
    grids_.EndFrame(frame_);
    painter_.EndFrame();
    painter_.SetClip(nullptr);
    painter_.SetDirectSurface(nullptr);
    const auto& k = painter_.counters();
    stats_.quads = k.fills + k.copies + k.triangles;
    stats_.batches = k.calls;
    // The ratio tells how often the screen was painted over: 960000 filled pixels on an 800 by 600
    // target give 2.0.
    const double area = static_cast<double>(target_.width()) * static_cast<double>(std::max(1, height_));
    stats_.filledScreens = k.filledPixels / area;
}

// The screen size changes first and the canvases are updated next, so the interface is laid out
// for the image's size before Draw reads it.
PixelImage SceneRenderer::DrawToImage(int width, int height) {
    ScopedScreen screen(width, height);
    engine::Canvas::ForceUpdateCanvases();
    PixelImage img = target_.DrawToImage(width, height, [&] { Draw(); });
    return img;
}

// Draws the world of one camera without any interface. Unlike Draw it does not advance frame_, so
// an extra image does not age the caches.
PixelImage SceneRenderer::DrawCamera(const engine::Camera& camera, int width, int height) {
    ScopedScreen screen(width, height);
    return target_.DrawToImage(width, height, [&] {
        stats_ = Stats{};
        painter_.ResetCounters();
        CheckRenderer();
        painter_.SetDirectSurface(nullptr);
        height_ = height;
        // Starts from fully transparent pixels, so places that nothing covers stay see-through in
        // the image unless the camera clears them.
        SDL_SetRenderDrawColor(target_.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(target_.renderer());
        // The camera's own viewport rectangle becomes the whole image.
        engine::Camera& cam = const_cast<engine::Camera&>(camera);
        // The camera is the caller's and is changed just for this drawing. Both the normal way out
        // and the catch block put its rectangle back.
        Rect saved = cam.rect;
        cam.rect = {0, 0, 1, 1};
        if (lists_.empty()) lists_.resize(1);
        try {
            DrawWorld(cam, 0);
        } catch (...) {
            cam.rect = saved;
            throw;
        }
        cam.rect = saved;
        Finish();
    });
}

// Draws one camera: clip to its viewport, clear if asked, then its parts in list order. slot picks
// the list to reuse, and built says that it already holds this frame's parts. The clip is still
// set on return, and the callers remove it later.
void SceneRenderer::DrawWorld(const engine::Camera& camera, std::size_t slot, bool built) {
    Rect pr = camera.pixelRect();
    if (pr.width <= 0 || pr.height <= 0) return;
    // The viewport's top in SDL is the height less its upper edge: with height_ 600, a rectangle
    // from y 0 to 150 starts at row 450.
    SDL_Rect vp{static_cast<int>(std::floor(pr.x)), static_cast<int>(std::floor(static_cast<float>(height_) - pr.yMax())),
                static_cast<int>(std::ceil(pr.width)), static_cast<int>(std::ceil(pr.height))};
    SetClip(&vp);
    if (camera.clearFlags == engine::CameraClearFlags::SolidColor) {
        // A clear replaces what is there, so it needs no blending (and is far cheaper without).
        auto b = camera.backgroundColor.ToBytes();
        if (b.a == 255) {
            painter_.Fill({static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.w),
                           static_cast<float>(vp.h)},
                          {b.r, b.g, b.b, b.a});
        } else {
            // This fill goes straight to SDL, past the painter, so parts the painter still holds
            // must go out first or they would land on top of the clear.
            painter_.Flush();
            SDL_SetRenderDrawBlendMode(target_.renderer(), SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target_.renderer(), b.r, b.g, b.b, b.a);
            SDL_RenderFillRect(target_.renderer(), &vp);
        }
    }
    if (camera.cullingMask == 0) return;  // it only clears
    // One list per camera slot keeps its memory from frame to frame.
    if (slot >= lists_.size()) lists_.resize(slot + 1);
    engine::DrawList& list = lists_[slot];
    if (!built) list.Build(camera);
    const Matrix4x4 w2s = camera.worldToScreenMatrix();
    // Counts parts in the list whether or not they end up on screen. Draw reads it afterwards: any
    // part at all rules out keeping a dialog background.
    stats_.worldParts += static_cast<std::int64_t>(list.items().size());

    for (const engine::DrawItem& item : list.items()) {
        // m goes from the part's local units straight to screen pixels with y still upwards; Px
        // does the flip.
        const Matrix4x4 m = ComposeXY(w2s, item.world);
        switch (item.kind) {
            case engine::DrawKind::Quad: {
                const auto& q = item.as<engine::QuadRenderer>();
                Color col = q.drawColor();
                const auto& texture = q.sharedMaterial ? q.sharedMaterial->mainTexture() : nullptr;
                SDL_Texture* tex = texture ? target_.TextureFor(texture) : nullptr;
                // A quad is one local unit wide and high around its origin, so its size comes from
                // the matrix. Without a texture it is drawn as plain color, while a sprite without
                // one is skipped.
                DrawQuad(tex, m, {-0.5f, -0.5f, 1.0f, 1.0f}, {0, 0, 1, 1}, Painter::ToSdl(col));
                break;
            }
            case engine::DrawKind::Sprite: {
                const auto& s = item.as<engine::SpriteRenderer>();
                SDL_Texture* tex = target_.TextureFor(s.sprite);
                if (!tex) break;
                engine::Vector2 size = s.drawSize();
                Rect uv{0, 0, 1, 1};
                if (s.flipX) uv = {1, uv.y, -1, uv.height};
                // Builds on the uv left by the line before, so a sprite flipped both ways keeps
                // both negative sizes.
                if (s.flipY) uv = {uv.x, 1, uv.width, -1};
                DrawQuad(tex, m, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, uv, Painter::ToSdl(s.color));
                break;
            }
            case engine::DrawKind::Text:
                DrawTextMesh(item.as<engine::TextMesh>(), m);
                break;
            case engine::DrawKind::Grid: {
                GridDrawer::Counts counts;
                // The grid shares this painter and the digit sheets, so its parts keep their place
                // in the drawing order. It reports its own counts, which are added to the frame's.
                grids_.Draw(target_.renderer(), painter_, digits_, item.as<engine::GridRenderer>(), m, height_, vp, frame_, counts);
                stats_.digits += counts.digits;
                stats_.uploadedTexels += counts.uploadedTexels;
                break;
            }
            case engine::DrawKind::Particles: {
                const auto& fx = item.as<engine::ParticleEffect>();
                SDL_Texture* tex = fx.texture ? target_.TextureFor(fx.texture) : nullptr;
                Rect uv{0, 0, 1, 1};
                // Particle positions are in the node's local space. Each one is a square centred
                // on its position, so half the size is taken off both coordinates.
                for (const engine::Particle& p : fx.particles()) {
                    float h = p.size * 0.5f;
                    DrawQuad(tex, m, {p.position.x - h, p.position.y - h, p.size, p.size}, uv,
                                 Painter::ToSdl(p.color));
                }
                break;
            }
        }
    }
}

// Draws a text in the world by one of two routes: digits are assembled from ready glyph sheets,
// and other text gets a texture per line. Either way a line is characterSize local units high.
void SceneRenderer::DrawTextMesh(const engine::TextMesh& t, const Matrix4x4& m) {
    if (t.text.empty() || t.color.a <= 0.0f) return;
    // On-screen height of one line, from how the node's y axis maps to pixels.
    const float lineLocal = t.characterSize;
    // The length of the mapped y axis gives the pixels per local unit even when the node is
    // turned. A characterSize of 0.5 at 60 pixels per unit makes a line of 30 pixels.
    const float pxPerLocal = std::sqrt(m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1]);
    const float linePx = lineLocal * pxPerLocal;
    const SDL_Color color = Painter::ToSdl(t.color);
    const int a = static_cast<int>(t.anchor);
    // The anchor value counts row by row over a three by three grid. Value 5 gives column 2 and
    // row 1, so ax is 1 (right) and ay is 0.5 (middle).
    const float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;

    if (DigitsOnly(t.text)) {
        // Digits too small to read are counted but not drawn, and no sheet is asked for.
        if (linePx < kMinDigitPixels) {
            ++stats_.hiddenDigits;
            return;
        }
        const int px = static_cast<int>(std::lround(linePx));
        const DigitAtlases::Sheet* sheet = digits_.Get(target_.renderer(), px, Rgb(t.color), frame_);
        if (!sheet || sheet->lineHeight <= 0) return;
        // The sheet was requested in the text's own color, so white leaves it unchanged and only
        // the alpha is applied.
        const SDL_Color mod{255, 255, 255, color.a};
        int widthPx = 0;
        // DigitsOnly has let through '0' to '9' alone, so the index runs from 0 to 9.
        for (char c : t.text) widthPx += sheet->glyphs[static_cast<std::size_t>(c - '0')].advance;
        // Compared exactly, with no tolerance, so the slightest turn takes the scaled route
        // further down.
        const bool upright = m.m[0][1] == 0.0f && m.m[1][0] == 0.0f && m.m[0][0] > 0.0f && m.m[1][1] > 0.0f;
        if (upright && sheet->pixels == px) {
            // Whole pixels at the sheet's own size: plain copies.
            const SDL_FPoint o = Px(m, 0, 0);
            float x = std::round(o.x - static_cast<float>(widthPx) * ax);
            // The anchor places the line, then the sheet's taller or shorter cell is centred on
            // it. With o.y 100, a line of 20, ay 0.5 and a sheet line of 24, the top is 100 - 10 -
            // 2 = 88, and the cell's middle is at 100 again.
            const float top = std::round(o.y - linePx * ay + (linePx - static_cast<float>(sheet->lineHeight)) * 0.5f);
            for (char c : t.text) {
                const auto& g = sheet->glyphs[static_cast<std::size_t>(c - '0')];
                painter_.Copy(sheet->texture, g.src, {x, top, static_cast<float>(g.src.w), static_cast<float>(g.src.h)}, mod,
                              false, false);
                x += static_cast<float>(g.advance);
                ++stats_.digits;
            }
            return;
        }
        // Turned, mirrored or larger than a sheet: glyph boxes in the node's own units.
        const float unit = lineLocal / static_cast<float>(sheet->lineHeight);
        // unit is the local size of one sheet pixel: with a characterSize of 0.5 and a sheet line
        // of 24 it is 1/48. The width in sheet pixels times unit is the text's local width.
        float x = -static_cast<float>(widthPx) * unit * ax;
        // Here y runs upwards. An anchor in the top row (ay 0) puts the top at the origin with the
        // digits hanging below it; the bottom row puts the lower edge there.
        const float top = lineLocal * ay, bottom = top - lineLocal;
        for (char c : t.text) {
            const auto& g = sheet->glyphs[static_cast<std::size_t>(c - '0')];
            DrawQuadTexels(sheet->texture, m, {x, bottom, static_cast<float>(g.src.w) * unit, lineLocal}, g.src, false, false, mod);
            x += static_cast<float>(g.advance) * unit;
            ++stats_.digits;
        }
        return;
    }
    // The raster size chosen next affects sharpness and not the size on screen, because the line
    // is stretched to lineLocal in height afterwards.
    if (!fonts_ || linePx < 2.0f) return;
    // Other text: one texture per line, rasterized at its size on screen.
    int pixelSize = std::clamp(static_cast<int>(std::lround(linePx / 1.17f)), 4, 512);
    meshLines_.clear();
    float blockW = 0;
    const std::string_view all = t.text;
    // The test includes the end of the text, so a trailing line break counts as an empty last
    // line: "a\n" gives the lines "a" and "".
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t nl = all.find('\n', start);
        if (nl == std::string_view::npos) nl = all.size();
        int tw = 0, th = 0;
        SDL_Texture* tex = fonts_->LineTexture(target_.renderer(), all.substr(start, nl - start), pixelSize, tw, th, false,
                                               Rgb(t.color));
        float w = tex && th > 0 ? static_cast<float>(tw) / static_cast<float>(th) * lineLocal : 0.0f;
        // A line without a texture is stored too, with width 0, so that the lines after it keep
        // their vertical place.
        meshLines_.push_back({tex, w});
        blockW = std::max(blockW, w);
        start = nl + 1;
    }
    const float step = lineLocal * t.lineSpacing;
    const float blockLeft = -blockW * ax;
    // The anchor moves the whole block: two lines with ay 0.5 start one step above the origin and
    // end one step below it.
    float top = step * static_cast<float>(meshLines_.size()) * ay;
    for (const MeshLine& l : meshLines_) {
        if (l.tex) {
            float x0 = blockLeft;
            // The block is anchored first and the lines are aligned within it: in a block 4 units
            // wide, a centred line of 2 units moves right by 1.
            if (t.alignment == engine::TextAlignment::Center) x0 += (blockW - l.width) * 0.5f;
            if (t.alignment == engine::TextAlignment::Right) x0 += blockW - l.width;
            DrawQuad(l.tex, m, {x0, top - lineLocal, l.width, lineLocal}, {0, 0, 1, 1}, SDL_Color{255, 255, 255, color.a});
            ++stats_.texts;
        }
        top -= step;
    }
}

// Draws the items from begin up to but not including end. Clip changes, covering parts and whole
// groups are handled here; DrawUiItem draws the single item.
void SceneRenderer::DrawCanvases(std::size_t begin, std::size_t end) {
    // The engine's interface list: in order, culled, with clips and alphas worked out.
    bool clipping = false;
    SDL_Rect current{0, 0, 0, 0};
    const auto& items = uiList_.items();
    end = std::min(end, items.size());
    // Large opaque parts (cards, sheets, tile faces) hide what is drawn before them; the
    // largest few that reach over an item are left out of its drawing.
    constexpr int kMinOccluderPixels = 128 * 128;
    occluders_.clear();
    if (target_.directSurface())
        for (std::size_t i = begin; i < end; ++i) {
            // An effect copy is not drawn by itself, so it cannot be counted on to cover anything.
            SDL_Rect r;
            if (!items[i].effect && OpaqueRect(items[i], r) && r.w * r.h >= kMinOccluderPixels) occluders_.push_back({i, r});
        }
    // Sorted largest first because the painter takes a limited number per item, and the biggest
    // parts save the most drawing.
    std::stable_sort(occluders_.begin(), occluders_.end(),
                     [](const auto& a, const auto& b) { return a.second.w * a.second.h > b.second.w * b.second.h; });
    for (std::size_t i = begin; i < end; ++i) {
        const engine::UIDrawItem& item = items[i];
        // Effect copies are drawn with the text they belong to; images have none here.
        if (item.effect) continue;
        // A group is a run of neighbouring items with the same non-null whole. It is offered to
        // DrawWhole once, at its first item; if that declines, the items of the run are drawn one
        // by one below.
        if (item.whole && (i == begin || items[i - 1].whole != item.whole)) {
            std::size_t j = i + 1;
            while (j < end && items[j].whole == item.whole) ++j;
            if (DrawWhole(i, j)) {
                // DrawWhole may leave its own clip in place, so the clip is dropped and the local
                // record of it reset. i then stops at the group's last item, since the loop adds
                // one.
                SetClip(nullptr);
                clipping = false;
                i = j - 1;
                continue;
            }
        }
        if (item.clipped) {
            const Rect& c = item.clipRect;
            SDL_Rect r{static_cast<int>(std::floor(c.xMin())), static_cast<int>(std::floor(static_cast<float>(height_) - c.yMax())),
                       static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
            // Neighbouring items often share a clip, so an unchanged one is not set again.
            if (!clipping || !SDL_RectEquals(&r, &current)) SetClip(&r);
            current = r;
            clipping = true;
        } else if (clipping) {
            SetClip(nullptr);
            clipping = false;
        }
        if (!occluders_.empty()) {
            const Rect& b = item.screenBounds;
            // The box is widened by one pixel on every side to allow for edges being rounded.
            // Bounds from 10.3 to 15.5 give a box from 9 to 17.
            const SDL_Rect box{static_cast<int>(std::floor(b.xMin())) - 1, static_cast<int>(std::floor(static_cast<float>(height_) - b.yMax())) - 1,
                               static_cast<int>(std::ceil(b.width)) + 2, static_cast<int>(std::ceil(b.height)) + 2};
            covering_.clear();
            // Only parts later in the order may hide this item; one drawn earlier lies beneath it.
            for (const auto& [j, r] : occluders_)
                if (j > i && SDL_HasIntersection(&box, &r)) {
                    covering_.push_back(r);
                    if (covering_.size() == Painter::kMaxOccluders) break;
                }
            // Set for each item, even when empty, so that the previous item's covering parts are
            // not applied to this one.
            painter_.SetOccluders(covering_);
        }
        DrawUiItem(item);
    }
    // Left in place, the last item's covering parts would cut holes in whatever is drawn next.
    covering_.clear();
    painter_.SetOccluders(covering_);
    SetClip(nullptr);
}

// Puts a group on screen from kept pixels, or draws it and keeps the result. True means the group
// is done; false means nothing was drawn and the caller has to draw its items.
bool SceneRenderer::DrawWhole(std::size_t begin, std::size_t end) {
    SDL_Surface* direct = target_.directSurface();
    // The pixels are handled below as 32-bit words, so one exact format is required.
    if (!direct || direct->format->format != SDL_PIXELFORMAT_ARGB8888 || begin >= end) return false;
    const auto& items = uiList_.items();
    const float h = static_cast<float>(height_);
    // Where the items should draw, with room for text reaching past its box; the drawing is
    // checked against it below.
    constexpr int kMargin = 8;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = begin; i < end; ++i) {
        const Rect& b = items[i].screenBounds;
        x0 = std::min(x0, b.xMin());
        x1 = std::max(x1, b.xMax());
        y0 = std::min(y0, h - b.yMax());
        y1 = std::max(y1, h - b.yMin());
    }
    SDL_Rect area{static_cast<int>(std::floor(x0)) - kMargin, static_cast<int>(std::floor(y0)) - kMargin, 0, 0};
    // The far edges are rounded outwards before the margin goes on: x from 100.5 to 140.2 gives an
    // area from 92 to 149, so w is 57.
    area.w = static_cast<int>(std::ceil(x1)) + kMargin - area.x;
    area.h = static_cast<int>(std::ceil(y1)) + kMargin - area.y;
    // Only wholly shown: a clip or the screen's edge cuts a scaled copy with other rounding.
    if (x0 < 0 || y0 < 0 || x1 > static_cast<float>(direct->w) || y1 > h || area.w <= 0 || area.h <= 0) return false;
    const SDL_Rect screen{0, 0, direct->w, direct->h};
    // The screen test uses the bare boxes, so the margin may hang over the edge. It is cut here
    // because area is read from the surface below.
    SDL_IntersectRect(&area, &screen, &area);
    for (std::size_t i = begin; i < end; ++i) {
        const engine::UIDrawItem& it = items[i];
        if (!it.clipped) continue;
        const Rect& c = it.clipRect;
        const Rect& b = it.screenBounds;
        // A clip that cuts into an item's box rules the group out. One that holds the box still
        // trims the margin, as nothing can be drawn beyond it.
        if (b.xMin() < c.xMin() || b.yMin() < c.yMin() || b.xMax() > c.xMax() || b.yMax() > c.yMax()) return false;
        const SDL_Rect clip{static_cast<int>(std::floor(c.xMin())), static_cast<int>(std::floor(h - c.yMax())),
                            static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
        if (!SDL_IntersectRect(&area, &clip, &area)) return false;
    }
    // The same picture moved by whole pixels: hashed relative to the first item, whose place
    // within a pixel counts.
    const float ox = items[begin].world.m[0][3], oy = items[begin].world.m[1][3];
    // The whole-pixel position of the first item, with y turned to count down. Kept rectangles are
    // stored relative to it and moved along with it.
    const int ix = static_cast<int>(std::floor(ox)), iy = height_ - static_cast<int>(std::floor(oy));
    Hasher k;
    k.Add(target_.width());
    k.Add(height_);
    k.Add(target_.generation());
    // The fraction has to match because edge rounding depends on it. A move from x 100.25 to
    // 160.25 keeps 0.25 and can reuse the pixels, while a move to 160.75 cannot.
    k.Add(ox - std::floor(ox));
    k.Add(oy - std::floor(oy));
    k.Add(end - begin);
    // The clip rectangles are left out because the loop above has shown that they do not cut the
    // item boxes.
    for (std::size_t i = begin; i < end; ++i) AddItem(k, items[i], ox, oy, false);

    // The screen's pixels are about to be compared and copied, so everything queued before this
    // group must have reached the surface.
    painter_.Flush();
    SDL_RenderFlush(target_.renderer());
    auto* base = static_cast<std::uint8_t*>(direct->pixels);
    auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct->pitch); };
    // Whether the screen holds `pixels` (w a row) at `r`.
    auto holds = [&](const SDL_Rect& r, const std::uint32_t* pixels) {
        for (int y = 0; y < r.h; ++y)
            if (std::memcmp(row(r.y + y) + r.x, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w),
                            static_cast<std::size_t>(r.w) * 4) != 0)
                return false;
        return true;
    };
    auto save = [&](const SDL_Rect& r, std::vector<std::uint32_t>& into) {
        into.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        for (int y = 0; y < r.h; ++y)
            std::memcpy(into.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w), row(r.y + y) + r.x,
                        static_cast<std::size_t>(r.w) * 4);
    };
    KeptWhole& kept = wholes_[items[begin].whole];
    // This same picture already failed to stay within its area, so it is not saved and measured
    // again. Refreshing used keeps that knowledge from being erased.
    if (kept.key == k.h && !kept.usable) {
        kept.used = frame_;
        return false;
    }
    if (kept.key == k.h && kept.usable) {
        kept.used = frame_;
        // The group was drawn once and touched no pixel, so there is nothing to copy.
        if (kept.rect.w <= 0) {
            ++stats_.keptWholes;
            return true;
        }
        const SDL_Rect r{kept.rect.x + ix, kept.rect.y + iy, kept.rect.w, kept.rect.h};
        // The kept pixels already have the background blended into them. They are valid only on
        // the very same background, so the pixels now under the group are compared with those it
        // was first drawn on.
        if (r.x >= 0 && r.y >= 0 && r.x + r.w <= direct->w && r.y + r.h <= direct->h && holds(r, kept.under.data())) {
            for (int y = 0; y < r.h; ++y)
                std::memcpy(row(r.y + y) + r.x, kept.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w),
                            static_cast<std::size_t>(r.w) * 4);
            ++stats_.keptWholes;
            return true;
        }
    }
    // Drawn whole (nothing left out under later parts), then kept with what lay under it.
    save(area, wholeBefore_);
    covering_.clear();
    painter_.SetOccluders(covering_);
    // From here the painter notes which pixels it changes, which gives the exact rectangle to
    // keep, often smaller than area.
    painter_.TrackTouched(true);
    bool clipping = false;
    for (std::size_t i = begin; i < end; ++i) {
        const engine::UIDrawItem& it = items[i];
        if (it.effect) continue;
        if (it.clipped) {
            const Rect& c = it.clipRect;
            SDL_Rect r{static_cast<int>(std::floor(c.xMin())), static_cast<int>(std::floor(h - c.yMax())),
                       static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
            SetClip(&r);
            clipping = true;
        } else if (clipping) {
            SetClip(nullptr);
            clipping = false;
        }
        DrawUiItem(it);
    }
    painter_.Flush();
    SDL_RenderFlush(target_.renderer());
    const SDL_Rect touched = painter_.touched();
    painter_.TrackTouched(false);
    kept.key = k.h;
    kept.used = frame_;
    SDL_Rect in{};
    // The pixels beneath were saved for area alone. If the drawing reached beyond it, part of the
    // background is unknown and the group cannot be kept; it has been drawn all the same, so the
    // result is still true.
    kept.usable = touched.w <= 0 || (SDL_IntersectRect(&touched, &area, &in) && SDL_RectEquals(&in, &touched));
    if (!kept.usable) {
        kept.pixels = {};
        kept.under = {};
        return true;
    }
    // Stored relative to the first item: a drawing that starts at column 157 with ix 160 is kept
    // as -3, and lands on 217 once ix is 220.
    kept.rect = {touched.x - ix, touched.y - iy, std::max(0, touched.w), std::max(0, touched.h)};
    save(touched, kept.pixels);
    kept.under.resize(kept.pixels.size());
    // Cuts the touched rectangle out of the saved area, whose rows are area.w long, so both the
    // row and the column are offset by the difference of the two corners.
    for (int y = 0; y < kept.rect.h; ++y)
        std::memcpy(kept.under.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(kept.rect.w),
                    wholeBefore_.data() + static_cast<std::size_t>(touched.y - area.y + y) * static_cast<std::size_t>(area.w) +
                        (touched.x - area.x),
                    static_cast<std::size_t>(kept.rect.w) * 4);
    return true;
}

// Repeats the upright test and edge rounding of DrawQuadTexels, so that the rectangle names the
// very pixels the quad will fill. The two must stay in step, or a part could be said to hide
// pixels it does not paint. Turned or empty quads give false.
bool SceneRenderer::SnappedRect(const Matrix4x4& m, const Rect& local, SDL_Rect& out) const {
    const float scaleX = std::fabs(m.m[0][0]) + std::fabs(m.m[1][1]);
    if (!(std::fabs(m.m[0][1]) <= 1e-6f * scaleX && std::fabs(m.m[1][0]) <= 1e-6f * scaleX)) return false;
    const SDL_FPoint a = Px(m, local.xMin(), local.yMin()), b = Px(m, local.xMax(), local.yMax());
    const float dx = std::min(a.x, b.x), dy = std::min(a.y, b.y);
    const float x0 = std::round(dx), y0 = std::round(dy);
    const float x1 = std::round(dx + std::fabs(b.x - a.x)), y1 = std::round(dy + std::fabs(a.y - b.y));
    if (x1 <= x0 || y1 <= y0) return false;
    out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

// The same uv to texel mapping as in DrawQuad. A flipped uv is reported but not put in order, so
// its rectangle is of no use and OpaqueRect rejects it.
SDL_Rect SceneRenderer::TexelRect(SDL_Texture* tex, const Rect& uv, bool& flipped) const {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    flipped = u1 < u0 || v1 < v0;
    const int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
    const int x1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
    const int y0 = static_cast<int>(std::lround((1.0f - v1) * static_cast<float>(th)));
    const int y1 = static_cast<int>(std::lround((1.0f - v0) * static_cast<float>(th)));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Finds the pixels that an item is sure to cover completely. It answers false in any doubtful
// case, which merely means that more is drawn underneath.
bool SceneRenderer::OpaqueRect(const engine::UIDrawItem& item, SDL_Rect& out) {
    if (item.kind != engine::UIDrawItem::Kind::Image) return false;
    const SDL_Color col = Painter::ToSdl(item.color);
    if (col.a != 255) return false;
    const engine::Image& img = item.image();
    const auto& sp = img.sprite.get();
    const Rect& dr = item.localRect;
    Rect local = dr, uv = item.uv;
    SDL_Texture* tex = nullptr;
    if (sp) {
        tex = target_.TextureFor(sp->texture);
        if (!tex) return false;
        if (img.type == engine::Image::Type::Sliced &&
            (sp->border.left + sp->border.right + sp->border.top + sp->border.bottom) > 0) {
            // The middle of the nine pieces, as DrawUiItem cuts them.
            const auto& b = sp->border;
            const Rect uvr = sp->uvRect();
            const float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
            const float k = std::min({1.0f, dr.width / std::max(1e-3f, b.left + b.right), dr.height / std::max(1e-3f, b.bottom + b.top)});
            // Corners and edges are left out, so only the stretched centre has to be opaque. With
            // borders of 10 and no shrinking, a box 100 wide offers its middle 80.
            local = Rect::MinMax(dr.xMin() + b.left * k, dr.yMin() + b.bottom * k, dr.xMax() - b.right * k, dr.yMax() - b.top * k);
            uv = Rect::MinMax(uvr.xMin() + b.left / tw, uvr.yMin() + b.bottom / th, uvr.xMax() - b.right / tw, uvr.yMax() - b.top / th);
            if (local.width <= 0 || local.height <= 0) return false;
        }
        bool flipped = false;
        const SDL_Rect src = TexelRect(tex, uv, flipped);
        if (flipped || !painter_.CoversOpaque(tex, src, col)) return false;
    }
    if (!SnappedRect(item.world, local, out)) return false;
    if (item.clipped) {
        const Rect& c = item.clipRect;
        const SDL_Rect clip{static_cast<int>(std::floor(c.xMin())), static_cast<int>(std::floor(static_cast<float>(height_) - c.yMax())),
                            static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
        // out is narrowed in place, first by the clip and then by the screen; an empty result
        // means that the item covers nothing.
        if (!SDL_IntersectRect(&out, &clip, &out)) return false;
    }
    const SDL_Rect screen{0, 0, target_.width(), height_};
    return SDL_IntersectRect(&out, &screen, &out);
}

// Draws one item under the clip and covering parts its caller has set. Images end in one or nine
// quads and text goes to DrawUiText.
void SceneRenderer::DrawUiItem(const engine::UIDrawItem& item) {
    const Matrix4x4& m = item.world;
    const SDL_Color col = Painter::ToSdl(item.color);
    switch (item.kind) {
        case engine::UIDrawItem::Kind::Image: {
            const engine::Image& img = item.image();
            const auto& sp = img.sprite.get();
            SDL_Texture* tex = sp ? target_.TextureFor(sp->texture) : nullptr;
            const Rect& dr = item.localRect;
            if (sp && !tex) break;  // a sprite whose texture is missing draws nothing
            if (!sp) {
                DrawQuad(nullptr, m, dr, {}, col);
            } else if (img.type == engine::Image::Type::Sliced &&
                       (sp->border.left + sp->border.right + sp->border.top + sp->border.bottom) > 0) {
                // Nine pieces: corners keep their size, edges and centre stretch.
                const auto& b = sp->border;
                Rect uvr = sp->uvRect();
                float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
                float l = b.left, r = b.right, bo = b.bottom, to = b.top;
                // In a box too small for its borders, the corners shrink by one factor on both
                // axes: borders of 20 + 20 in a width of 20 give 0.5. The floor of 1e-3 avoids
                // dividing by zero when there is no border on an axis.
                float k = std::min({1.0f, dr.width / std::max(1e-3f, l + r), dr.height / std::max(1e-3f, bo + to)});
                float xs[4] = {dr.xMin(), dr.xMin() + l * k, dr.xMax() - r * k, dr.xMax()};
                float ys[4] = {dr.yMin(), dr.yMin() + bo * k, dr.yMax() - to * k, dr.yMax()};
                // The texture cuts use the full border, not the shrunken one, so a smaller corner
                // still shows its whole picture.
                float us[4] = {uvr.xMin(), uvr.xMin() + l / tw, uvr.xMax() - r / tw, uvr.xMax()};
                float vs[4] = {uvr.yMin(), uvr.yMin() + bo / th, uvr.yMax() - to / th, uvr.yMax()};
                // Pieces without width or height are skipped, such as the middle when shrunken
                // borders fill the box.
                for (int yi = 0; yi < 3; ++yi)
                    for (int xi = 0; xi < 3; ++xi)
                        if (xs[xi + 1] > xs[xi] && ys[yi + 1] > ys[yi])
                            DrawQuad(tex, m, Rect::MinMax(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]),
                                     Rect::MinMax(us[xi], vs[yi], us[xi + 1], vs[yi + 1]), col);
            } else {
                DrawQuad(tex, m, dr, item.uv, col);
            }
            break;
        }
        case engine::UIDrawItem::Kind::RawImage: {
            SDL_Texture* tex = item.rawImage().texture.get() ? target_.TextureFor(item.rawImage().texture.get()) : nullptr;
            // Without a texture a raw image draws nothing, whereas an image without a sprite is a
            // plain colored box.
            if (tex) DrawQuad(tex, m, item.localRect, item.uv, col);
            break;
        }
        case engine::UIDrawItem::Kind::Text: {
            // Pixels per local unit along the x axis, which also holds for a turned node.
            const float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0]);
            DrawUiText(item.text(), m, scale, item.alpha);
            break;
        }
    }
}

// Draws line by line, each line in runs of one style, and each run once per effect and once as
// itself. Textures are made in screen pixels and divided by scale to return to local units, so
// text stays sharp at any canvas scale.
void SceneRenderer::DrawUiText(const engine::Text& text, const Matrix4x4& m, float scale, float alpha) {
    if (!fonts_ || scale <= 0.0f) return;
    const engine::TextLayout& lay = text.GenerateLayout();
    if (lay.glyphs.empty()) return;
    const Rect box = text.rectTransform()->rect();
    const bool bold = text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic;
    const auto& plain = lay.rich.plain;

    struct Effect {
        Color color;
        engine::Vector2 offset;
    };
    // Shadow, outline copies, then the text itself (marked by a negative red).
    std::array<Effect, 6> passBuf;
    // At most one shadow, four outline copies and the text itself, which fills the six places
    // exactly. Another effect needs a larger array.
    std::size_t passCount = 0;
    if (const auto* sh = text.node()->GetComponent<engine::Shadow>(); sh && sh->enabled())
        passBuf[passCount++] = {sh->effectColor, sh->effectDistance};
    if (const auto* ol = text.node()->GetComponent<engine::Outline>(); ol && ol->enabled()) {
        const auto d = ol->effectDistance;
        for (engine::Vector2 o : {engine::Vector2{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}})
            passBuf[passCount++] = {ol->effectColor, o};
    }
    // Added last, so a run's own text lies on top of its effects.
    passBuf[passCount++] = {Color(-1, 0, 0, 0), {0, 0}};
    const std::span<const Effect> passes(passBuf.data(), passCount);

    for (const engine::TextLine& line : lay.lines) {
        // y runs upwards, so a line is cut once its lower edge is more than half a unit below the
        // box. The first line is shown even when it does not fit.
        if (text.verticalOverflow == engine::Text::VerticalWrapMode::Truncate && line.top - line.height < box.yMin() - 0.5f &&
            &line != &lay.lines.front())
            break;
        // Segments of one span along the line: one shaped texture each.
        std::size_t g = line.firstGlyph, end = line.firstGlyph + line.glyphCount;
        // Spans 0, 0, 1 along a line give two runs, the first with two glyphs and the second with
        // one. h stops one past the run.
        while (g < end) {
            std::size_t h = g;
            const int span = lay.glyphs[g].span;
            while (h < end && lay.glyphs[h].span == span) ++h;
            std::size_t b0 = lay.glyphs[g].byte;
            // A run's bytes reach to the next glyph, which may be on the next line, or to the end
            // of the text. That is why line breaks can be at its end and are trimmed below.
            std::size_t b1 = h < lay.glyphs.size() ? lay.glyphs[h].byte : plain.size();
            std::string_view seg = std::string_view(plain).substr(b0, b1 - b0);
            while (!seg.empty() && (seg.back() == '\n' || seg.back() == '\r')) seg.remove_suffix(1);
            const engine::TextSpan& sp = lay.rich.spans[static_cast<std::size_t>(span)];
            const float size = sp.size > 0 ? static_cast<float>(sp.size) : lay.fontSize;
            // A size of 16 at a scale of 1.5 is rasterized at 24 pixels.
            const int px = std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
            // A run of spaces needs no texture but still goes through the passes, as it may be
            // underlined.
            const bool blank = seg.find_first_not_of(' ') == std::string_view::npos;
            const float x0 = lay.glyphs[g].x;
            Color base = sp.hasColor ? sp.color : text.color;
            float hgt = 0;
            float bottom = line.top - line.height;
            for (const Effect& e : passes) {
                bool self = e.color.r < 0;
                // An effect fades with its text: an effect alpha of 0.5 under text of 0.8 gives
                // 0.4.
                Color c = self ? base : Color(e.color.r, e.color.g, e.color.b, e.color.a * base.a);
                int tw = 0, th = 0;
                // Each color is its own texture, so drawing it needs no color modulation.
                SDL_Texture* tex =
                    blank ? nullptr : fonts_->LineTexture(target_.renderer(), seg, px, tw, th, bold || sp.bold, Rgb(c));
                hgt = static_cast<float>(th) / scale;
                // The texture's height may differ from the line's, so it is centred on the line:
                // 24 units in a line of 20 reach 2 beyond it on both sides.
                bottom = line.top - line.height + (line.height - hgt) * 0.5f;
                if (tex) {
                    // alpha is the item's own fade and is applied on top of the color's alpha.
                    SDL_Color mod = Painter::ToSdl(Color(1, 1, 1, c.a), alpha);
                    DrawQuad(tex, m, {x0 + e.offset.x, bottom + e.offset.y, static_cast<float>(tw) / scale, hgt}, {0, 0, 1, 1}, mod);
                    ++stats_.texts;
                }
                // Drawn in the text's own pass alone, so shadows and outlines have no underline.
                if (sp.underline && self) {
                    float segW = 0;
                    for (std::size_t q = g; q < h; ++q) segW += lay.glyphs[q].advance;
                    // Grows with the text but stays at least one screen pixel thick: at scale 1 a
                    // size of 28 gives 2 and a size of 10 gives 1.
                    float thick = std::max(1.0f / scale, size / 14.0f);
                    float y = bottom + hgt * 0.18f;
                    DrawQuad(nullptr, m, {x0, y - thick, segW, thick}, {}, Painter::ToSdl(c, alpha));
                }
            }
            g = h;
        }
    }
}

}  // namespace platform
