#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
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

constexpr int kAtlasDigitPixels = 64;

// The drawing size stands in for the screen while an image of another size is drawn, so that
// cameras, canvases and culling all see that size.
class ScopedScreen {
public:
    ScopedScreen(int w, int h) : w_(engine::Screen::width), h_(engine::Screen::height) {
        engine::Screen::Set(w, h, engine::Screen::dpi);
    }
    ~ScopedScreen() { engine::Screen::Set(w_, h_, engine::Screen::dpi); }

private:
    int w_, h_;
};

// SDL wants the top row first; engine textures keep the bottom row first.
Rect FlipV(const Rect& uv) { return {uv.x, 1.0f - uv.yMax(), uv.width, uv.height}; }

bool DigitsOnly(const std::string& s) {
    if (s.empty() || s.size() > 12) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) r = {0, 0, 0, 0};
    return r;
}

}  // namespace

SceneRenderer::SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts)
    : target_(target), fonts_(fonts), batch_(target.renderer()) {}

SceneRenderer::~SceneRenderer() {
    if (atlas_ && generation_ == target_.generation()) SDL_DestroyTexture(atlas_);
}

void SceneRenderer::EnsureAtlas() {
    if (generation_ == target_.generation() && atlas_) return;
    if (generation_ != target_.generation()) {
        // The renderer was made again: its textures, ours and the font cache's, are gone with it.
        atlas_ = nullptr;
        if (fonts_) fonts_->ClearTextures();
        batch_.SetRenderer(target_.renderer());
        generation_ = target_.generation();
    }
    // One row: a white block for plain quads, then the ten digits.
    const int lineH = fonts_ ? fonts_->LineHeight(kAtlasDigitPixels) : kAtlasDigitPixels;
    SDL_Surface* glyphs[10] = {};
    int width = 8;
    for (int d = 0; d < 10; ++d) {
        if (fonts_) glyphs[d] = fonts_->RenderLine(std::string(1, static_cast<char>('0' + d)), kAtlasDigitPixels);
        width += (glyphs[d] ? glyphs[d]->w : kAtlasDigitPixels / 2) + 2;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(lineH, 8), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) {
        for (auto* g : glyphs) SDL_FreeSurface(g);
        return;
    }
    SDL_FillRect(sheet, nullptr, 0);
    SDL_Rect white{0, 0, 6, 6};
    SDL_FillRect(sheet, &white, 0xFFFFFFFFu);
    const float W = static_cast<float>(sheet->w), H = static_cast<float>(sheet->h);
    whiteU_ = 3.0f / W;
    whiteV_ = 3.0f / H;
    int x = 8;
    for (int d = 0; d < 10; ++d) {
        int gw = glyphs[d] ? glyphs[d]->w : 0;
        if (glyphs[d]) {
            SDL_SetSurfaceBlendMode(glyphs[d], SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, 0, gw, glyphs[d]->h};
            SDL_BlitSurface(glyphs[d], nullptr, sheet, &dst);
        }
        float adv = fonts_ ? static_cast<float>(fonts_->GlyphAdvance(static_cast<char32_t>('0' + d), kAtlasDigitPixels))
                           : static_cast<float>(gw);
        digits_[static_cast<std::size_t>(d)] = {static_cast<float>(x) / W, 0.0f, static_cast<float>(x + gw) / W,
                                                static_cast<float>(std::min(lineH, sheet->h)) / H,
                                                adv / static_cast<float>(lineH), static_cast<float>(gw) / static_cast<float>(lineH)};
        x += gw + 2;
        SDL_FreeSurface(glyphs[d]);
    }
    atlas_ = SDL_CreateTextureFromSurface(target_.renderer(), sheet);
    SDL_FreeSurface(sheet);
    if (atlas_) {
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeLinear);
    }
}

SDL_FPoint SceneRenderer::Px(const Matrix4x4& m, float x, float y) const {
    float sx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][3];
    float sy = m.m[1][0] * x + m.m[1][1] * y + m.m[1][3];
    return {sx, static_cast<float>(height_) - sy};
}

