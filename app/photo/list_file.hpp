#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/payload_codec.hpp"

namespace app {

// A list file spells every cell in text, about four times its payload size.
inline constexpr std::size_t kMaxListFileBytes = 4 * kMaxPayloadBytes;

// The batch tool's list file: {"newHolder":[record,...]} without whitespace, each record with
// the members id, colors, fields, isColored, width, height, isFinished, isFromDevice, isStarted
// in that order. isColored is written empty; the coloring state starts all false.
std::string WriteListFile(std::span<const PixelArtPhotoHolder> records);

// Reads a list file as strictly as a payload is decoded: "newHolder" and every member of every
// record must be there with its exact type and range (ids within 32 bits, sizes whole numbers
// 1..kMaxPictureSide, flags true or false, colours finite), nothing unknown; null is an empty
// slot and an empty isColored means nothing colored. Throws engine::StorageError naming the
// record and the fault.
PixelArtPhotoHolderMulti ReadListFile(std::string_view text);

// Reads every list file in order and joins their records into one payload, the form the app
// ships as a built-in list. Throws engine::StorageError naming the file at fault.
std::vector<std::uint8_t> ListFilesToPayload(std::span<const std::filesystem::path> listFiles);

}  // namespace app
