/*
 * Undoes the sRGB curve per channel, weights the results into one luminance, and compares
 * luminances to pick a readable colour.
 */
#include "engine/render/contrast.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Linear(float v) {
    // Colour channels may lie outside 0..1; clamping keeps luminance there too.
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Returns a reference to an argument, so a temporary candidate must not be kept past the calling
// expression.
const Color& ReadableOn(const Color& background, const Color& first, const Color& second) {
    return ContrastRatio(background, second) > ContrastRatio(background, first) ? second : first;
}

}  // namespace engine
