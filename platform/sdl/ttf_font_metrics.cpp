#include "platform/sdl/ttf_font_metrics.hpp"

#include "platform/sdl/font_library.hpp"

namespace platform {

TtfFontMetrics::TtfFontMetrics(FontLibrary& fonts)
    : fonts_(fonts), lineRatio_(static_cast<float>(fonts.LineHeight(kMeasurePixels)) / kMeasurePixels) {}

float TtfFontMetrics::Advance(char32_t c, float fontSize, engine::FontStyle style) const {
    if (c == U'\n' || c == U'\r') return 0.0f;
    bool bold = style == engine::FontStyle::Bold || style == engine::FontStyle::BoldAndItalic;
    auto& cache = bold ? bold_ : regular_;
    auto it = cache.find(c);
    if (it == cache.end()) {
        int adv = fonts_.GlyphAdvance(c, kMeasurePixels, bold);
        // A character no face has is drawn as the replacement mark.
        if (adv <= 0 && c != U'\u200B' && c != U'\u200C' && c != U'\u200D') adv = fonts_.GlyphAdvance(U'\uFFFD', kMeasurePixels, bold);
        it = cache.emplace(c, static_cast<float>(adv) / kMeasurePixels).first;
    }
    return it->second * fontSize;
}

}  // namespace platform