void SceneRenderer::TexturedQuad(SDL_Texture* tex, const Matrix4x4& m, const Rect& local, const Rect& uv, SDL_Color color) {
    const SDL_FPoint p[4] = {Px(m, local.xMin(), local.yMin()), Px(m, local.xMax(), local.yMin()),
                             Px(m, local.xMax(), local.yMax()), Px(m, local.xMin(), local.yMax())};
    SDL_FPoint t[4];
    if (tex == atlas_ && uv.width == 0) {
        for (auto& q : t) q = {whiteU_, whiteV_};
    } else {
        Rect f = FlipV(uv);  // uv.y is from the bottom
        t[0] = {f.xMin(), f.yMax()};
        t[1] = {f.xMax(), f.yMax()};
        t[2] = {f.xMax(), f.yMin()};
        t[3] = {f.xMin(), f.yMin()};
    }
    batch_.Quad(tex, p, t, color);
}

void SceneRenderer::SetClip(const SDL_Rect* clip) {
    batch_.Flush();
    SDL_RenderSetClipRect(target_.renderer(), clip);
}

void SceneRenderer::Draw() {
    stats_ = Stats{};
    batch_.ResetCounters();
    EnsureAtlas();
    SDL_Renderer* r = target_.renderer();
    height_ = target_.height();
    SDL_RenderSetClipRect(r, nullptr);
    auto c = clearColor.ToBytes();
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r);

    std::vector<engine::Camera*> cameras;
    engine::Camera::AllCameras(cameras);
    if (lists_.size() < cameras.size()) lists_.resize(cameras.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) DrawWorld(*cameras[i], i);
    SetClip(nullptr);
    DrawCanvases();
    batch_.Flush();
    SDL_RenderSetClipRect(r, nullptr);
    stats_.quads = batch_.quads();
    stats_.batches = batch_.calls();
}

PixelImage SceneRenderer::DrawToImage(int width, int height) {
    ScopedScreen screen(width, height);
    engine::Canvas::ForceUpdateCanvases();
    PixelImage img = target_.DrawToImage(width, height, [&] { Draw(); });
    return img;
}

