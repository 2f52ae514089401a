#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// A color with four float channels, nominally in 0..1 (values outside are kept, not clamped).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // 8-bit channel value with rounding; out-of-range floats saturate.
    static constexpr std::uint8_t ToByte(float v) {
        float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
        return static_cast<std::uint8_t>(c);
    }
    static constexpr float FromByte(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }

    // RGBA packed as bytes r, g, b, a in memory order.
    struct Bytes {
        std::uint8_t r, g, b, a;
        friend constexpr bool operator==(const Bytes&, const Bytes&) = default;
    };
    constexpr Bytes ToBytes() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
    static constexpr Color FromBytes(Bytes c) {
        return {FromByte(c.r), FromByte(c.g), FromByte(c.b), FromByte(c.a)};
    }
};

}  // namespace engine
