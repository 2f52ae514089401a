/*
 * Wraps one SDL renderer, for a window or for a memory surface, and keeps the SDL copies of engine
 * textures that are drawn with it. TextureFor looks up or uploads a copy and stamps it with the
 * current frame; EndFrame advances that frame count and drops copies that are stale or whose
 * source is gone. DrawToImage redirects drawing into a temporary texture by setting bound_, which
 * width, height and the pixel readers then follow. Cached textures belong to the renderer, so they
 * are destroyed before it.
 */
#include "platform/sdl/sdl_render_target.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"

namespace platform {

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::ForWindow(SDL_Window* window, bool vsync) {
    // The constructor is private, so make_unique cannot be used. Owning the object from here on
    // means a throw below still cleans up.
    std::unique_ptr<SdlRenderTarget> t(new SdlRenderTarget());
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    t->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!t->renderer_) {
        engine::Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        t->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!t->renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    // Applies to fills and lines; textures get their own blend mode in TextureFor.
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    return t;
}

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("offscreen target needs a positive size");
    std::unique_ptr<SdlRenderTarget> t(new SdlRenderTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface_) throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        SDL_FreeSurface(t->surface_);
        // Cleared so that the destructor, which runs as the exception leaves, does not free the
        // surface twice.
        t->surface_ = nullptr;
        throw std::runtime_error(std::string("cannot create a software renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    return t;
}

SdlRenderTarget::~SdlRenderTarget() {
    // Destroying a renderer also frees its textures, so they go first; the surface goes last
    // because the software renderer draws into it.
    for (auto& [key, c] : textures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderTarget::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
        return;
    }
    SDL_GetRendererOutputSize(renderer_, &w, &h);
}

int SdlRenderTarget::width() const {
    if (bound_) return boundW_;
    int w, h;
    OutputSize(w, h);
    return w;
}

int SdlRenderTarget::height() const {
    if (bound_) return boundH_;
    int w, h;
    OutputSize(w, h);
    return h;
}

void SdlRenderTarget::ResizeOffscreen(int width, int height) {
    // A window target, a size that is not positive or an unchanged size leaves everything alone,
    // including the pixels and the generation.
    if (!surface_ || width <= 0 || height <= 0) return;
    if (surface_->w == width && surface_->h == height) return;
    // The software renderer is tied to its surface, so both are made again; cached textures
    // belong to the old renderer.
    for (auto& [key, c] : textures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    textures_.clear();
    // Tells holders of textures made on the old renderer that those are no longer valid.
    ++generation_;
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) throw std::runtime_error(std::string("cannot resize the offscreen target: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

PixelImage SdlRenderTarget::ReadPixels(int x, int yTop, int w, int h) const {
    PixelImage img;
    int tw = width(), th = height();
    // Clips to the target, so the image can be smaller than asked for: on a 540 wide target, x =
    // -10 with w = 50 gives columns 0 to 39, a width of 40.
    int x0 = std::max(0, x), y0 = std::max(0, yTop);
    int x1 = std::min(tw, x + w), y1 = std::min(th, yTop + h);
    if (x1 <= x0 || y1 <= y0) return img;
    img.width = x1 - x0;
    img.height = y1 - y0;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_Rect r{x0, y0, img.width, img.height};
    // RGBA32 means the bytes R, G, B, A in that order on any machine, and the pitch of width * 4
    // leaves no padding between rows.
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
        engine::Log::Warn("reading pixels back failed: {}", SDL_GetError());
        return PixelImage{};
    }
    return img;
}

PixelImage SdlRenderTarget::ReadAll() const { return ReadPixels(0, 0, width(), height()); }

PixelImage SdlRenderTarget::DrawToImage(int w, int h, const std::function<void()>& draw) {
    // Sizes above the engine's texture limit also give an empty image.
    if (w <= 0 || h <= 0 || w > engine::Texture2D::kMaxSide || h > engine::Texture2D::kMaxSide) return {};
    if (!SDL_RenderTargetSupported(renderer_)) {
        engine::Log::Warn("this renderer cannot draw offscreen");
        return {};
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        engine::Log::Warn("cannot make a {}x{} offscreen image: {}", w, h, SDL_GetError());
        return {};
    }
    // The previous target is saved rather than assumed to be the screen, so calls can be nested.
    SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
    SDL_Texture* prevBound = bound_;
    int prevW = boundW_, prevH = boundH_;
    SDL_Rect prevViewport;
    SDL_RenderGetViewport(renderer_, &prevViewport);
    SDL_SetRenderTarget(renderer_, tex);
    // From here width() and height() report the image's size, and directSurface() is null so that
    // direct fills do not land in the screen's memory.
    bound_ = tex;
    boundW_ = w;
    boundH_ = h;
    PixelImage img;
    try {
        draw();
        // Has to be read while the texture is still the target.
        img = ReadAll();
    } catch (...) {
        // An exception from `draw` is passed on, but first the target is put back; otherwise later
        // drawing would go to a destroyed texture.
        SDL_SetRenderTarget(renderer_, prev);
        bound_ = prevBound;
        boundW_ = prevW;
        boundH_ = prevH;
        SDL_DestroyTexture(tex);
        throw;
    }
    SDL_SetRenderTarget(renderer_, prev);
    // Switching to a texture target resets the viewport to the whole texture, so the saved one is
    // set again after the switch back.
    SDL_RenderSetViewport(renderer_, &prevViewport);
    bound_ = prevBound;
    boundW_ = prevW;
    boundH_ = prevH;
    SDL_DestroyTexture(tex);
    return img;
}

SDL_Texture* SdlRenderTarget::TextureFor(const std::shared_ptr<const engine::Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    const engine::Texture2D* key = texture.get();
    // Creates an empty entry for a new key, which is why a failed creation below erases it again.
    CachedTexture& c = textures_[key];
    // A dead source means this address now belongs to another texture.
    bool same = c.texture && !c.source.expired() && c.source.lock() == texture;
    int filter = texture->filterMode == engine::FilterMode::Point ? 0 : 1;
    // Nothing to upload: a changed filter only needs the scale mode set, not new pixels.
    if (same && c.version == texture->version() && c.width == texture->width() && c.height == texture->height()) {
        if (c.filter != filter) {
            SDL_SetTextureScaleMode(c.texture, filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            c.filter = filter;
        }
        c.lastUsed = frame_;
        return c.texture;
    }
    const int w = texture->width(), h = texture->height();
    // New pixels at the same size reuse the SDL texture and are only copied in; a new source or
    // size needs a new one.
    if (!same || c.width != w || c.height != h) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!c.texture) {
            engine::Log::Warn("cannot upload texture '{}' ({}x{}): {}", texture->name, w, h, SDL_GetError());
            textures_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        // Matches neither filter value, so the scale mode is set further down.
        c.filter = -1;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(c.texture, nullptr, &pixels, &pitch) == 0) {
        // Engine textures keep the bottom row first; SDL wants the top row first.
        auto raw = texture->GetRawTextureData();
        // Copied row by row because the pitch may be larger than the row and the order is flipped:
        // with h = 4, SDL row 0 takes engine row 3.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                        raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
        SDL_UnlockTexture(c.texture);
    }
    // Copies the painter keeps of this texture's pixels last until this number moves.
    static std::uintptr_t uploads = 0;
    // The user data holds a plain number, not an address. The counter is shared by all targets, so
    // a new texture at a reused address still gets a new number.
    SDL_SetTextureUserData(c.texture, reinterpret_cast<void*>(++uploads));
    if (c.filter != filter) {
        SDL_SetTextureScaleMode(c.texture, filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        c.filter = filter;
    }
    // A weak reference, so the cache does not keep the engine texture alive.
    c.source = texture;
    c.version = texture->version();
    c.width = w;
    c.height = h;
    c.lastUsed = frame_;
    return c.texture;
}

// The count moves first, so a texture used in the frame just ended has age 1. With the default of
// 120, one last used in frame 10 goes when the count reaches 131.
void SdlRenderTarget::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SavePng(const std::filesystem::path& path, const PixelImage& image) {
    // Encoding finishes before the file is touched, so an encoding error leaves an existing file
    // as it was.
    auto png = engine::EncodePng(image.width, image.height, image.rgba);
    engine::WriteFileAtomic(path, png);
}

}  // namespace platform
