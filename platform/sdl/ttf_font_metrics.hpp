#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/text.hpp"

namespace platform {

class FontLibrary;

// Interface text layout measured with the fonts that will draw it, so lines wrap where the drawn
// text really ends. Advances are read once at a large size and scaled.
class TtfFontMetrics final : public engine::FontMetrics {
public:
    explicit TtfFontMetrics(FontLibrary& fonts);

    float Advance(char32_t c, float fontSize, engine::FontStyle style) const override;
    void Advances(std::u32string_view run, float fontSize, engine::FontStyle style, std::span<float> out) const override;
    float LineHeight(float fontSize) const override { return fontSize * lineRatio_; }

private:
    static constexpr int kMeasurePixels = 64;
    static constexpr std::size_t kMaxShapedRuns = 512;
    FontLibrary& fonts_;
    float lineRatio_;
    mutable std::unordered_map<char32_t, float> regular_, bold_;
    // Shaped runs, as fractions of the size; bold ones keyed with a leading U+0001.
    mutable std::unordered_map<std::u32string, std::vector<float>> shaped_;
    mutable std::vector<int> scratch_;
};

}  // namespace platform
