#pragma once

#include <unordered_map>

#include "engine/ui/text.hpp"

namespace platform {

class FontLibrary;

// Interface text layout measured with the fonts that will draw it, so lines wrap where the drawn
// text really ends. Advances are read once at a large size and scaled.
class TtfFontMetrics final : public engine::FontMetrics {
public:
    explicit TtfFontMetrics(FontLibrary& fonts);

    float Advance(char32_t c, float fontSize, engine::FontStyle style) const override;
    float LineHeight(float fontSize) const override { return fontSize * lineRatio_; }

private:
    static constexpr int kMeasurePixels = 64;
    FontLibrary& fonts_;
    float lineRatio_;
    mutable std::unordered_map<char32_t, float> regular_, bold_;
};

}  // namespace platform