PixelImage SceneRenderer::DrawCamera(const engine::Camera& camera, int width, int height) {
    ScopedScreen screen(width, height);
    return target_.DrawToImage(width, height, [&] {
        stats_ = Stats{};
        batch_.ResetCounters();
        EnsureAtlas();
        height_ = height;
        SDL_SetRenderDrawColor(target_.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(target_.renderer());
        // The camera's own viewport rectangle becomes the whole image.
        engine::Camera& cam = const_cast<engine::Camera&>(camera);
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
        batch_.Flush();
        SDL_RenderSetClipRect(target_.renderer(), nullptr);
        stats_.quads = batch_.quads();
        stats_.batches = batch_.calls();
    });
}

void SceneRenderer::DrawWorld(const engine::Camera& camera, std::size_t slot) {
    Rect pr = camera.pixelRect();
    if (pr.width <= 0 || pr.height <= 0) return;
    SDL_Rect vp{static_cast<int>(std::floor(pr.x)), static_cast<int>(std::floor(static_cast<float>(height_) - pr.yMax())),
                static_cast<int>(std::ceil(pr.width)), static_cast<int>(std::ceil(pr.height))};
    SetClip(&vp);
    if (camera.clearFlags == engine::CameraClearFlags::SolidColor) {
        auto b = camera.backgroundColor.ToBytes();
        SDL_SetRenderDrawColor(target_.renderer(), b.r, b.g, b.b, b.a);
        SDL_RenderFillRect(target_.renderer(), &vp);
    }
    // One list per camera slot keeps its memory from frame to frame.
    if (slot >= lists_.size()) lists_.resize(slot + 1);
    engine::DrawList& list = lists_[slot];
    list.Build(camera);
    const Matrix4x4 w2s = camera.worldToScreenMatrix();
    stats_.worldParts += static_cast<std::int64_t>(list.items().size());

    for (const engine::DrawItem& item : list.items()) {
        Matrix4x4 m = w2s * item.world;
        switch (item.kind) {
            case engine::DrawKind::Quad: {
                const auto& q = item.as<engine::QuadRenderer>();
                Color col = q.drawColor();
                const auto& texture = q.sharedMaterial ? q.sharedMaterial->mainTexture() : nullptr;
                SDL_Texture* tex = texture ? target_.TextureFor(texture) : atlas_;
                Rect uv = texture ? Rect{0, 0, 1, 1} : Rect{0, 0, 0, 0};
                TexturedQuad(tex, m, {-0.5f, -0.5f, 1.0f, 1.0f}, uv, GeometryBatch::ToSdl(col));
                break;
            }
            case engine::DrawKind::Sprite: {
                const auto& s = item.as<engine::SpriteRenderer>();
                SDL_Texture* tex = target_.TextureFor(s.sprite);
                if (!tex) break;
                engine::Vector2 size = s.drawSize();
                Rect uv{0, 0, 1, 1};
                if (s.flipX) uv = {1, uv.y, -1, uv.height};
                if (s.flipY) uv = {uv.x, 1, uv.width, -1};
                TexturedQuad(tex, m, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, uv, GeometryBatch::ToSdl(s.color));
                break;
            }
            case engine::DrawKind::Text:
                DrawTextMesh(item.as<engine::TextMesh>(), m);
                break;
            case engine::DrawKind::Particles:
                break;
        }
    }
}

void SceneRenderer::DrawTextMesh(const engine::TextMesh& t, const Matrix4x4& m) {
    if (t.text.empty() || t.color.a <= 0.0f) return;
    // On-screen height of one line, from how the node's y axis maps to pixels.
    const float lineLocal = t.characterSize;
    const float pxPerLocal = std::sqrt(m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1]);
    const float linePx = lineLocal * pxPerLocal;
    const SDL_Color color = GeometryBatch::ToSdl(t.color);
    const int a = static_cast<int>(t.anchor);
    const float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;

    if (DigitsOnly(t.text) && atlas_) {
        if (linePx < kMinDigitPixels) {
            ++stats_.hiddenDigits;
            return;
        }
        float width = 0;
        for (char c : t.text) width += digits_[static_cast<std::size_t>(c - '0')].advance;
        width *= lineLocal;
        float x = -width * ax;
        const float top = lineLocal * ay, bottom = top - lineLocal;
        for (char c : t.text) {
            const Digit& d = digits_[static_cast<std::size_t>(c - '0')];
            // Glyph boxes sit on the pen position; the atlas is already top-first.
            const SDL_FPoint p[4] = {Px(m, x, bottom), Px(m, x + d.width * lineLocal, bottom),
                                     Px(m, x + d.width * lineLocal, top), Px(m, x, top)};
            const SDL_FPoint uv[4] = {{d.u0, d.v1}, {d.u1, d.v1}, {d.u1, d.v0}, {d.u0, d.v0}};
            batch_.Quad(atlas_, p, uv, color);
            x += d.advance * lineLocal;
            ++stats_.digits;
        }
        return;
    }
    if (!fonts_ || linePx < 2.0f) return;
    // Other text: one texture per line, rasterized at its size on screen.
    int pixelSize = std::clamp(static_cast<int>(std::lround(linePx / 1.17f)), 4, 512);
    std::size_t start = 0;
    std::vector<std::string> lines;
    while (start <= t.text.size()) {
        std::size_t nl = t.text.find('\n', start);
        if (nl == std::string::npos) nl = t.text.size();
        lines.push_back(t.text.substr(start, nl - start));
        start = nl + 1;
    }
    struct Line {
        SDL_Texture* tex;
        float width;
    };
    std::vector<Line> drawn;
    float blockW = 0;
    for (const auto& line : lines) {
        int tw = 0, th = 0;
        SDL_Texture* tex = fonts_->LineTexture(target_.renderer(), line, pixelSize, tw, th);
        float w = tex && th > 0 ? static_cast<float>(tw) / static_cast<float>(th) * lineLocal : 0.0f;
        drawn.push_back({tex, w});
        blockW = std::max(blockW, w);
    }
    const float step = lineLocal * t.lineSpacing;
    const float blockLeft = -blockW * ax;
    float top = step * static_cast<float>(lines.size()) * ay;
    for (const Line& l : drawn) {
        if (l.tex) {
            float x0 = blockLeft;
            if (t.alignment == engine::TextAlignment::Center) x0 += (blockW - l.width) * 0.5f;
            if (t.alignment == engine::TextAlignment::Right) x0 += blockW - l.width;
            TexturedQuad(l.tex, m, {x0, top - lineLocal, l.width, lineLocal}, {0, 0, 1, 1}, color);
            ++stats_.texts;
        }
        top -= step;
    }
}

