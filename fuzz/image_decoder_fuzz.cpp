// Fuzz entry for the image decoders (PNG, JPEG, GIF) and the Exif orientation reader: any input
// either decodes to an image whose pixel buffer matches its size, turned as its orientation says
// into one that still does, or fails with the image error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/exif_orientation.hpp"
#include "engine/render/image_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep the fuzzer on the parsers rather than on allocating large canvases.
    const engine::ImageLimits limits{512, 262144};
    const int orientation = engine::ReadExifOrientation({data, size});
    if (orientation < 1 || orientation > 8) std::abort();
    try {
        const engine::DecodedImage image = engine::DecodeImage({data, size}, limits);
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
            std::abort();
        const engine::DecodedImage upright = engine::ApplyExifOrientation(image, orientation);
        if (upright.width * upright.height != image.width * image.height || upright.rgba.size() != image.rgba.size())
            std::abort();
    } catch (const engine::ImageError&) {
    }
    return 0;
}
