#pragma once

#include <cstdint>
#include <span>

namespace app {

// CRC-32C (Castagnoli: reflected polynomial 0x82F63B78, initial and final xor 0xFFFFFFFF).
// Chosen over the older CRC-32 because current CPUs compute it in hardware; the software path
// gives the same value everywhere else.
std::uint32_t Crc32c(std::span<const std::uint8_t> bytes);

// The portable path on its own, so the hardware path can be checked against it.
std::uint32_t Crc32cSoftware(std::span<const std::uint8_t> bytes);

}  // namespace app