void SceneRenderer::DrawCanvases() {
    engine::Canvas::ForceUpdateCanvases();
    SDL_Rect full{0, 0, target_.width(), target_.height()};
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder()) {
        if (!c->node()) continue;
        DrawUiNode(*c->node(), 1.0f, full, false);
    }
    SetClip(nullptr);
}

void SceneRenderer::DrawUiNode(const engine::Node& node, float alpha, SDL_Rect clip, bool clipped) {
    if (!node.activeInHierarchy()) return;
    for (const auto* g : node.GetComponents<engine::CanvasGroup>()) {
        alpha *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    if (alpha <= 0.0f) return;
    const engine::Mask* mask = node.GetComponent<engine::Mask>();
    const bool masks = (mask && mask->enabled()) || node.GetComponent<engine::RectMask2D>();
    const engine::RectTransform* rt = node.GetComponent<engine::RectTransform>();
    const Matrix4x4 m = node.localToWorldMatrix();
    const float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0]);

    if (auto* g = node.GetComponent<engine::Graphic>(); g && g->enabled() && rt && !(mask && !mask->showMaskGraphic)) {
        const float a = alpha;
        if (auto* img = dynamic_cast<const engine::Image*>(g)) {
            const auto& sp = img->sprite.get();
            SDL_Texture* tex = sp ? target_.TextureFor(sp->texture) : atlas_;
            SDL_Color col = GeometryBatch::ToSdl(img->color, a);
            Rect dr = img->drawRect();
            if (dr.width > 0 && dr.height > 0 && tex) {
                if (!sp) {
                    TexturedQuad(atlas_, m, dr, {0, 0, 0, 0}, col);
                } else if (img->type == engine::Image::Type::Sliced &&
                           (sp->border.left + sp->border.right + sp->border.top + sp->border.bottom) > 0) {
                    // Nine pieces: corners keep their size, edges and centre stretch.
                    const auto& b = sp->border;
                    Rect uvr = sp->uvRect();
                    float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
                    float l = b.left, r = b.right, bo = b.bottom, to = b.top;
                    float k = std::min({1.0f, dr.width / std::max(1e-3f, l + r), dr.height / std::max(1e-3f, bo + to)});
                    float xs[4] = {dr.xMin(), dr.xMin() + l * k, dr.xMax() - r * k, dr.xMax()};
                    float ys[4] = {dr.yMin(), dr.yMin() + bo * k, dr.yMax() - to * k, dr.yMax()};
                    float us[4] = {uvr.xMin(), uvr.xMin() + l / tw, uvr.xMax() - r / tw, uvr.xMax()};
                    float vs[4] = {uvr.yMin(), uvr.yMin() + bo / th, uvr.yMax() - to / th, uvr.yMax()};
                    for (int yi = 0; yi < 3; ++yi)
                        for (int xi = 0; xi < 3; ++xi)
                            if (xs[xi + 1] > xs[xi] && ys[yi + 1] > ys[yi])
                                TexturedQuad(tex, m, Rect::MinMax(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]),
                                             Rect::MinMax(us[xi], vs[yi], us[xi + 1], vs[yi + 1]), col);
                } else {
                    TexturedQuad(tex, m, dr, img->drawUV(), col);
                }
            }
        } else if (auto* raw = dynamic_cast<const engine::RawImage*>(g)) {
            SDL_Texture* tex = raw->texture.get() ? target_.TextureFor(raw->texture.get()) : nullptr;
            if (tex) TexturedQuad(tex, m, rt->rect(), raw->uvRect, GeometryBatch::ToSdl(raw->color, a));
        } else if (auto* text = dynamic_cast<const engine::Text*>(g)) {
            DrawUiText(*text, m, scale, a);
        }
    }

    if (masks && rt) {
        Rect s = rt->screenRect();
        SDL_Rect mine{static_cast<int>(std::floor(s.xMin())), static_cast<int>(std::floor(static_cast<float>(height_) - s.yMax())),
                      static_cast<int>(std::ceil(s.width)), static_cast<int>(std::ceil(s.height))};
        SDL_Rect inner = clipped ? Intersect(clip, mine) : mine;
        if (inner.w <= 0 || inner.h <= 0) return;
        SetClip(&inner);
        for (const auto& ch : node.children()) DrawUiNode(*ch, alpha, inner, true);
        if (clipped)
            SetClip(&clip);
        else
            SetClip(nullptr);
        return;
    }
    for (const auto& ch : node.children()) DrawUiNode(*ch, alpha, clip, clipped);
}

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
    std::vector<Effect> passes;
    if (const auto* sh = text.node()->GetComponent<engine::Shadow>(); sh && sh->enabled())
        passes.push_back({sh->effectColor, sh->effectDistance});
    if (const auto* ol = text.node()->GetComponent<engine::Outline>(); ol && ol->enabled()) {
        const auto d = ol->effectDistance;
        for (engine::Vector2 o : {engine::Vector2{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}})
            passes.push_back({ol->effectColor, o});
    }
    passes.push_back({Color(-1, 0, 0, 0), {0, 0}});  // the text itself

    for (const engine::TextLine& line : lay.lines) {
        if (text.verticalOverflow == engine::Text::VerticalWrapMode::Truncate && line.top - line.height < box.yMin() - 0.5f &&
            &line != &lay.lines.front())
            break;
        // Segments of one span along the line: one shaped texture each.
        std::size_t g = line.firstGlyph, end = line.firstGlyph + line.glyphCount;
        while (g < end) {
            std::size_t h = g;
            const int span = lay.glyphs[g].span;
            while (h < end && lay.glyphs[h].span == span) ++h;
            std::size_t b0 = lay.glyphs[g].byte;
            std::size_t b1 = h < lay.glyphs.size() ? lay.glyphs[h].byte : plain.size();
            std::string seg = plain.substr(b0, b1 - b0);
            while (!seg.empty() && (seg.back() == '\n' || seg.back() == '\r')) seg.pop_back();
            const engine::TextSpan& sp = lay.rich.spans[static_cast<std::size_t>(span)];
            const float size = sp.size > 0 ? static_cast<float>(sp.size) : lay.fontSize;
            const int px = std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
            int tw = 0, th = 0;
            SDL_Texture* tex = seg.find_first_not_of(' ') == std::string::npos
                                   ? nullptr
                                   : fonts_->LineTexture(target_.renderer(), seg, px, tw, th, bold || sp.bold);
            const float x0 = lay.glyphs[g].x;
            const float w = static_cast<float>(tw) / scale, hgt = static_cast<float>(th) / scale;
            const float bottom = line.top - line.height + (line.height - hgt) * 0.5f;
            Color base = sp.hasColor ? sp.color : text.color;
            for (const Effect& e : passes) {
                bool self = e.color.r < 0;
                Color c = self ? base : Color(e.color.r, e.color.g, e.color.b, e.color.a * base.a);
                if (tex) {
                    TexturedQuad(tex, m, {x0 + e.offset.x, bottom + e.offset.y, w, hgt}, {0, 0, 1, 1},
                                 GeometryBatch::ToSdl(c, alpha));
                    ++stats_.texts;
                }
                if (sp.underline && self) {
                    float segW = 0;
                    for (std::size_t q = g; q < h; ++q) segW += lay.glyphs[q].advance;
                    float thick = std::max(1.0f / scale, size / 14.0f);
                    float y = bottom + hgt * 0.18f;
                    TexturedQuad(atlas_, m, {x0, y - thick, segW, thick}, {0, 0, 0, 0}, GeometryBatch::ToSdl(c, alpha));
                }
            }
            g = h;
        }
    }
}

}  // namespace platform
