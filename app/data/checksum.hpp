#pragma once

#include <cstdint>
#include <span>

namespace app {

// CRC-32 (the common reflected polynomial 0xEDB88320, initial and final xor 0xFFFFFFFF), so a
// payload's checksum can be checked with any standard tool.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace app
