/*
 * Computes CRC-32C over a byte span, with the CPU's SSE4.2 instruction where it exists and with
 * lookup tables elsewhere. The two update functions work on the raw CRC state, and the public
 * functions apply the initial value and the final xor around them. The choice of path is made at
 * run time, so one x86-64 build runs on CPUs with and without the instruction.
 */
#include "app/data/checksum.hpp"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define PIXELART_CRC32C_X86 1
#endif

namespace app {

namespace {

// Eight tables let the loop take eight bytes per step; a byte-at-a-time CRC would dominate the
// cost of reading a payload.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0] advances the CRC by one byte, and t[s][i] is the effect of byte i followed by s zero bytes.
// For i = 128 seven plain shifts leave 1, and the eighth gives t[0][128] = 0x82F63B78.
constexpr Tables MakeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
        t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
    return t;
}

constexpr Tables kTables = MakeTables();

std::uint32_t SoftwareUpdate(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    while (n >= 8) {
        // Assembled byte by byte so the result is the same on any host byte order.
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        const std::uint32_t hi = std::uint32_t(p[4]) | std::uint32_t(p[5]) << 8 | std::uint32_t(p[6]) << 16 |
                                 std::uint32_t(p[7]) << 24;
        // The first byte of the block still has seven bytes behind it, so it uses table 7, while
        // the last uses table 0.
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
              kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
              kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--) crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF];
    return crc;
}

#ifdef PIXELART_CRC32C_X86
// The attribute enables SSE4.2 for this function alone, so call it only after HasHardwareCrc() has
// returned true.
__attribute__((target("sse4.2"))) std::uint32_t HardwareUpdate(std::uint32_t crc, const std::uint8_t* p,
                                                                std::size_t n) {
    std::uint64_t c = crc;
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);  // x86 is little-endian, as the CRC expects
        c = _mm_crc32_u64(c, v);
        p += 8;
        n -= 8;
    }
    // The 64-bit instruction leaves the upper half zero, so narrowing loses nothing.
    std::uint32_t c32 = static_cast<std::uint32_t>(c);
    while (n--) c32 = _mm_crc32_u8(c32, *p++);
    return c32;
}

bool HasHardwareCrc() {
    // A static local, so the CPU is queried once and later calls reuse the answer.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return has;
}
#endif

}  // namespace

std::uint32_t Crc32cSoftware(std::span<const std::uint8_t> bytes) {
    return SoftwareUpdate(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32c(std::span<const std::uint8_t> bytes) {
#ifdef PIXELART_CRC32C_X86
    if (HasHardwareCrc()) return HardwareUpdate(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
#endif
    return Crc32cSoftware(bytes);
}

}  // namespace app
