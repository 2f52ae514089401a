/*
 * Measures text with the drawing fonts at one fixed pixel size and scales the results to the size
 * asked for. Runs that need no shaping go through the base class; shaped runs are measured whole,
 * since a character's advance can depend on its neighbors. Both caches hold fractions of the font
 * size, so one entry serves all sizes.
 */
#include "platform/sdl/ttf_font_metrics.hpp"

#include "platform/sdl/font_library.hpp"

#include <utility>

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
        // An advance of 32 at 64 pixels is kept as 0.5, which gives 10 at font size 20.
        it = cache.emplace(c, static_cast<float>(adv) / kMeasurePixels).first;
    }
    return it->second * fontSize;
}

void TtfFontMetrics::Advances(std::u32string_view run, float fontSize, engine::FontStyle style, std::span<float> out) const {
    if (!fonts_.NeedsShaping(run)) return FontMetrics::Advances(run, fontSize, style, out);
    const bool bold = style == engine::FontStyle::Bold || style == engine::FontStyle::BoldAndItalic;
    std::u32string key;
    key.reserve(run.size() + 1);
    if (bold) key += U'\u0001';
    key += run;
    auto it = shaped_.find(key);
    if (it == shaped_.end()) {
        // A full cache is emptied as a whole; later runs are simply measured again.
        if (shaped_.size() >= kMaxShapedRuns) shaped_.clear();
        fonts_.ShapedAdvances(run, kMeasurePixels, bold, scratch_);
        std::vector<float> advances(scratch_.size());
        for (std::size_t i = 0; i < scratch_.size(); ++i) advances[i] = static_cast<float>(scratch_[i]) / kMeasurePixels;
        it = shaped_.emplace(std::move(key), std::move(advances)).first;
    }
    // Stops at the shorter of the two, leaving any further places in out untouched.
    for (std::size_t i = 0; i < out.size() && i < it->second.size(); ++i) out[i] = it->second[i] * fontSize;
}

}  // namespace platform
