#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/pixel_photo_holder_bytes.hpp"

namespace app {

// Picture payload, the one encoding of built-in list resources and saved list files.
// All numbers little-endian:
//
//   "PXHB"            4 bytes, magic
//   version           u16, kPayloadVersion
//   flags             u16, 0 (reserved)
//   slot count        u32
//   slots             per slot a u8 tag: 0 empty, 1 picture, then for a picture:
//     id, width, height                     i32 each
//     isFinished, isFromDevice, isStarted   u8 each (0 or 1), then one reserved u8 (0)
//     palette length n                      u32, then n f32 of colorsR, n of G, n of B, n of A
//     fields length                         u32, then that many i16
//     isColored length                      u32, then that many u8 (0 or 1)
//   checksum          u32, CRC-32C of every byte before it
//
// Decoding accepts only what encoding can produce: both cell arrays hold width x height entries,
// sides are 1..kMaxPictureSide, every cell number is -1 or a palette index, the palette has at
// most kMaxPaletteSize colours and every colour channel is a finite number of 0 or more.
inline constexpr std::uint16_t kPayloadVersion = 1;
inline constexpr std::int32_t kMaxPictureSide = 1024;
// Far above any real picture (the photo palettes have a few dozen colours); every board frame
// walks the palette, so a planted list with tens of thousands of colours would stall each one.
inline constexpr std::size_t kMaxPaletteSize = 1024;
// The largest payload a list file can be: 64 pictures of the largest size with full palettes.
// Larger files are refused before they are read, so a damaged or planted file cannot take the
// memory the app needs to start.
inline constexpr std::size_t kMaxPayloadPictures = 64;
inline constexpr std::size_t kMaxPayloadBytes =
    kMaxPayloadPictures * (std::size_t{kMaxPictureSide} * kMaxPictureSide * 3 + kMaxPaletteSize * 16 + 64);

// Throws engine::StorageError when a picture breaks the rules above; a file that could not be
// read back is never written.
std::vector<std::uint8_t> EncodePayload(const PixelPhotoHolderBytesMulti& list);

// Throws engine::StorageError naming the first fault found.
PixelPhotoHolderBytesMulti DecodePayload(std::span<const std::uint8_t> bytes);

// Throws engine::StorageError when the picture could not be stored as it is.
void ValidateStorageForm(const PixelPhotoHolderBytes& record);

PixelPhotoHolderBytes ToStorageForm(const PixelArtPhotoHolder& record);
PixelPhotoHolderBytesMulti ToStorageForm(const PixelArtPhotoHolderMulti& list);
PixelArtPhotoHolder FromStorageForm(PixelPhotoHolderBytes&& record);
PixelArtPhotoHolderMulti FromStorageForm(PixelPhotoHolderBytesMulti&& list);

}  // namespace app
