#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// Storage form of one picture: the palette is split into four parallel channel arrays, entry i
// of each holding that channel of palette color i.
struct PixelPhotoHolderBytes {
    std::int32_t id = 0;
    std::vector<float> colorsR;
    std::vector<float> colorsG;
    std::vector<float> colorsB;
    std::vector<float> colorsA;
    std::vector<std::int16_t> fields;
    std::vector<std::uint8_t> isColored;  // 0 or 1 per cell
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool isFinished = false;
    bool isFromDevice = false;
    bool isStarted = false;

    friend bool operator==(const PixelPhotoHolderBytes&, const PixelPhotoHolderBytes&) = default;
};

// Storage form of a list; an empty slot stays empty.
struct PixelPhotoHolderBytesMulti {
    std::vector<std::optional<PixelPhotoHolderBytes>> newHolder;

    friend bool operator==(const PixelPhotoHolderBytesMulti&, const PixelPhotoHolderBytesMulti&) = default;
};

}  // namespace app
