#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/color.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// An RGBA8 image in memory with per-pixel access.
//
// Row 0 is the BOTTOM row: GetPixel(x, 0) is the lower-left corner's row, as picture records
// address cells. Image files store the top row first, so LoadImage and EncodeToPNG flip rows.
// GetPixels/SetPixels and the raw bytes use the same bottom-first, row-major order.
class Texture2D {
public:
    static constexpr int kMaxSide = 16384;

    Texture2D() = default;
    // Filled with transparent black. Throws std::invalid_argument for negative or oversized sizes.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    std::string name;
    FilterMode filterMode = FilterMode::Point;
    WrapMode wrapMode = WrapMode::Clamp;

    // Coordinates outside the texture read the nearest edge pixel (or wrap, with Repeat).
    // An empty texture reads clear.
    Color GetPixel(int x, int y) const;
    Color::Bytes GetPixel32(int x, int y) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color::Bytes color);

    std::vector<Color> GetPixels() const;
    // Reads a block; the block must lie inside the texture (std::out_of_range otherwise).
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // `pixels` must hold width * height colors (std::invalid_argument otherwise).
    void SetPixels(std::span<const Color> pixels);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> pixels);
    std::span<const Color::Bytes> GetPixels32() const { return pixels_; }
    void SetPixels32(std::span<const Color::Bytes> pixels);
    void Fill(const Color& color);

    // width * height * 4 bytes r, g, b, a.
    std::span<const std::uint8_t> GetRawTextureData() const;
    std::span<std::uint8_t> GetRawTextureData();

    // Marks the pixels changed; renderers upload again when `version()` moves.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    // New size, filled with transparent black (the old pixels are dropped, not scaled).
    void Resize(int width, int height);
    // Keeps room for `pixels` pixels, its memory ready, so a Resize up to that allocates nothing.
    void Reserve(std::size_t pixels);

    // Replaces size and pixels with a decoded PNG or JPEG, using the process-wide image limits.
    // On failure the texture is left as it was, false is returned and `error` (if given) says why.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // Throws ImageError for an empty texture.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Samples at normalized coordinates (0,0 = lower-left corner of the first pixel, 1,1 = upper
    // right of the last) with this texture's filter and wrap modes.
    Color Sample(float u, float v) const;
    Color GetPixelBilinear(float u, float v) const;

private:
    int WrapX(int x) const;
    int WrapY(int y) const;
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Color::Bytes> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
