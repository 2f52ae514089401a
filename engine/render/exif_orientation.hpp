#pragma once

#include <cstdint>
#include <span>

#include "engine/render/image_codec.hpp"

namespace engine {

// The orientation a camera wrote into a photo's Exif data (a JPEG's APP1 segment or a PNG's
// eXIf chunk): 1 (as stored) to 8, as the Exif standard numbers them. 1 when there is none or
// it cannot be read; damaged data is never an error here.
int ReadExifOrientation(std::span<const std::uint8_t> fileBytes);

// The image turned and mirrored so that it stands as the orientation says it was taken.
// Orientations 5 to 8 swap width and height; 1 and unknown values return it unchanged.
DecodedImage ApplyExifOrientation(DecodedImage image, int orientation);

}  // namespace engine
