#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/data/checksum.hpp"
#include "app/data/pixel_photo_holder_bytes.hpp"

namespace app::testing {

// A small picture with every field set to something other than its default.
inline PixelPhotoHolderBytes SamplePicture(std::int32_t id, std::int32_t w, std::int32_t h) {
    PixelPhotoHolderBytes r;
    r.id = id;
    r.width = w;
    r.height = h;
    r.colorsR = {0.1f, 1.0f, 0.0f};
    r.colorsG = {0.2f, 0.5f, 1e-7f};
    r.colorsB = {0.3f, 0.25f, 0.75f};
    r.colorsA = {1.0f, 1.0f, 1.0f};
    for (std::int32_t i = 0; i < w * h; ++i) {
        r.fields.push_back(static_cast<std::int16_t>(i % 4 - 1));
        r.isColored.push_back(static_cast<std::uint8_t>(i % 4 == 2));
    }
    r.isStarted = true;
    r.isFromDevice = (id % 2) == 1;
    return r;
}

// Rewrites the trailing checksum so a change reaches the structural checks behind it.
inline void FixChecksum(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return;
    const std::uint32_t crc = Crc32c({bytes.data(), bytes.size() - 4});
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

}  // namespace app::testing
