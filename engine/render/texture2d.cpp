/*
 * Stores an image as packed four-byte pixels, bottom row first, and reads, writes, samples, loads
 * and encodes it. Sampling goes through GetPixel, which wraps or clamps coordinates, while block
 * access throws outside the texture. Resize and LoadImage move the version themselves; pixel
 * writes, Fill and changes to the raw bytes do not, so Apply has to follow them before renderers
 * upload again.
 */
#include "engine/render/texture2d.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/warm_storage.hpp"
#include "engine/render/image_codec.hpp"

namespace engine {

// LoadImage copies raw bytes into the pixels, and GetRawTextureData counts four per pixel.
static_assert(sizeof(Color::Bytes) == 4, "pixels are packed as four bytes");

namespace {

// Zero is allowed and gives an empty texture. The cap keeps width * height at 268435456 (16384
// squared) or less.
void CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is out of range");
    }
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Float to pixel index without undefined conversions: NaN reads pixel 0, and huge values are
// held where a float still has whole-pixel precision.
int FloorToIndex(float f) {
    if (std::isnan(f)) return 0;
    // floor and not a plain cast, so -0.5 becomes -1 and counts as outside; a cast would give 0.
    return static_cast<int>(std::floor(std::clamp(f, -16777216.0f, 16777216.0f)));
}

}  // namespace

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    // Runs before any member changes, so a refused size leaves the texture as it was.
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::Bytes{0, 0, 0, 0});
    ++version_;
}

void Texture2D::Reserve(std::size_t pixels) { ReserveWarm(pixels_, pixels); }

// width_ must be above 0, for the remainder and for clamp alike; GetPixel32 turns away an empty
// texture first.
int Texture2D::WrapX(int x) const {
    if (wrapMode == WrapMode::Repeat) {
        x %= width_;
        // The remainder keeps the sign of x: at width 4, -1 % 4 is -1, and adding 4 gives 3, the
        // last pixel.
        return x < 0 ? x + width_ : x;
    }
    return std::clamp(x, 0, width_ - 1);
}

int Texture2D::WrapY(int y) const {
    if (wrapMode == WrapMode::Repeat) {
        y %= height_;
        return y < 0 ? y + height_ : y;
    }
    return std::clamp(y, 0, height_ - 1);
}

Color::Bytes Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {0, 0, 0, 0};
    return pixels_[Index(WrapX(x), WrapY(y))];
}

Color Texture2D::GetPixel(int x, int y) const { return Color::FromBytes(GetPixel32(x, y)); }

void Texture2D::SetPixel32(int x, int y, Color::Bytes color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = color;
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, color.ToBytes()); }

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), out.begin(), Color::FromBytes);
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    // Compares x with width_ - blockWidth because x + blockWidth could overflow int. At width 4 a
    // block 2 wide may start at 0, 1 or 2.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x > width_ - blockWidth || y > height_ - blockHeight) {
        throw std::out_of_range("pixel block is outside the texture");
    }
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    for (int row = y; row < y + blockHeight; ++row) {
        for (int col = x; col < x + blockWidth; ++col) out.push_back(Color::FromBytes(pixels_[Index(col, row)]));
    }
    return out;
}

void Texture2D::SetPixels(std::span<const Color> pixels) { SetPixels(0, 0, width_, height_, pixels); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> pixels) {
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x > width_ - blockWidth || y > height_ - blockHeight) {
        throw std::out_of_range("pixel block is outside the texture");
    }
    // Both checks come before the first write, so a refused call changes nothing. The casts to
    // size_t need the negative sizes excluded above.
    if (pixels.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)) {
        throw std::invalid_argument("got " + std::to_string(pixels.size()) + " colors for a block of " +
                                    std::to_string(blockWidth) + " x " + std::to_string(blockHeight));
    }
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row) {
        for (int col = x; col < x + blockWidth; ++col) pixels_[Index(col, row)] = pixels[i++].ToBytes();
    }
}

void Texture2D::SetPixels32(std::span<const Color::Bytes> pixels) {
    if (pixels.size() != pixels_.size()) {
        throw std::invalid_argument("got " + std::to_string(pixels.size()) + " pixels for a texture of " +
                                    std::to_string(width_) + " x " + std::to_string(height_));
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

void Texture2D::Fill(const Color& color) { std::fill(pixels_.begin(), pixels_.end(), color.ToBytes()); }

// The span points into pixels_, so take a new one after Resize or LoadImage.
std::span<const std::uint8_t> Texture2D::GetRawTextureData() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

std::span<std::uint8_t> Texture2D::GetRawTextureData() {
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    // The image is decoded and flipped in locals, and the members change only after the last
    // check. Only ImageError turns into false; other exceptions pass to the caller.
    DecodedImage image;
    try {
        image = DecodeImage(bytes);
    } catch (const ImageError& e) {
        if (error) *error = e.what();
        return false;
    }
    if (image.width > kMaxSide || image.height > kMaxSide) {
        if (error) *error = "image is larger than a texture can be";
        return false;
    }
    std::vector<Color::Bytes> pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    auto* dst = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (int row = 0; row < image.height; ++row) {
        // File row 0 is the top; texture row 0 is the bottom.
        std::memcpy(dst + stride * static_cast<std::size_t>(image.height - 1 - row),
                    image.rgba.data() + stride * static_cast<std::size_t>(row), stride);
    }
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (pixels_.empty()) throw ImageError("cannot encode an empty texture");
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> topFirst(stride * static_cast<std::size_t>(height_));
    auto src = GetRawTextureData();
    for (int row = 0; row < height_; ++row) {
        // Undoes the bottom-first order: in a texture of 3 rows, output row 0 comes from row 2.
        std::memcpy(topFirst.data() + stride * static_cast<std::size_t>(row),
                    src.data() + stride * static_cast<std::size_t>(height_ - 1 - row), stride);
    }
    return EncodePng(width_, height_, topFirst);
}

Color Texture2D::Sample(float u, float v) const {
    if (pixels_.empty()) return Color::clear();
    if (filterMode == FilterMode::Bilinear) return GetPixelBilinear(u, v);
    // At width 4, u = 0.6 gives 2.4 and pixel 2. u = 1 gives index 4, one past the end, which
    // Clamp reads as 3 and Repeat as 0.
    return GetPixel(FloorToIndex(u * static_cast<float>(width_)), FloorToIndex(v * static_cast<float>(height_)));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty()) return Color::clear();
    // Pixel centers sit at half-integer positions.
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = v * static_cast<float>(height_) - 0.5f;
    // At width 4, u = 0.5 gives fx 1.5, so x0 is 1 and tx 0.5, an even mix of pixels 1 and 2.
    int x0 = FloorToIndex(fx), y0 = FloorToIndex(fy);
    // FloorToIndex may hold x0 far from a huge fx, so the difference is clamped; an infinite or
    // NaN fx gets weight 0.
    float tx = std::isfinite(fx) ? std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f) : 0.0f;
    float ty = std::isfinite(fy) ? std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f) : 0.0f;
    // Neighbours may lie outside, and GetPixel settles them: u = 0 gives x0 = -1, which Clamp
    // reads as pixel 0 and Repeat as the last pixel.
    Color bottom = Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Lerp(bottom, top, ty);
}

}  // namespace engine
