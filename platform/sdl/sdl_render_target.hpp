#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {
class Texture2D;
}

namespace platform {

// 8-bit RGBA pixels, rows top first, as read back from a render target.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Top-left origin.
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// One SDL_Renderer and what lives on it: either a window's renderer or a software renderer
// drawing into memory (headless runs and tests; needs no display). Both can draw into an
// offscreen texture of any size and read pixels back.
class SdlRenderTarget {
public:
    // Throws std::runtime_error with SDL's reason when the renderer cannot be made.
    static std::unique_ptr<SdlRenderTarget> ForWindow(SDL_Window* window, bool vsync);
    static std::unique_ptr<SdlRenderTarget> Offscreen(int width, int height);
    ~SdlRenderTarget();
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Moves when the renderer is made again (an offscreen resize); textures made on the old one are gone.
    int generation() const { return generation_; }
    bool isSoftware() const { return surface_ != nullptr; }
    // The memory the offscreen renderer draws into, while no offscreen image is bound: plain
    // fills can go there directly. Null for windows and while drawing into an image.
    SDL_Surface* directSurface() const { return bound_ ? nullptr : surface_; }
    // The size drawing goes to now: the offscreen texture while one is bound, else the output.
    int width() const;
    int height() const;
    // Output size in pixels (a window's drawable size, high-DPI included).
    void OutputSize(int& w, int& h) const;
    // Offscreen targets only: a new size, cleared.
    void ResizeOffscreen(int width, int height);

    // Pixels of a rectangle of what has been drawn so far (top-left origin), clipped to the
    // target. Empty image when nothing is left after clipping.
    PixelImage ReadPixels(int x, int yTop, int w, int h) const;
    PixelImage ReadAll() const;

    // Runs `draw` with an offscreen texture of the given size bound as the target, then reads it
    // back and restores the previous target. An empty image when the renderer has no target
    // support or the size is not positive.
    PixelImage DrawToImage(int width, int height, const std::function<void()>& draw);

    // The SDL texture for an engine texture, uploaded again when its pixels or size changed.
    // The texture must stay alive while it is in use this frame; unused ones go at EndFrame.
    SDL_Texture* TextureFor(const std::shared_ptr<const engine::Texture2D>& texture);
    // Forgets textures that were not asked for in the last `frames` frames.
    void EndFrame(int keepFrames = 120);
    std::size_t cachedTextureCount() const { return textures_.size(); }

private:
    SdlRenderTarget() = default;

    struct CachedTexture {
        std::weak_ptr<const engine::Texture2D> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1;
        std::int64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* bound_ = nullptr;
    int boundW_ = 0, boundH_ = 0;
    std::unordered_map<const engine::Texture2D*, CachedTexture> textures_;
    std::int64_t frame_ = 0;
    int generation_ = 0;
};

// Writes an image as PNG, whole or not at all. Throws engine::StorageError or engine::ImageError.
void SavePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace platform
