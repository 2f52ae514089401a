#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Every decoding or encoding failure: unknown format, damaged or truncated data, an image over
// the size limits. The message says what was wrong and is fit to show in a log.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& what) : std::runtime_error(what) {}
};

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

// Decoding refuses images over these limits after reading the header, before any pixel memory
// is allocated.
struct ImageLimits {
    int maxSide = 8192;
    std::int64_t maxPixels = 64'000'000;
    // When above 0, a decoder that can scale while decoding (JPEG, by halves up to an eighth)
    // gives the smallest such size whose longer side is still at least this, so a large photo
    // that is scaled down anyway never takes its full size in memory. The limits above are
    // checked against the size in the file.
    int wantSide = 0;
};

// The limits used when a call does not pass its own.
ImageLimits GetImageLimits();
void SetImageLimits(const ImageLimits& limits);

// 8-bit RGBA pixels, rows top first as image files store them.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Looks at the signature only; file names and extensions play no part.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

// PNG, JPEG or GIF, whichever the signature says. Throws ImageError.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes);
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits);
DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits);
DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits);
// The first picture of a GIF (a still image, or the first frame of an animation) on the file's
// full canvas: the frame's transparent colour and whatever the frame leaves uncovered come out
// transparent.
DecodedImage DecodeGif(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

// `rgba` holds width * height * 4 bytes, rows top first. Throws ImageError for bad sizes.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Reads and decodes an image file. Throws ImageError, also when the file cannot be read.
DecodedImage LoadImageFile(const std::filesystem::path& path);
DecodedImage LoadImageFile(const std::filesystem::path& path, const ImageLimits& limits);

}  // namespace engine
