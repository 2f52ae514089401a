#pragma once

#include "engine/render/color.hpp"

namespace engine {

// Relative luminance of an sRGB colour in linear light (0 black .. 1 white), as the
// accessibility contrast rules define it; alpha is ignored.
float RelativeLuminance(const Color& c);
// Contrast ratio of two colours, 1 (same) .. 21 (black on white); order does not matter.
float ContrastRatio(const Color& a, const Color& b);
// Whichever of the two candidates reads better on the background (ties go to `first`).
const Color& ReadableOn(const Color& background, const Color& first, const Color& second);

}  // namespace engine
